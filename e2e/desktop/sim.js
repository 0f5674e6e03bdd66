// Starts the simulator for one test file. The account service's address is
// baked into the build, so it listens where the build points (ACCOUNT_URL,
// the developer default otherwise); the appliance takes a free port.
import { startSimulator as start } from "../../sim/launch.js";

const accountPort = new URL(process.env.ACCOUNT_URL ?? "http://127.0.0.1:8788").port;

export function startSimulator() {
  return start({ accountPort });
}
