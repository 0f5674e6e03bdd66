import { LoaderCircle, Trash2 } from "lucide-react";
import { useText } from "../i18n";

export type DeleteButtonProps = {
  onClick: () => void;
  isLoading?: boolean;
  title?: string;
  subtitle?: string;
  buttonText?: string;
};

/** The settings screens' delete section: a title, a line of explanation and a red button. */
export function DeleteButton({ onClick, isLoading = false, title, subtitle, buttonText = "Delete" }: DeleteButtonProps) {
  const t = useText();
  return (
    <section className="mt-8 border-t border-gray-200 pt-6">
      <h2 className="text-base font-semibold">{title ?? t("vector.settings.delete")}</h2>
      <p className="mb-4 text-sm text-gray-500">{subtitle ?? t("vector.settings.deleteButton")}</p>
      <button
        type="button"
        onClick={onClick}
        disabled={isLoading}
        aria-busy={isLoading}
        className="flex w-full items-center justify-center gap-2 rounded-md bg-red-600 px-3 py-2 text-sm font-medium text-white hover:bg-red-700 disabled:cursor-not-allowed disabled:opacity-60"
      >
        {isLoading ? <LoaderCircle aria-hidden className="size-4 animate-spin" /> : <Trash2 aria-hidden className="size-4" />}
        {isLoading ? "Deleting..." : buttonText}
      </button>
    </section>
  );
}
