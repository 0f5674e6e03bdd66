import { ChevronDown, LoaderCircle } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useState } from "react";
import { Markdown } from "./Markdown";

/** The model's reasoning: a header, and a collapsible body that starts open. */
export function MessageReasoning({ isLoading, reasoning, boxAddress }: { isLoading: boolean; reasoning: string; boxAddress: string }) {
  const [expanded, setExpanded] = useState(true);
  return (
    <div className="flex flex-col">
      {isLoading ? (
        <div className="flex items-center gap-2">
          <span className="font-medium">Reasoning</span>
          <LoaderCircle className="size-4 animate-spin" />
        </div>
      ) : (
        <div className="flex items-center gap-2">
          <span className="font-medium">Reasoned for a few seconds</span>
          <button
            type="button"
            aria-label={expanded ? "Nascondi ragionamento" : "Mostra ragionamento"}
            aria-expanded={expanded}
            className="cursor-pointer rounded p-0.5 hover:bg-gray-100"
            onClick={() => setExpanded((open) => !open)}
          >
            <ChevronDown className={`size-4 transition-transform ${expanded ? "rotate-180" : ""}`} />
          </button>
        </div>
      )}
      <AnimatePresence initial={false}>
        {expanded && (
          <motion.div
            key="reasoning"
            data-testid="message-reasoning"
            initial={{ height: 0, opacity: 0 }}
            animate={{ height: "auto", opacity: 1 }}
            exit={{ height: 0, opacity: 0 }}
            transition={{ duration: 0.2, ease: "easeInOut" }}
            style={{ overflow: "hidden" }}
            className="border-l pl-4 text-gray-500"
          >
            <Markdown text={reasoning} boxAddress={boxAddress} />
          </motion.div>
        )}
      </AnimatePresence>
    </div>
  );
}
