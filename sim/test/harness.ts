import { createTRPCClient, httpBatchLink } from "@trpc/client";
import superjson from "superjson";
import type { ApplianceRouter } from "../src/procedures/appliance.ts";
import type { AccountRouter } from "../src/procedures/authUser.ts";
import { startSimulator, type RunningSimulator } from "../launch.js";

export type Sim = RunningSimulator;

/** Starts the simulator exactly as the team does (`npm start` with port 0). */
export function startSim(args: string[] = []): Promise<Sim> {
  return startSimulator({ args });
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
