// The composer's tool switches: which tools a turn may use, how they start, and what is saved.
import type { EnabledTools, ToolSettings } from "../engine/types";

export interface ToolSwitch {
  readonly tool: keyof EnabledTools;
  readonly setting: keyof ToolSettings;
  readonly label: string;
}

/** In the order the tools popover shows them. */
export const toolSwitches: readonly ToolSwitch[] = [
  { tool: "calcolo", setting: "calculate", label: "Calcolatrice" },
  { tool: "web", setting: "webSearch", label: "Ricerca Web" },
  { tool: "fetch", setting: "fetch", label: "Recupera URL" },
  { tool: "weather", setting: "getWeather", label: "Meteo" },
  { tool: "reasoning", setting: "addAReasoningStep", label: "Ragionamento" },
  { tool: "plugins", setting: "plugins", label: "Strumenti Aggiuntivi" },
  { tool: "artifact", setting: "artifact", label: "Artifact" },
];

export interface ToolAvailability {
  /** The user's settings; `false` marks a tool the user may not use. Null or undefined: unknown. */
  readonly userSettings: ToolSettings | null | undefined;
  /** At least one plugin is enabled. */
  readonly pluginsEnabled: boolean;
}

/** Whether the user may use a tool; "plugins" also needs an enabled plugin. */
export function isToolAvailable(toolSwitch: ToolSwitch, { userSettings, pluginsEnabled }: ToolAvailability): boolean {
  if (userSettings?.[toolSwitch.setting] === false) return false;
  return toolSwitch.tool !== "plugins" || pluginsEnabled;
}

function everySwitch(value: (toolSwitch: ToolSwitch) => boolean): EnabledTools {
  return Object.fromEntries(toolSwitches.map((toolSwitch) => [toolSwitch.tool, value(toolSwitch)])) as unknown as EnabledTools;
}

export interface InitialSwitchInputs extends ToolAvailability {
  /** The chat record once loaded (null for a chat without a record); undefined while loading. */
  readonly chat: { readonly toolSettings?: ToolSettings | null } | null | undefined;
  readonly chatLoading: boolean;
  readonly userSettingsLoading: boolean;
}

/** The switches a chat opens with: its saved settings, else what the user may use, else all on. */
export function initialToolSwitches(inputs: InitialSwitchInputs): EnabledTools {
  const { chat, chatLoading, userSettingsLoading, userSettings, pluginsEnabled } = inputs;
  const saved = chat?.toolSettings;
  if (saved) {
    return everySwitch(({ tool, setting }) =>
      tool === "plugins" && saved.plugins == null ? pluginsEnabled : Boolean(saved[setting]),
    );
  }
  if (chatLoading || userSettingsLoading || !userSettings) return everySwitch(() => true);
  return everySwitch((toolSwitch) => isToolAvailable(toolSwitch, { userSettings, pluginsEnabled }));
}

/** The settings saved for a chat that has none yet: every tool the user may use, with its switch. */
export function fullToolSettings(switches: EnabledTools, availability: ToolAvailability): ToolSettings {
  const settings: ToolSettings = {};
  for (const toolSwitch of toolSwitches) {
    if (isToolAvailable(toolSwitch, availability)) settings[toolSwitch.setting] = switches[toolSwitch.tool];
  }
  return settings;
}

/** What a toggle saves: only the toggled tool when the chat has settings, else the full set. */
export function toggleSettings(
  switches: EnabledTools,
  toggled: ToolSwitch,
  value: boolean,
  chatHasSettings: boolean,
  availability: ToolAvailability,
): ToolSettings {
  if (chatHasSettings) return { [toggled.setting]: value };
  return fullToolSettings({ ...switches, [toggled.tool]: value }, availability);
}
