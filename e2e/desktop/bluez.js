// Starts the mock BlueZ for one test file: a private D-Bus daemon that stands
// in for the system bus, with host/tests/ble/mock_bluez.py on it. Give the app
// `env` (DBUS_SYSTEM_BUS_ADDRESS) and it talks to the mock instead of the radio.
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { join } from "node:path";
import { root, waitFor } from "./harness.js";

export const SETUP_SERVICE = "ffffffff-ffff-ffff-ffff-fffffffffff0";
export const TEST_CHARACTERISTIC = "ffffffff-ffff-ffff-ffff-fffffffffff4";

function firstLine(proc, what) {
  return new Promise((ok, fail) => {
    createInterface({ input: proc.stdout }).once("line", ok);
    proc.once("exit", (code) => fail(new Error(`${what} exited with ${code}`)));
  });
}

/**
 * `setup` is the mock's list of commands (see mock_bluez.py), e.g.
 * [{ op: "adapter" }, { op: "device", address, name, uuids: [SETUP_SERVICE], characteristics: [TEST_CHARACTERISTIC] }].
 */
export async function startMockBluez(setup = [{ op: "adapter" }]) {
  const daemon = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const address = (await firstLine(daemon, "dbus-daemon")).trim();
  const env = { DBUS_SYSTEM_BUS_ADDRESS: address };
  const mock = spawn(join(root, "host/tests/ble/mock_bluez.py"), [], {
    env: { ...process.env, ...env },
    stdio: ["pipe", "pipe", "inherit"],
  });
  const events = [];
  const answers = [];
  let ready;
  const started = new Promise((ok) => (ready = ok));
  createInterface({ input: mock.stdout }).on("line", (text) => {
    const line = JSON.parse(text);
    if (line.ready) ready();
    else if (line.event) events.push(line);
    else answers.shift()?.(line);
  });
  await started;

  async function command(request) {
    const answer = new Promise((ok) => answers.push(ok));
    mock.stdin.write(`${JSON.stringify(request)}\n`);
    const line = await answer;
    if (!line.ok) throw new Error(`mock BlueZ refused ${JSON.stringify(request)}: ${line.error}`);
    return line;
  }
  for (const request of setup) await command(request);

  return {
    env,
    events,
    command,
    /** Resolves with the first event that passes `match`. */
    waitForEvent: (match, ms = 10_000) => waitFor(() => events.find(match), ms, "mock BlueZ event"),
    async stop() {
      for (const proc of [mock, daemon]) {
        if (proc.exitCode !== null) continue;
        proc.kill();
        await new Promise((r) => proc.once("exit", r));
      }
    },
  };
}
