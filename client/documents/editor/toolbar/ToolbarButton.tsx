import type { ReactNode } from "react";

export function ToolbarButton({ label, onClick, active = false, disabled = false, children }: {
  label: string;
  onClick?: () => void;
  active?: boolean;
  disabled?: boolean;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      aria-pressed={active}
      disabled={disabled}
      onMouseDown={(event) => event.preventDefault()}
      onClick={onClick}
      className={`flex size-8 shrink-0 items-center justify-center rounded hover:bg-gray-100 disabled:cursor-not-allowed disabled:opacity-40 ${active ? "bg-gray-200 text-gray-900" : "text-gray-600"}`}
    >
      {children}
    </button>
  );
}

export const Separator = () => <span aria-hidden className="mx-1 h-6 w-px shrink-0 bg-gray-200" />;
