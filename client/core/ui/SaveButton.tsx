import { Check, LoaderCircle, Save } from "lucide-react";
import { useText } from "../i18n";

export type SaveButtonProps = {
  isLoading?: boolean;
  disabled?: boolean;
  text?: string;
  type?: "submit" | "button";
  onClick?: () => void;
  showSuccess?: boolean;
  successText?: string;
};

/** The settings screens' save button: a spinner while saving, a tick after success. */
export function SaveButton({ isLoading = false, disabled = false, text, type = "submit", onClick, showSuccess = false, successText = "Saved!" }: SaveButtonProps) {
  const t = useText();
  return (
    <button
      type={type}
      onClick={onClick}
      disabled={isLoading || disabled}
      aria-busy={isLoading}
      className="inline-flex items-center gap-2 rounded-md bg-gray-900 px-3 py-1.5 text-sm font-medium text-white hover:bg-gray-700 disabled:cursor-not-allowed disabled:opacity-60"
    >
      {isLoading ? (
        <>
          <LoaderCircle aria-hidden className="size-4 animate-spin" />
          Saving...
        </>
      ) : showSuccess ? (
        <>
          <Check aria-hidden className="size-4" />
          {successText}
        </>
      ) : (
        <>
          <Save aria-hidden className="size-4" />
          {text ?? t("vector.settings.save")}
        </>
      )}
    </button>
  );
}
