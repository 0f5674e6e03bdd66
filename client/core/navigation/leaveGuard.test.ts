import { describe, expect, it } from "vitest";
import { leavingTarget } from "./leaveGuard";

const here = { origin: "http://app.test", pathname: "/dc/vector/v1/settings" };
const click = { button: 0, metaKey: false, ctrlKey: false, shiftKey: false, altKey: false, defaultPrevented: false };
function anchor(href: string | null, attributes: Record<string, string> = {}) {
  const a = document.createElement("a");
  if (href !== null) a.setAttribute("href", href);
  for (const [name, value] of Object.entries(attributes)) a.setAttribute(name, value);
  return a;
}

describe("clicks that leave a screen with unsaved changes", () => {
  it.each([
    ["an in-app link elsewhere", anchor("/dc/vector/v1?x=1"), click, "/dc/vector/v1?x=1"],
    ["a relative link", anchor("../v2"), click, "/dc/vector/v2"],
    ["the same page", anchor("/dc/vector/v1/settings#top"), click, null],
    ["another origin", anchor("https://example.com/"), click, null],
    ["a new window", anchor("/inter", { target: "_blank" }), click, null],
    ["a download", anchor("/files/a.pdf", { download: "" }), click, null],
    ["ctrl+click", anchor("/inter"), { ...click, ctrlKey: true }, null],
    ["a middle click", anchor("/inter"), { ...click, button: 1 }, null],
    ["an anchor without href", anchor(null), click, null],
    ["a click handled already", anchor("/inter"), { ...click, defaultPrevented: true }, null],
  ])("%s", (_, a, event, target) => expect(leavingTarget(event, a, here)).toBe(target));
});
