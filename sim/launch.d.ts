import type { ChildProcess } from "node:child_process";

export interface RunningSimulator {
  appliance: string;
  account: string;
  control: string;
  /** Seed of the message forms the simulator chose (replay with SIM_SEED or --seed). */
  seed: number;
  child: ChildProcess;
  /** The line the simulator printed first. */
  firstLine: string;
  /** A sign-in token minted through the control endpoint. */
  token(): Promise<string>;
  /** Stops the simulator's process group; resolves with its exit code. */
  stop(): Promise<number | null>;
}

export function startSimulator(options?: { host?: string; appliancePort?: number | string; accountPort?: number | string; args?: string[] }): Promise<RunningSimulator>;
export function freePort(): Promise<number>;
