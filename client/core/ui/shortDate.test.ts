import { describe, expect, it } from "vitest";
import { formatDatePattern, shortDate } from "./shortDate";

// Late on 9 July in UTC: already the 10th east of it.
const july9 = new Date("2025-07-09T23:08:41Z");

describe("short date", () => {
  it.each([
    ["%d/%m/%Y", "09/07/2025"],
    ["%m/%d/%y", "07/09/25"],
    ["%d.%m.%Y", "09.07.2025"],
    ["%Y年%m月%d日", "2025年07月09日"],
    ["%e-%m-%Y 100%%", " 9-07-2025 100%"],
  ])("formats %s", (pattern, text) => {
    expect(formatDatePattern(july9, pattern)).toBe(text);
  });

  it.each(["%d %b %Y", "%x", "%d/%m/%"])("gives up on %s", (pattern) => {
    expect(formatDatePattern(july9, pattern)).toBeNull();
  });

  it("falls back to the browser's format without a usable pattern", () => {
    expect(shortDate(july9, "%d/%m/%Y")).toBe("09/07/2025");
    const browsers = july9.toLocaleDateString(undefined, { timeZone: "UTC" });
    expect(shortDate(july9, undefined)).toBe(browsers);
    expect(shortDate(july9, "%A %d")).toBe(browsers);
  });
});
