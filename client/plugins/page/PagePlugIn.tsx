import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { PluginManager } from "./PluginManager";

/** The tools page, at /dc/plugins and /dc/plugin/:plugInId (the parameter is not used). */
export function PagePlugIn() {
  return (
    <div data-screen="PagePlugIn" className="h-full">
      <ScreenFrame title="Strumenti">
        <PluginManager />
      </ScreenFrame>
    </div>
  );
}
