import { Check, LoaderCircle, Save, XCircle } from "lucide-react";
import { useText } from "../../core/i18n";
import type { SaveState } from "./saveStatus";

/** The top bar's submit button, showing the save state. */
export function SaveStateButton({ state, form }: { state: SaveState; form: string }) {
  const t = useText();
  const loading = state === "loading";
  return (
    <button
      type="submit"
      form={form}
      disabled={loading}
      aria-busy={loading}
      className={`inline-flex items-center gap-2 rounded-md px-3 py-1.5 text-sm font-medium text-white disabled:cursor-not-allowed disabled:opacity-70 ${state === "error" ? "bg-red-600" : state === "success" ? "bg-green-600" : "bg-gray-900 hover:bg-gray-700"}`}
    >
      {state === "loading" ? (
        <>
          <LoaderCircle aria-hidden className="size-4 animate-spin" />
          Saving...
        </>
      ) : state === "success" ? (
        <>
          <Check aria-hidden className="size-4" />
          Saved!
        </>
      ) : state === "error" ? (
        <>
          <XCircle aria-hidden className="size-4" />
          Error
        </>
      ) : (
        <>
          <Save aria-hidden className="size-4" />
          {t("user.setting.submit")}
        </>
      )}
    </button>
  );
}
