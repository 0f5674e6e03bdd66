import { Sparkles } from "lucide-react";
import { motion } from "motion/react";

/** The empty chat's welcome. */
export function Greeting() {
  return (
    <div className="mx-auto flex max-w-3xl flex-col justify-center px-8 pt-20 md:mt-20">
      <motion.div className="text-2xl font-semibold" initial={{ opacity: 0, y: 10 }} animate={{ opacity: 1, y: 0 }} transition={{ delay: 0.5 }}>
        Ciao da Veltrium!
      </motion.div>
      <motion.div className="text-2xl text-gray-500" initial={{ opacity: 0, y: 10 }} animate={{ opacity: 1, y: 0 }} transition={{ delay: 0.6 }}>
        Come posso aiutarti oggi?
      </motion.div>
    </div>
  );
}

export function AssistantAvatar({ icon: Icon = Sparkles }: { icon?: typeof Sparkles }) {
  return (
    <div className="flex size-8 shrink-0 items-center justify-center rounded-full ring-1 ring-gray-200">
      <Icon className="size-3.5" />
    </div>
  );
}

/** The row shown while a sent turn waits for its first answer. */
export function ThinkingMessage() {
  return (
    <div data-testid="thinking-message" className="mx-auto flex w-full max-w-3xl gap-4 px-4">
      <AssistantAvatar />
      <div className="text-gray-500">Fammi pensare ...</div>
    </div>
  );
}
