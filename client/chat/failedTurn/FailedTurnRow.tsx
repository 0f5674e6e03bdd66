import { AlertCircle, RotateCcw } from "lucide-react";

export interface FailedTurnRowProps {
  /** The failure in plain words. */
  message: string;
  onRetry: () => void;
  retrying: boolean;
}

/** Under a failed turn: what went wrong, and the action that sends the same turn again. */
export function FailedTurnRow({ message, onRetry, retrying }: FailedTurnRowProps) {
  return (
    <div data-testid="failed-turn" className="mx-auto flex w-full max-w-3xl justify-end px-4">
      <div className="flex max-w-2xl items-start gap-2 rounded-xl border border-red-200 bg-red-50 px-3 py-2 text-sm text-red-700">
        <AlertCircle className="mt-0.5 size-4 shrink-0" aria-hidden />
        <p role="alert" className="min-w-0 flex-1">
          {message}
        </p>
        <button
          type="button"
          onClick={onRetry}
          disabled={retrying}
          className="flex shrink-0 items-center gap-1 rounded-md border border-red-300 bg-white px-2 py-0.5 font-medium hover:bg-red-100 disabled:opacity-50"
        >
          <RotateCcw className="size-3.5" aria-hidden />
          Riprova
        </button>
      </div>
    </div>
  );
}
