// Drives the real host binary over WebKitWebDriver. The caller runs under
// Xvfb and a private D-Bus session (scripts/test-desktop does both).
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { Builder } from "selenium-webdriver";
import { freePort } from "../../sim/launch.js";

export const root = resolve(import.meta.dirname, "../..");
export const binary = process.env.VELTRIUM_BINARY ?? join(root, "build/host/veltrium");

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, fail) => {
      timer = setTimeout(() => fail(new Error(`${what} timed out after ${ms} ms`)), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

async function waitFor(check, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}: not seen within ${ms} ms`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** A private home for one test file: XDG dirs and the opener's record file. */
export function makeHome() {
  const dir = mkdtempSync(join(tmpdir(), "veltrium-e2e-"));
  return {
    dir,
    openerRecord: join(dir, "opened-urls"),
    env: {
      XDG_DATA_HOME: join(dir, "data"),
      XDG_CONFIG_HOME: join(dir, "config"),
      XDG_CACHE_HOME: join(dir, "cache"),
      VELTRIUM_OPENER_RECORD: join(dir, "opened-urls"),
      WEBKIT_DISABLE_COMPOSITING_MODE: "1",
    },
    openedUrls() {
      return existsSync(this.openerRecord)
        ? readFileSync(this.openerRecord, "utf8").split("\n").filter(Boolean)
        : [];
    },
  };
}

/**
 * Starts WebKitWebDriver and one session on the app. The app's standard
 * output reaches us through the driver, whose children inherit its streams.
 */
export async function startApp(home, extraArgs = [], { program = binary } = {}) {
  const port = await freePort();
  const driverProc = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...process.env, ...home.env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  const output = { stdout: "", stderr: "" };
  driverProc.stdout.on("data", (d) => (output.stdout += d));
  driverProc.stderr.on("data", (d) => (output.stderr += d));
  const url = `http://127.0.0.1:${port}`;
  await waitFor(
    () => fetch(`${url}/status`).then((r) => r.ok, () => false),
    10_000,
    "WebKitWebDriver status",
  );
  const capabilities = {
    browserName: "veltrium",
    "webkitgtk:browserOptions": { binary: program, args: ["--automation", ...extraArgs] },
  };
  let driver;
  try {
    driver = await withTimeout(
      new Builder().usingServer(url).withCapabilities(capabilities).build(),
      30_000,
      "WebDriver session",
    );
  } catch (err) {
    driverProc.kill();
    throw new Error(`${err.message}\napp stdout:\n${output.stdout}\napp stderr:\n${output.stderr}`);
  }
  watchCommands(driver);
  return {
    driver,
    output,
    /** Waits until the app has printed `line` (a whole line). */
    waitForLine: (line, ms = 10_000) =>
      waitFor(() => output.stdout.split("\n").includes(line), ms, `line "${line}"`),
    async stop() {
      await withTimeout(driver.quit(), 15_000, "session end").catch(() => {});
      driverProc.kill();
      await new Promise((r) => (driverProc.exitCode !== null ? r() : driverProc.once("exit", r)));
    },
  };
}

/** Said by a command WebKitWebDriver never answered; run.js runs that test file once more. */
export const stalledCommand = "WebDriver command stalled";

/**
 * Now and then WebKitWebDriver never answers a command (the page answered, the reply is lost), and
 * the test would wait for ever. Every command gets two minutes, far longer than any of ours takes.
 */
function watchCommands(driver) {
  const execute = driver.execute.bind(driver);
  driver.execute = (command) => withTimeout(execute(command), 120_000, `${stalledCommand}: ${command.getName()}`);
}

/** Runs a second start of the program and resolves with its exit status and output. */
export function runSecondInstance(home, args, ms = 15_000) {
  return withTimeout(
    new Promise((ok, fail) => {
      const proc = spawn(binary, args, {
        env: { ...process.env, ...home.env },
        stdio: ["ignore", "pipe", "pipe"],
      });
      let stdout = "";
      let stderr = "";
      proc.stdout.on("data", (d) => (stdout += d));
      proc.stderr.on("data", (d) => (stderr += d));
      proc.on("error", fail);
      proc.on("exit", (code) => ok({ code, stdout, stderr }));
    }),
    ms,
    "second instance",
  );
}

/** Calls a host command from the page and returns {ok, value} or {ok:false, error}. */
export function invoke(driver, command, args) {
  return driver.executeAsyncScript(
    `const [command, args, done] = arguments;
     window.__VELTRIUM_IPC__.invoke(command, args).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error: String(error) }));`,
    command,
    args ?? {},
  );
}

export { waitFor };

/**
 * Clicks what `locator` finds once it is enabled and takes clicks: it can be in the page before
 * its screen has settled.
 */
export function clickWhenReady(driver, locator, ms, what) {
  const attempt = async () => {
    const element = await driver.findElement(locator);
    if (!(await element.isEnabled())) return false;
    await element.click();
    return true;
  };
  return waitFor(() => attempt().catch(() => false), ms, what);
}

/** The app, signed in with `token` against the simulator `sim`, at `path`. */
export async function appAt(home, sim, token, path) {
  const app = await startApp(home);
  await app.driver.executeScript(
    "localStorage.setItem('boxAddress', arguments[0]); localStorage.setItem('jwt', JSON.stringify(arguments[1])); history.replaceState(null, '', arguments[2])",
    sim.appliance,
    token,
    path,
  );
  await app.driver.navigate().refresh();
  return app;
}
