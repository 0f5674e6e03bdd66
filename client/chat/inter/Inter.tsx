import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { InteractionLIst } from "./InteractionLIst";

/** "/inter": every chat and document of the user. */
export function Inter() {
  return (
    <ScreenFrame title="Le mie interazioni">
      <div data-screen="Inter" className="h-full">
        <InteractionLIst />
      </div>
    </ScreenFrame>
  );
}
