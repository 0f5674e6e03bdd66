import * as Dialog from "@radix-ui/react-dialog";
import type { ReactNode } from "react";

type Props = {
  title: ReactNode;
  description?: ReactNode;
  onClose: () => void;
  footer: ReactNode;
  children?: ReactNode;
  wide?: boolean;
  testId?: string;
};

/** A modal dialog: title, description, a scrolling body and the buttons at the bottom. */
export function DialogFrame({ title, description, onClose, footer, children, wide = false, testId }: Props) {
  return (
    <Dialog.Root open onOpenChange={(open) => open || onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/30" />
        <Dialog.Content
          data-testid={testId}
          {...(description ? {} : { "aria-describedby": undefined })}
          className={`fixed left-1/2 top-1/2 z-50 flex max-h-[90vh] -translate-x-1/2 -translate-y-1/2 flex-col rounded-xl bg-white shadow-xl ${wide ? "w-[min(94vw,720px)]" : "w-[min(92vw,520px)]"}`}
        >
          <div className="border-b border-gray-100 p-5">
            <Dialog.Title className="text-lg font-semibold">{title}</Dialog.Title>
            {description ? <Dialog.Description className="mt-1 text-sm text-gray-600">{description}</Dialog.Description> : null}
          </div>
          <div className="min-h-0 flex-1 overflow-auto p-5">{children}</div>
          <div className="flex justify-end gap-2 border-t border-gray-100 p-4">{footer}</div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

const buttonStyles = {
  primary: "bg-gray-900 text-white hover:bg-gray-700",
  secondary: "border border-gray-300 bg-white hover:bg-gray-50",
  destructive: "bg-red-600 text-white hover:bg-red-700",
};

export function DialogButton({
  kind = "secondary",
  busy = false,
  disabled = false,
  onClick,
  children,
}: {
  kind?: keyof typeof buttonStyles;
  busy?: boolean;
  disabled?: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      onClick={onClick}
      disabled={busy || disabled}
      aria-busy={busy}
      className={`inline-flex items-center gap-2 rounded-md px-3 py-1.5 text-sm font-medium disabled:cursor-not-allowed disabled:opacity-60 ${buttonStyles[kind]}`}
    >
      {children}
    </button>
  );
}
