import { AlertCircle, CheckCircle, LoaderCircle, XCircle } from "lucide-react";
import type { TitledToast } from "../../core/ui/toast";
import { UP_TO_DATE_TEXT, checkFailureText } from "./updateCheck";
import { useUpdateCheck } from "./useUpdateCheck";
import type { UpdateHost } from "./useUpdateNotification";

type Props = { host?: UpdateHost; notify?: (toast: TitledToast) => unknown };

/** The settings page's update card: the running version and a manual check. */
export function UpdateSettings({ host, notify }: Props) {
  const { version, checking, result, error, check } = useUpdateCheck(host, notify);
  return (
    <div className="space-y-4">
      <div>
        <h3 className="font-medium">Application Updates</h3>
        <p className="text-sm text-gray-500">Keep your application up to date with the latest features and security fixes.</p>
      </div>
      <p className="text-sm">
        <span className="text-gray-500">Current Version: </span>
        <span className="font-mono" data-testid="current-version">
          {version ?? "Loading..."}
        </span>
      </p>
      <button
        type="button"
        onClick={check}
        disabled={checking}
        aria-busy={checking}
        className="inline-flex items-center gap-2 rounded-md border border-gray-300 px-3 py-1.5 text-sm hover:bg-gray-50 disabled:cursor-not-allowed disabled:opacity-60"
      >
        {checking ? <LoaderCircle aria-hidden className="size-4 animate-spin" /> : <AlertCircle aria-hidden className="size-4" />}
        {checking ? "Checking..." : "Check for Updates"}
      </button>
      {result === "up-to-date" && (
        <div role="status" className="flex items-center gap-2 rounded-md bg-green-50 p-3 text-sm text-green-800">
          <CheckCircle aria-hidden className="size-4" />
          {UP_TO_DATE_TEXT}
        </div>
      )}
      {result === "error" && (
        <div role="alert" className="flex gap-2 rounded-md bg-red-50 p-3 text-sm text-red-800">
          <XCircle aria-hidden className="mt-0.5 size-4 shrink-0" />
          <div>
            <p className="font-medium">Update check failed</p>
            <p>{checkFailureText(error, "box")}</p>
          </div>
        </div>
      )}
    </div>
  );
}
