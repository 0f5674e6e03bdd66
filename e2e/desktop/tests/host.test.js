import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { Key, By } from "selenium-webdriver";
import { invoke, makeHome, runSecondInstance, startApp, waitFor } from "../harness.js";

function mainWindowCount() {
  const tree = execFileSync("xwininfo", ["-root", "-tree"], { encoding: "utf8" });
  return tree.split("\n").filter((l) => l.includes('"Veltrium"')).length;
}

describe("first start with deep links", () => {
  const home = makeHome();
  let app;
  before(async () => {
    app = await startApp(home, ["veltrium://one", "VELTRIUM://upper", " veltrium://space", "veltrium://two"]);
  });
  after(() => app?.stop());

  test("logs every deep link and keeps the first", async () => {
    await app.waitForLine("Initial deep link: veltrium://one");
    await app.waitForLine("Initial deep link: veltrium://two");
    assert.doesNotMatch(app.output.stdout, /upper|space/);
    assert.deepEqual(await invoke(app.driver, "get_initial_deep_link"), { ok: true, value: "veltrium://one" });
  });

  test("commands answer, reject bad arguments, unknown and not-allowed operations", async () => {
    const greet = await invoke(app.driver, "greet", { name: "Ada" });
    assert.equal(greet.ok, true);
    assert.match(greet.value, /^Hello, Ada!/);
    for (const [command, args] of [
      ["greet", {}],
      ["greet", { name: 42 }],
      ["no_such_command", {}],
      ["ble.check_permissions", {}],
    ]) {
      const answer = await invoke(app.driver, command, args);
      assert.equal(answer.ok, false, `${command} ${JSON.stringify(args)} must be rejected`);
      assert.equal(typeof answer.error, "string");
    }
    assert.match((await invoke(app.driver, "ble.check_permissions")).error, /not allowed/i);
    assert.deepEqual(await invoke(app.driver, "app.version"), { ok: true, value: "2.1.0" });
  });
});

describe("second start", () => {
  const home = makeHome();
  let app;
  before(async () => {
    app = await startApp(home);
  });
  after(() => app?.stop());

  test("hands its deep links to the running window in order and exits without a window", async () => {
    assert.deepEqual(await invoke(app.driver, "get_initial_deep_link"), { ok: true, value: null });
    await app.driver.executeAsyncScript(`
      const done = arguments[0];
      window.__received = [];
      window.__VELTRIUM_IPC__.listen("deep-link", (e) => window.__received.push(e.payload)).then(() => done());`);
    const windowsBefore = mainWindowCount();
    const second = await runSecondInstance(home, ["x", "veltrium://a", "veltrium://b"]);
    assert.equal(second.code, 0, second.stderr);
    assert.equal(mainWindowCount(), windowsBefore);
    await app.waitForLine("Received deep link: veltrium://b");
    const lines = app.output.stdout.split("\n").filter((l) => l.startsWith("Received deep link: "));
    assert.deepEqual(lines, ["Received deep link: veltrium://a", "Received deep link: veltrium://b"]);
    const received = await waitFor(async () => {
      const got = await app.driver.executeScript("return window.__received");
      return got.length >= 2 && got;
    }, 5_000, "deep-link events");
    assert.deepEqual(received, ["veltrium://a", "veltrium://b"]);
  });
});

describe("links and storage", () => {
  const home = makeHome();
  const target = "http://127.0.0.1:9/elsewhere";

  async function addLink(driver) {
    await driver.executeScript(`
      const a = document.createElement("a");
      a.id = "out"; a.href = arguments[0]; a.target = "_blank"; a.textContent = "out";
      a.style = "position:fixed;top:10px;left:10px;font-size:40px";
      document.body.append(a);`, target);
    return driver.findElement(By.id("out"));
  }

  test("a cross-origin _blank link goes to the system opener and the page stays", async () => {
    const app = await startApp(home);
    try {
      const before = await app.driver.getCurrentUrl();
      await (await addLink(app.driver)).click();
      await waitFor(() => home.openedUrls().includes(target), 5_000, "opener record");
      assert.equal(await app.driver.getCurrentUrl(), before);

      const link = await addLink(app.driver);
      await app.driver.actions().keyDown(Key.ALT).click(link).keyUp(Key.ALT).perform();
      await new Promise((r) => setTimeout(r, 500));
      assert.deepEqual(home.openedUrls(), [target], "an Alt-click is left to the webview");
    } finally {
      await app.stop();
    }
  });

  test("local storage survives a restart", async () => {
    let app = await startApp(home);
    try {
      await app.driver.executeScript("localStorage.setItem('kept', 'yes')");
    } finally {
      await app.stop();
    }
    app = await startApp(home);
    try {
      assert.equal(await app.driver.executeScript("return localStorage.getItem('kept')"), "yes");
    } finally {
      await app.stop();
    }
  });
});
