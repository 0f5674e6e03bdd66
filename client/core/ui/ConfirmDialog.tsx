import * as Dialog from "@radix-ui/react-dialog";
import { useRef } from "react";

type Props = {
  open: boolean;
  title: string;
  description: string;
  confirmText: string;
  cancelText?: string;
  /** Shows the confirming button in red, for deletions. */
  destructive?: boolean;
  /** While the confirmed action runs: both buttons wait and the dialog stays open. */
  busy?: boolean;
  onConfirm: () => void;
  onCancel: () => void;
};

/** A question the user answers before something that cannot be taken back. */
export function ConfirmDialog({ open, title, description, confirmText, cancelText = "Cancel", destructive = false, busy = false, onConfirm, onCancel }: Props) {
  // Opened from state, not from a Dialog trigger: focus goes back by hand to what had it.
  const opener = useRef<HTMLElement | null>(null);
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && !busy && onCancel()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/30" />
        <Dialog.Content
          onOpenAutoFocus={() => {
            opener.current = document.activeElement instanceof HTMLElement ? document.activeElement : null;
          }}
          onCloseAutoFocus={(event) => {
            if (!opener.current?.isConnected) return;
            event.preventDefault();
            opener.current.focus();
          }}
          className="fixed left-1/2 top-1/2 z-50 w-[min(90vw,440px)] -translate-x-1/2 -translate-y-1/2 rounded-lg bg-white p-5 shadow-xl">
          <Dialog.Title className="font-medium">{title}</Dialog.Title>
          <Dialog.Description className="mt-2 text-sm text-gray-600">{description}</Dialog.Description>
          <div className="mt-5 flex justify-end gap-2">
            <Dialog.Close disabled={busy} className="rounded-md border border-gray-200 px-3 py-1.5 text-sm hover:bg-gray-50 disabled:opacity-60">
              {cancelText}
            </Dialog.Close>
            <button
              type="button"
              onClick={onConfirm}
              disabled={busy}
              aria-busy={busy}
              className={`rounded-md px-3 py-1.5 text-sm font-medium text-white disabled:opacity-60 ${destructive ? "bg-red-600 hover:bg-red-700" : "bg-gray-900 hover:bg-gray-700"}`}
            >
              {confirmText}
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
