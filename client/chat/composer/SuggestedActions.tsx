import { motion } from "motion/react";
import { memo } from "react";

export const suggestedActions = [
  {
    title: "Aiutami con la burocrazia",
    label: "Documenti per occupazione suolo pubblico ?",
    action: "Che documenti servono per autorizzare l occupazione suolo pubblico per un evento a Bologna ?",
  },
  {
    title: "Scrivi il codice per",
    label: "dimostrare l'algoritmo di djikstra",
    action: "Scrivi il codice per dimostrare l'algoritmo di djikstra",
  },
  {
    title: "Aiutami a scrivere un saggio",
    label: "su Amerigo Tessalvi",
    action: "Aiutami a scrivere un saggio su Amerigo Tessalvi",
  },
  {
    title: "Scrivi un email",
    label: "di followup per il meeting di ieri",
    action: "Scrivi un email di followup per il meeting di ieri",
  },
] as const;

/** Cards for an empty chat; pressing one only fills the input. */
function PureSuggestedActions({ onPick }: { onPick: (text: string) => void }) {
  return (
    <div data-testid="suggested-actions" className="grid w-full gap-2 sm:grid-cols-2">
      {suggestedActions.map((suggestion, index) => (
        <motion.div
          key={suggestion.title}
          initial={{ opacity: 0, y: 20 }}
          animate={{ opacity: 1, y: 0 }}
          exit={{ opacity: 0, y: 20 }}
          transition={{ delay: 0.05 * index }}
          className={index > 1 ? "hidden sm:block" : "block"}
        >
          <button
            type="button"
            onClick={() => onPick(suggestion.action)}
            className="flex h-auto w-full flex-col items-start gap-1 rounded-xl border px-4 py-3.5 text-left text-sm hover:bg-gray-50"
          >
            <span className="font-medium">{suggestion.title}</span>
            <span className="text-gray-500">{suggestion.label}</span>
          </button>
        </motion.div>
      ))}
    </div>
  );
}

export const SuggestedActions = memo(PureSuggestedActions);
