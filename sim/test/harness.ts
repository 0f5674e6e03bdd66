import { spawn, type ChildProcess } from "node:child_process";
import { createInterface } from "node:readline";
import { once } from "node:events";
import { fileURLToPath } from "node:url";
import { createTRPCClient, httpBatchLink } from "@trpc/client";
import superjson from "superjson";
import type { ApplianceRouter } from "../src/procedures/appliance.ts";
import type { AccountRouter } from "../src/procedures/authUser.ts";

const simDir = fileURLToPath(new URL("..", import.meta.url));

export interface Sim {
  appliance: string;
  account: string;
  control: string;
  child: ChildProcess;
  firstLine: string;
  stop(): Promise<number | null>;
}

/** Starts the simulator exactly as the team does (`npm start` with port 0). */
export async function startSim(extra: string[] = []): Promise<Sim> {
  const child = spawn("npm", ["--prefix", simDir, "start", "--silent", "--", "--appliance-port", "0", "--account-port", "0", "--quiet", ...extra], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const lines = createInterface({ input: child.stdout! });
  const [firstLine] = (await once(lines, "line")) as [string];
  const urls = JSON.parse(firstLine) as { appliance: string; account: string; control: string };
  return {
    ...urls, child, firstLine,
    async stop() {
      if (child.exitCode !== null) return child.exitCode;
      child.kill("SIGTERM");
      const [code] = (await once(child, "exit")) as [number | null];
      return code;
    },
  };
}

export async function control(sim: Sim, path: string, body?: unknown): Promise<unknown> {
  const res = await fetch(`${sim.control}${path}`, body === undefined ? {} : { method: "POST", body: JSON.stringify(body) });
  if (!res.ok) throw new Error(`control ${path}: ${res.status} ${await res.text()}`);
  return res.json();
}

export async function mintToken(sim: Sim, options: { email?: string; expiresIn?: number } = {}): Promise<string> {
  return ((await control(sim, "/token", options)) as { token: string }).token;
}

export function applianceClient(sim: Sim, headers: () => Record<string, string>) {
  return createTRPCClient<ApplianceRouter>({ links: [httpBatchLink({ url: `${sim.appliance}/api/trpc`, transformer: superjson, headers })] });
}

export function accountClient(sim: Sim, headers: () => Record<string, string>) {
  return createTRPCClient<AccountRouter>({ links: [httpBatchLink({ url: `${sim.account}/api/trpc`, transformer: superjson, headers })] });
}

export const allTools = { web: true, reasoning: true, weather: true, calcolo: true, fetch: true, plugins: true, artifact: true };

export function chatBody(chatId: string, text: string, extra: Record<string, unknown> = {}) {
  return {
    id: chatId,
    messages: [{ id: "u1", createdAt: new Date().toISOString(), role: "user", content: text, parts: [{ type: "text", text }] }],
    boxAddress: "http://127.0.0.1",
    enabledTools: allTools,
    vector: [],
    chatVectors: [],
    ...extra,
  };
}
