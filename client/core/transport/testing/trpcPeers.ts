// Two real tRPC servers (appliance and account service) on loopback ports, for transport tests.
import http from "node:http";
import type { AddressInfo } from "node:net";
import { initTRPC, TRPCError } from "@trpc/server";
import { createHTTPHandler } from "@trpc/server/adapters/standalone";
import superjson from "superjson";
import { z } from "zod";

export type SeenRequest = { server: "box" | "account"; method: string; url: string; headers: http.IncomingHttpHeaders };

const t = initTRPC.create({ transformer: superjson });
const created = new Date("2025-03-04T05:06:07.089Z");

const boxRouter = t.router({
  chat: t.router({
    getLast: t.procedure.query(() => [{ id: "c1", name: "First", createdAt: created, updatedAt: undefined }]),
    getChat: t.procedure.input(z.string()).query(({ input }) => ({ id: input, name: `Chat ${input}`, createdAt: created })),
    deleteChat: t.procedure.input(z.string()).mutation(({ input }) => ({ id: input })),
    bson: t.procedure.query(() => {
      throw new TRPCError({ code: "INTERNAL_SERVER_ERROR", message: "bson failed" });
    }),
  }),
  editor: t.router({
    getLast: t.procedure.query(() => [{ id: "e1", name: "Doc", createdAt: created }]),
    get: t.procedure.input(z.string()).query(() => {
      throw new TRPCError({ code: "NOT_FOUND", message: "no such document" });
    }),
  }),
});

const accountRouter = t.router({
  auth: t.router({
    user: t.router({
      getUser: t.procedure.query(() => ({ id: "u1", name: "Ada", boxAdress: null })),
    }),
  }),
});

export type Peers = {
  box: string;
  account: string;
  requests: SeenRequest[];
  /** Answer of the one-time token endpoint; null answers 401. */
  oneTimeToken: { token?: string } | null;
  /** When set, the appliance answers every procedure request with this raw body. */
  rawBoxAnswer: { status: number; body: string } | null;
  close(): Promise<void>;
};

function listen(server: http.Server): Promise<string> {
  return new Promise((resolve) =>
    server.listen(0, "127.0.0.1", () => resolve(`http://127.0.0.1:${(server.address() as AddressInfo).port}`)),
  );
}

export async function startPeers(): Promise<Peers> {
  const boxHandler = createHTTPHandler({ router: boxRouter, basePath: "/api/trpc/" });
  const accountHandler = createHTTPHandler({ router: accountRouter, basePath: "/api/trpc/" });
  const peers = { requests: [] as SeenRequest[], oneTimeToken: { token: "one-time" }, rawBoxAnswer: null } as Peers;

  const box = http.createServer((req, res) => {
    peers.requests.push({ server: "box", method: req.method ?? "", url: req.url ?? "", headers: req.headers });
    if (peers.rawBoxAnswer) {
      res.writeHead(peers.rawBoxAnswer.status, { "content-type": "application/json" }).end(peers.rawBoxAnswer.body);
      return;
    }
    boxHandler(req, res);
  });
  const account = http.createServer((req, res) => {
    peers.requests.push({ server: "account", method: req.method ?? "", url: req.url ?? "", headers: req.headers });
    if (req.url === "/api/auth/one-time-token/generate") {
      if (peers.oneTimeToken) res.writeHead(200, { "content-type": "application/json" }).end(JSON.stringify(peers.oneTimeToken));
      else res.writeHead(401).end("{}");
      return;
    }
    accountHandler(req, res);
  });
  peers.box = await listen(box);
  peers.account = await listen(account);
  peers.close = async () => {
    await Promise.all([box, account].map((s) => new Promise((r) => { s.close(r); s.closeAllConnections(); })));
  };
  return peers;
}
