import * as Popover from "@radix-ui/react-popover";
import { Settings } from "lucide-react";
import type { EnabledTools } from "../engine/types";
import { isToolAvailable, toolSwitches, type ToolAvailability, type ToolSwitch } from "./toolSwitches";

export interface ToolsPopoverProps {
  switches: EnabledTools;
  availability: ToolAvailability;
  loading: boolean;
  onToggle: (toolSwitch: ToolSwitch, value: boolean) => void;
}

export function ToolsPopover({ switches, availability, loading, onToggle }: ToolsPopoverProps) {
  return (
    <Popover.Root>
      <Popover.Trigger asChild>
        <button type="button" aria-label="Tool settings" className="rounded-md p-1.5 hover:bg-gray-100">
          <Settings className="size-4" />
        </button>
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content side="top" align="start" className="z-50 w-60 rounded-lg border bg-white p-3 shadow-md">
          <h4 className="mb-2 text-sm font-medium">Strumenti Attivi</h4>
          <div className="flex flex-col gap-2">
            {toolSwitches
              .filter((toolSwitch) => isToolAvailable(toolSwitch, availability))
              .map((toolSwitch) => (
                <label key={toolSwitch.tool} className="flex items-center gap-2 text-sm">
                  <input
                    type="checkbox"
                    checked={switches[toolSwitch.tool]}
                    disabled={loading}
                    onChange={(event) => onToggle(toolSwitch, event.target.checked)}
                  />
                  {toolSwitch.label}
                </label>
              ))}
          </div>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
