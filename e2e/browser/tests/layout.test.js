// Every main screen lays out without sideways scrolling from 800 px wide up.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { appUrl, signedInSuite } from "../harness.js";

const MANUALI = "65d000000000000000000001";
const CHAT = "65b000000000000000000001";
const widths = [800, 1000, 1280];
const screens = [
  ["/", "[data-testid=multimodal-input]"],
  ["/dc", "text=Folders"],
  ["/inter", "[data-screen=Inter]"],
  [`/inter/chat/${CHAT}`, "[data-testid=multimodal-input]"],
  [`/inter/chat/${CHAT}/settings`, "[data-screen=ChatSettings]"],
  [`/dc/vector/${MANUALI}`, "[data-screen=PageVector]"],
  [`/dc/vector/${MANUALI}/settings`, "text=Sync Folder"],
  ["/dc/plugins", "text=Strumenti Integrati"],
];
const userSections = ["Profile", "Appearance", "Notifications", "System", "Integrations", "Advanced"];

const { open } = signedInSuite();

/** What scrolls sideways or sticks out of the window: the page, a scrolling box, a control. */
function sideways() {
  const found = [];
  const width = document.documentElement.clientWidth;
  if (document.documentElement.scrollWidth > width) found.push(`page ${document.documentElement.scrollWidth}`);
  for (const element of document.querySelectorAll("body *")) {
    const style = getComputedStyle(element);
    const scrolls = style.overflowX === "auto" || style.overflowX === "scroll";
    if (scrolls && element.scrollWidth > element.clientWidth + 1) found.push(`scrolls: ${element.tagName} ${element.className}`.slice(0, 160));
  }
  for (const control of document.querySelectorAll("button, input, [role=switch], textarea, select")) {
    const box = control.getBoundingClientRect();
    if (box.width === 0) continue;
    let edge = width;
    for (let box = control.parentElement; box; box = box.parentElement) {
      if (getComputedStyle(box).overflowX !== "visible") edge = Math.min(edge, box.getBoundingClientRect().right);
    }
    if (box.right > edge + 1) found.push(`cut: ${control.tagName} ${control.getAttribute("aria-label") ?? control.textContent}`.slice(0, 160));
  }
  return found;
}

describe("window widths", () => {
  it("no main screen scrolls sideways at 800, 1000 or 1280 px", async () => {
    const page = await open();
    const problems = [];
    for (const width of widths) {
      await page.setViewportSize({ width, height: 900 });
      for (const [path, ready] of screens) {
        await page.goto(appUrl + path);
        await page.locator(ready).first().waitFor();
        for (const found of await page.evaluate(sideways)) problems.push(`${width} ${path}: ${found}`);
      }
      await page.goto(`${appUrl}/userpage`);
      await page.getByLabel("Name", { exact: true }).waitFor();
      for (const name of userSections) {
        await page.getByRole("navigation", { name: "Settings sections" }).getByRole("button", { name }).click();
        for (const found of await page.evaluate(sideways)) problems.push(`${width} /userpage ${name}: ${found}`);
      }
    }
    assert.deepEqual(problems, []);
  });
});
