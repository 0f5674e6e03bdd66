import { ChevronDown } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";

/** The round button that brings a scrolled-up list back to its end. */
export function ScrollToBottomButton({ visible, onClick }: { visible: boolean; onClick: () => void }) {
  return (
    <AnimatePresence>
      {visible && (
        <motion.button
          type="button"
          aria-label="Scroll to bottom"
          initial={{ opacity: 0 }}
          animate={{ opacity: 1 }}
          exit={{ opacity: 0 }}
          transition={{ duration: 0.2 }}
          onClick={onClick}
          className="absolute right-6 bottom-4 z-10 flex size-9 items-center justify-center rounded-full border border-gray-200 bg-white shadow-md hover:bg-gray-50"
        >
          <ChevronDown className="size-5" />
        </motion.button>
      )}
    </AnimatePresence>
  );
}
