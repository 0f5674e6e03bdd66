import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { buildStamp } from "./buildStamp";

const made: string[] = [];
function packageDir(pkg: string | null): string {
  const dir = mkdtempSync(join(tmpdir(), "stamp-"));
  made.push(dir);
  if (pkg !== null) writeFileSync(join(dir, "package.json"), pkg);
  return dir;
}
afterEach(() => {
  for (const dir of made.splice(0)) rmSync(dir, { recursive: true, force: true });
});

describe("build stamp", () => {
  it("takes the package version, the time in whole seconds and the checkout's commit", () => {
    const here = buildStamp(process.cwd(), new Date("2025-07-29T13:08:41.123Z"));
    expect(here.buildTime).toBe("2025-07-29T13:08:41Z");
    expect(here.buildCommit).toBe(execFileSync("git", ["rev-parse", "HEAD"], { encoding: "utf8" }).trim());
    expect(here.version).toMatch(/^\d+\.\d+\.\d+/);
  });

  it.each([
    ["outside a git checkout", '{"version":"1.2.3"}', { version: "1.2.3", buildCommit: "unknown" }],
    ["without a package file", null, { version: "unknown", buildCommit: "unknown" }],
    ["with a package file that is not JSON", "{", { version: "unknown" }],
  ])("says unknown %s", (_case, pkg, expected) => {
    expect(buildStamp(packageDir(pkg))).toMatchObject(expected);
  });
});
