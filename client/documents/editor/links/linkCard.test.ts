import { describe, expect, it } from "vitest";
import { cardLabel, cardPosition, isDocumentLink } from "./linkCard";

describe("link hover card", () => {
  it.each([
    ["FONTE - Report.pdf", "Report.pdf"],
    ["FONTE: Bilancio", "Bilancio"],
    ["FONTE—Nota", "Nota"],
    ["Fonte - minuscola", "Fonte - minuscola"],
  ])("labels %s as %s", (text, label) => expect(cardLabel(text)).toBe(label));

  it.each([
    ["https://x/Report.PDF", true],
    ["https://x/t.csv", true],
    ["https://x/page.html", false],
    ["https://x/pdf", false],
  ])("%s is a document link: %s", (href, yes) => expect(isDocumentLink(href)).toBe(yes));

  it("stays inside the window", () => expect(cardPosition({ left: 900, bottom: 100 }, 1000)).toEqual({ left: 680, top: 108 }));
});
