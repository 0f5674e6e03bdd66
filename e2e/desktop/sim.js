// Starts the simulator for one test file. The account service's address is
// baked into the build, so it listens where the build points (ACCOUNT_URL,
// the developer default otherwise); the appliance takes a free port.
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { buildSettings } from "../../scripts/build-defaults.mjs";
import { startSimulator as launch } from "../../sim/launch.js";
import { callApplianceProcedure } from "../procedures.mjs";

const accountPort = new URL(buildSettings().ACCOUNT_URL).port;

/**
 * With `keepData`, the state lives in a data folder, so `stop()` then `start()` takes the
 * appliance away and brings it back on the same ports with everything it held. A simulator
 * started with `account: false` leaves the account service to another one (on a free port of
 * its own), so the appliance can go away while the account service stays.
 */
export async function startSimulator({ keepData = false, account = true } = {}) {
  const args = keepData ? ["--data", mkdtempSync(join(tmpdir(), "veltrium-sim-"))] : [];
  // SIM_SEED (inherited) replays a run's choice of message forms; a restart keeps the seed.
  let running = await launch({ accountPort: account ? accountPort : 0, args });
  console.error(`simulator seed ${running.seed}`);
  const seeded = [...args, "--seed", String(running.seed)];
  const appliancePort = new URL(running.appliance).port;
  const ownAccountPort = new URL(running.account).port;
  let stopped = false;
  return {
    appliance: running.appliance,
    account: running.account,
    token: () => running.token(),
    /** Posts `body` to the control endpoint at `path` (a GET without a body); answers its JSON. */
    async control(path, body) {
      const response = await fetch(`${running.control}${path}`, body === undefined ? {} : { method: "POST", body: JSON.stringify(body) });
      if (!response.ok) throw new Error(`control ${path}: ${response.status}`);
      return response.json();
    },
    /** Asks the appliance's procedure `path` as the demo user, the way the app does. */
    async query(path, input) {
      return callApplianceProcedure(running.appliance, await running.token(), "query", path, input);
    },
    /** The demo user as the account service holds it. */
    async accountUser() {
      const response = await fetch(`${running.account}/api/trpc/auth.user.getUser`, { headers: { "jwt-token": await running.token() } });
      return (await response.json()).result.data.json;
    },
    async stop() {
      stopped = true;
      await running.stop();
    },
    async start() {
      if (!stopped) return;
      running = await launch({ appliancePort, accountPort: ownAccountPort, args: seeded });
      stopped = false;
    },
  };
}
