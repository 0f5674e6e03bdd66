import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { CreateContext } from "./CreateContext";

/** "/dc": the user's folders and document templates. */
export function DcIndex() {
  return (
    <ScreenFrame title="I Miei Modelli">
      <div data-screen="DcIndex" className="h-full">
        <CreateContext />
      </div>
    </ScreenFrame>
  );
}
