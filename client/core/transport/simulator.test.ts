// @vitest-environment node
// The transport against the simulator's real tRPC servers (skipped when the simulator is not installed).
import { spawn, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";
import { once } from "node:events";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { createProcedureClient } from "./procedureClient";
import { procedureKinds } from "./catalogue";
import type { ProcedureError } from "./errors";

const simDir = fileURLToPath(new URL("../../../sim/", import.meta.url));
const available = existsSync(`${simDir}node_modules`);

type Urls = { appliance: string; account: string; control: string };
type LogEntry = { server: string; method: string; procedures: string[]; path: string };

let child: ChildProcess;
let urls: Urls;
let token: string;

const control = async (path: string, init?: RequestInit) => (await fetch(`${urls.control}${path}`, init)).json();
const log = (): Promise<LogEntry[]> => control("/log");

describe.skipIf(!available)("transport against the simulator", () => {
  beforeAll(async () => {
    child = spawn("npm", ["--prefix", simDir, "start", "--silent", "--", "--appliance-port", "0", "--account-port", "0", "--quiet"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    const [line] = (await once(createInterface({ input: child.stdout! }), "line")) as [string];
    urls = JSON.parse(line);
    token = (await control("/token", { method: "POST", body: "{}" })).token;
  }, 30_000);
  afterAll(async () => {
    if (child && child.exitCode === null) {
      child.kill("SIGTERM");
      await once(child, "exit");
    }
  });
  beforeEach(() => control("/log", { method: "DELETE" }));

  const client = (t: string | null = token) => createProcedureClient({ accountUrl: urls.account, boxAddress: urls.appliance, token: t });

  it("sends two queries of one turn as one GET and delivers dates as dates", async () => {
    const c = client();
    const [chats, editors] = (await Promise.all([c.call("query", "chat.getLast", undefined), c.call("query", "editor.getLast", undefined)])) as {
      createdAt: unknown;
    }[][];
    expect((await log()).map((e) => [e.method, e.procedures])).toEqual([["GET", ["chat.getLast", "editor.getLast"]]]);
    for (const record of [...chats, ...editors]) expect(record.createdAt).toBeInstanceOf(Date);
  });

  it("sends a query and a mutation as two requests", async () => {
    const c = client();
    const id = (await c.call("mutation", "chat.bsonmutation", undefined)) as string;
    await control("/log", { method: "DELETE" });
    await Promise.allSettled([c.call("query", "chat.getLast", undefined), c.call("mutation", "chat.bsonmutation", undefined)]);
    expect((await log()).map((e) => `${e.method} ${e.procedures}`).sort()).toEqual(["GET chat.getLast", "POST chat.bsonmutation"]);
    expect(typeof id).toBe("string");
  });

  it("sends auth.user.getUser and chat.getLast to two servers", async () => {
    const c = client();
    const [user] = (await Promise.all([c.call("query", "auth.user.getUser", undefined), c.call("query", "chat.getLast", undefined)])) as { id: string }[];
    expect(user.id).toEqual(expect.any(String));
    expect((await log()).map((e) => `${e.server} ${e.procedures}`).sort()).toEqual(["account auth.user.getUser", "appliance chat.getLast"]);
  });

  it("fails before sending without a token and without an account session", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    await expect(client(null).call("query", "chat.getLast", undefined)).rejects.toMatchObject({
      message: "Authentication failed: Unable to generate token",
    });
    expect((await log()).filter((e) => e.path.startsWith("/api/trpc"))).toEqual([]);
  });

  it("delivers the server's error record for a failing procedure", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    await control("/config", { method: "POST", body: JSON.stringify({ fail: { "chat.getLast": { code: "NOT_FOUND", status: 404 } } }) });
    try {
      const error = await client().call("query", "chat.getLast", undefined).catch((e) => e);
      expect(error).toMatchObject({ data: { code: "NOT_FOUND" } });
    } finally {
      await control("/config", { method: "POST", body: JSON.stringify({ fail: { "chat.getLast": null } }) });
    }
  });

  it("offers every procedure of the catalogue with its kind", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const c = client();
    // Called with the other kind, an existing procedure is refused as the wrong method without
    // running; a missing one is not found.
    const answers = await Promise.all(
      Object.entries(procedureKinds).map(async ([path, kind]) => {
        const error = (await c.call(kind === "query" ? "mutation" : "query", path, undefined).catch((e) => e)) as ProcedureError | undefined;
        return [path, error?.data?.code];
      }),
    );
    expect(answers.filter(([, code]) => code !== "METHOD_NOT_SUPPORTED")).toEqual([]);
    const missing = (await c.call("mutation", "chat.noSuchProcedure", undefined).catch((e) => e)) as ProcedureError;
    expect(missing.data?.code).toBe("NOT_FOUND");
  });
});
