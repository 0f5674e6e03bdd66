import { describe, expect, it } from "vitest";
import type { EnabledTools, ToolSettings } from "../engine/types";
import { fullToolSettings, initialToolSwitches, toggleSettings, toolSwitches, type InitialSwitchInputs } from "./toolSwitches";

const allOn: EnabledTools = { web: true, reasoning: true, weather: true, calcolo: true, fetch: true, plugins: true, artifact: true };
const loaded = { chatLoading: false, userSettingsLoading: false };

describe("initial tool switches", () => {
  it.each<[string, InitialSwitchInputs, Partial<EnabledTools>]>([
    [
      "the chat's saved settings win; missing ones are off",
      { ...loaded, chat: { toolSettings: { webSearch: true, calculate: false } }, userSettings: {}, pluginsEnabled: true },
      { web: true, calcolo: false, weather: false, reasoning: false, fetch: false, artifact: false, plugins: true },
    ],
    [
      "saved plugins false stays off even with plugins enabled",
      { ...loaded, chat: { toolSettings: { plugins: false } }, userSettings: {}, pluginsEnabled: true },
      { plugins: false },
    ],
    [
      "saved settings without plugins follow the enabled plugins",
      { ...loaded, chat: { toolSettings: { webSearch: true } }, userSettings: {}, pluginsEnabled: false },
      { plugins: false },
    ],
    [
      "everything on while the chat loads",
      { ...loaded, chatLoading: true, chat: undefined, userSettings: { webSearch: false }, pluginsEnabled: false },
      allOn,
    ],
    [
      "everything on while the user's settings load",
      { ...loaded, userSettingsLoading: true, chat: null, userSettings: undefined, pluginsEnabled: false },
      allOn,
    ],
    ["everything on without user settings", { ...loaded, chat: null, userSettings: null, pluginsEnabled: false }, allOn],
    [
      "a new chat follows the user's settings and the plugins",
      { ...loaded, chat: null, userSettings: { webSearch: false, fetch: true }, pluginsEnabled: false },
      { ...allOn, web: false, plugins: false },
    ],
  ])("%s", (_name, inputs, expected) => {
    expect(initialToolSwitches(inputs)).toMatchObject(expected);
  });
});

describe("saved tool settings", () => {
  const availability = { userSettings: { webSearch: false } as ToolSettings, pluginsEnabled: false };
  const switches: EnabledTools = { ...allOn, reasoning: false };

  it("a full set leaves out tools the user may not use and plugins without enabled plugins", () => {
    expect(fullToolSettings(switches, availability)).toEqual({
      calculate: true,
      fetch: true,
      getWeather: true,
      addAReasoningStep: false,
      artifact: true,
    });
  });

  it("a toggle saves one key when the chat has settings, else the full set with the new value", () => {
    const weather = toolSwitches.find((toolSwitch) => toolSwitch.tool === "weather")!;
    expect(toggleSettings(switches, weather, false, true, availability)).toEqual({ getWeather: false });
    const full = toggleSettings(switches, weather, false, false, availability);
    expect(full).toMatchObject({ getWeather: false, addAReasoningStep: false, calculate: true });
    expect(full).not.toHaveProperty("webSearch");
    expect(full).not.toHaveProperty("plugins");
  });
});
