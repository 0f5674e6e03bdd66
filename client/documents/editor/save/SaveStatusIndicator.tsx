import { AlertTriangle, Check, HardDrive, LoaderCircle } from "lucide-react";
import type { SaveState } from "./autoSaver";

const retryText = "Errore nel salvataggio - clicca per riprovare";

export function SaveStatusIndicator({ state, onRetry }: { state: SaveState; onRetry: () => void }) {
  const { status, error } = state;
  const [label, icon] =
    status === "saving"
      ? ["Salvando...", <LoaderCircle key="i" className="size-4 animate-spin text-gray-500" />]
      : status === "saved"
        ? ["Salvato", <Check key="i" className="size-4 text-green-600" />]
        : status === "error"
          ? [error || retryText, <AlertTriangle key="i" className="size-4 text-amber-600" />]
          : ["Pronto", <HardDrive key="i" className="size-4 text-gray-400" />];
  return (
    <button
      type="button"
      title={status === "error" ? `${label} - ${retryText}` : label}
      aria-label={status === "error" ? `${label} - ${retryText}` : label}
      data-save-status={status}
      onClick={status === "error" ? onRetry : undefined}
      className={`flex size-8 items-center justify-center rounded ${status === "error" ? "cursor-pointer hover:bg-amber-50" : "cursor-default"}`}
    >
      {icon}
    </button>
  );
}
