import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { io, type Socket } from "socket.io-client";
import { startSimulator } from "../launch.js";
import { seedIds } from "../src/state/seed.ts";
import { applianceClient, control, mintToken, startSim } from "./harness.ts";

test("start contract: first line names both servers, both answer, SIGTERM exits 0", async () => {
  const sim = await startSim();
  const first = JSON.parse(sim.firstLine);
  assert.match(first.appliance, /^http:\/\/127\.0\.0\.1:\d+$/);
  assert.match(first.account, /^http:\/\/127\.0\.0\.1:\d+$/);
  assert.notEqual(first.appliance, first.account);
  assert.equal((await fetch(`${first.appliance}/health`)).status, 200);
  assert.equal((await fetch(`${first.account}/`)).status, 200);
  assert.equal(await sim.stop(), 0);
});

test("--host: both servers and the appliance's sockets on that address alone, no further socket port", async () => {
  const sim = await startSimulator({ host: "127.0.0.2" });
  try {
    const first = JSON.parse(sim.firstLine) as Record<string, string>;
    assert.deepEqual(Object.keys(first).sort(), ["account", "appliance", "control", "seed"]);
    assert.match(first.appliance, /^http:\/\/127\.0\.0\.2:\d+$/);
    assert.match(first.account, /^http:\/\/127\.0\.0\.2:\d+$/);
    assert.equal(first.control, `${first.appliance}/__sim`);
    assert.equal((await fetch(`${first.appliance}/health`)).status, 200);
    assert.equal((await fetch(`${first.account}/`)).status, 200);
    const elsewhere = `http://127.0.0.1:${new URL(first.appliance).port}/health`;
    await assert.rejects(fetch(elsewhere), "nothing answers on the default address");

    const socket: Socket = io(first.appliance, { transports: ["websocket"], reconnection: false });
    try {
      const status = await new Promise<{ connectedUsers: number }>((resolve, reject) => {
        socket.once("server_status", resolve);
        socket.once("connect_error", reject);
      });
      assert.equal(status.connectedUsers, 1);
    } finally {
      socket.disconnect();
    }
  } finally {
    await sim.stop();
  }
});

test("the seed of the allowed forms comes from --seed or SIM_SEED, else a fresh one, and is printed first", async () => {
  const seedOf = async (args: string[], env: Record<string, string> = {}) => {
    const saved = process.env.SIM_SEED;
    Object.assign(process.env, env);
    const sim = await startSim(args);
    if (saved === undefined) delete process.env.SIM_SEED; else process.env.SIM_SEED = saved;
    await sim.stop();
    return JSON.parse(sim.firstLine).seed as number;
  };
  assert.equal(await seedOf(["--seed", "7"]), 7);
  assert.equal(await seedOf([], { SIM_SEED: "12" }), 12);
  assert.ok(Number.isInteger(await seedOf([])));
});

test("bad options and an unreadable data file stop the start with a message, touching nothing", () => {
  const simDir = fileURLToPath(new URL("..", import.meta.url));
  const data = mkdtempSync(join(tmpdir(), "sim-bad-"));
  writeFileSync(join(data, "state.json"), "{ not json");
  try {
    const cases: [string[], RegExp][] = [
      [["--appliance-port", "many"], /--appliance-port needs a non-negative integer/],
      [["--no-such-option"], /Unknown option/],
      [["--host", "0.0.0.0"], /--host needs a loopback address/],
      [["--host", "192.168.1.5"], /--host needs a loopback address/],
      [["--host", "127.0.0.256"], /--host needs a loopback address/],
      [["--host", "127.0.0.2", "--socket-port", "0"], /--socket-port goes with the default host 127\.0\.0\.1 only/],
      [["--appliance-port", "0", "--account-port", "0", "--data", data], /cannot read .*state\.json/],
    ];
    for (const [args, message] of cases) {
      const run = spawnSync("npm", ["--prefix", simDir, "start", "--silent", "--", ...args], { encoding: "utf8" });
      assert.equal(run.status, 2, args.join(" "));
      assert.match(run.stderr, message);
      assert.equal(run.stdout, "");
    }
    assert.equal(readFileSync(join(data, "state.json"), "utf8"), "{ not json");
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
});

test("stopped and started again on the same ports with its data folder, it keeps its state and finishes the processing it was doing", async () => {
  const data = mkdtempSync(join(tmpdir(), "sim-restart-"));
  const first = await startSim(["--data", data, "--manual-clock"]);
  try {
    const token = await mintToken(first);
    const headers = { "jwt-token": token };
    const form = new FormData();
    form.append("collection", seedIds.vectorContracts);
    form.append("file_id", "upload-restart-1");
    form.append("files", new Blob(["%PDF-1.4 demo"], { type: "application/pdf" }), "riavvio.pdf");
    assert.equal((await fetch(`${first.appliance}/api/upload`, { method: "POST", headers, body: form })).status, 200);
    await control(first, "/pipeline/step", { count: 2 });
    assert.equal(await first.stop(), 0);

    const ports = (url: string) => new URL(url).port;
    const second = await startSim(["--data", data, "--manual-clock", "--appliance-port", ports(first.appliance), "--account-port", ports(first.account)]);
    try {
      assert.equal(second.appliance, first.appliance);
      assert.equal(second.account, first.account);
      const listing = () =>
        applianceClient(second, () => headers).vector.getFolderAndFile.query({ collection: seedIds.vectorContracts, folder: [`/dataai/${seedIds.vectorContracts}`] });
      const file = async () => (await listing()).find((e) => e.client_id === "upload-restart-1");
      assert.ok(await file(), "the uploaded file is still listed");
      assert.notEqual((await file())?.status, "completed");
      for (let i = 0; i < 30 && ((await control(second, "/pipeline/step", { count: 1 })) as { running: number }).running > 0; i++);
      assert.equal((await file())?.status, "completed");
    } finally {
      await second.stop();
    }
  } finally {
    await first.stop();
    rmSync(data, { recursive: true, force: true });
  }
});
