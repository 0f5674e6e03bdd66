import { describe, expect, it } from "vitest";
import { defaultSwitches, shownToolState } from "./builtinTools";

describe("shown state of a built-in tool switch", () => {
  const local = { ...defaultSwitches(), getWeather: false };
  it.each([
    ["the saved setting wins over the page's value", { getWeather: true }, "getWeather", true],
    ["a saved false wins over a default on", { calculate: false }, "calculate", false],
    ["without a saved setting: the page's last switch", {}, "getWeather", false],
    ["without a saved setting: the default", {}, "addAReasoningStep", false],
    ["before the settings arrive: the default", undefined, "artifact", true],
    ["a saved value that is not a boolean is ignored", { webSearch: "no" }, "webSearch", true],
  ] as const)("%s", (_, settings, id, shown) => {
    expect(shownToolState(id, settings as never, local)).toBe(shown);
  });
});
