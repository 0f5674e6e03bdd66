import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { binary, makeHome, startApp, waitFor } from "../harness.js";

describe("command line without a desktop", () => {
  // No display and no session bus: what a packaging script or a terminal over ssh has.
  const bare = { PATH: process.env.PATH, HOME: process.env.HOME };

  test("--version prints the version and exits 0", () => {
    const run = spawnSync(binary, ["--version"], { env: bare, encoding: "utf8", timeout: 15_000 });
    assert.equal(run.status, 0, run.stderr);
    assert.equal(run.stdout, "Veltrium 2.1.0\n");
  });

  test("--help says what a veltrium:// argument does", () => {
    const run = spawnSync(binary, ["--help"], { env: bare, encoding: "utf8", timeout: 15_000 });
    assert.equal(run.status, 0, run.stderr);
    assert.match(run.stdout, /\[veltrium:\/\/LINK\]/);
    assert.match(run.stdout, /veltrium:\/\/ link given as an argument/);
    assert.match(run.stdout, /--version/);
  });
});

describe("page zoom", () => {
  const home = makeHome();
  let app;
  after(() => app?.stop());

  const width = () => app.driver.executeScript("return window.innerWidth");
  // Real X input: the driver's synthetic keys go to the page and never pass through the window.
  const xdotool = (...args) => execFileSync("xdotool", ["search", "--sync", "--onlyvisible", "--name", "^Veltrium$", ...args]);
  const press = (keys) => xdotool("windowfocus", "--sync", "key", "--clearmodifiers", keys);
  const wheelDown = () => xdotool("mousemove", "--window", "%1", "200", "200", "keydown", "ctrl", "click", "5", "keyup", "ctrl");
  const widthBecomes = (check, what) =>
    waitFor(async () => {
      const now = await width();
      return check(now) && now;
    }, 5_000, what);

  test("the shortcuts and Ctrl + wheel change the zoom, and the level survives a restart", async () => {
    app = await startApp(home);
    const normal = await width();
    press("ctrl+equal");
    press("ctrl+plus");
    const zoomed = await widthBecomes((w) => w < normal * 0.9, "zoomed in");
    assert.ok(Math.abs(zoomed - normal / 1.25) <= 2, `${zoomed} at 125 % of ${normal}`);

    await app.stop();
    app = await startApp(home);
    assert.ok(Math.abs((await width()) - zoomed) <= 2, "the level is kept");

    press("ctrl+0");
    await widthBecomes((w) => Math.abs(w - normal) <= 2, "back to 100 %");
    press("ctrl+minus");
    const out = await widthBecomes((w) => w > normal * 1.05, "zoomed out");
    wheelDown();
    await widthBecomes((w) => w > out + 2, "zoomed out further by Ctrl + wheel");
  });
});
