// The language row. Most of the app's texts exist in one language only, so a language choice could
// not apply to the whole app: the row offers "AUTO" alone. A tag stored earlier is shown by no
// highlighted choice, and pressing "AUTO" clears it.
import { useRef } from "react";
import { useText } from "../../core/i18n";
import { useMutation, useQuery, useTRPCUtils } from "../../core/transport/hooks";
import { toast } from "../../core/ui/toast";
import { rejectionText } from "../failureText";

/** The stored tag, or "" when the user has none. */
export function storedLanguage(answer: { language?: string | null } | null | undefined): string {
  return typeof answer?.language === "string" ? answer.language : "";
}

export function LocaleSwitcher() {
  const t = useText();
  const utils = useTRPCUtils();
  const language = useQuery("auth.user.getLanguage");
  const busy = useRef(false);
  const update = useMutation("auth.user.updateLanguage", {
    onSuccess: (_answer, input) => utils.setData("auth.user.getLanguage", undefined, { language: input.language }),
    onError: (error) => toast.error(`Failed to change language: ${rejectionText(error)}`),
    onSettled: () => {
      busy.current = false;
      void utils.invalidate("auth.user.getLanguage");
    },
  });
  const current = storedLanguage(language.data);
  const choices = [{ tag: "", label: "AUTO" }];
  const choose = (tag: string) => {
    if (busy.current || tag === current) return;
    busy.current = true;
    update.mutate({ language: tag });
  };

  return (
    <div>
      <p id="language-label" className="mb-2 text-sm font-medium">
        {t("menu.user.changeLanguage")}
      </p>
      {language.isPending ? (
        <div aria-hidden className="h-9 w-64 animate-pulse rounded-md bg-gray-200" data-testid="language-placeholder" />
      ) : (
        <div role="group" aria-labelledby="language-label" className="flex gap-2">
          {choices.map(({ tag, label }) => (
            <button
              key={tag || "auto"}
              type="button"
              aria-pressed={tag === current}
              disabled={update.isPending}
              onClick={() => choose(tag)}
              className={`rounded-md border px-3 py-1.5 text-sm disabled:opacity-60 ${tag === current ? "border-gray-900 bg-gray-900 text-white" : "border-gray-300 hover:bg-gray-50"}`}
            >
              {label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
