import type { IncomingMessage, ServerResponse } from "node:http";
import { nodeHTTPRequestHandler } from "@trpc/server/adapters/node-http";
import { identify } from "../auth/identity.ts";
import type { Deps } from "../deps.ts";
import { applianceRouter } from "../procedures/appliance.ts";
import { createSimServer } from "../serve.ts";
import { control } from "./control.ts";
import { health } from "./health.ts";
import { attachSockets } from "./sockets.ts";
import { chatEndpoint } from "./chat/endpoint.ts";
import { copilot } from "./copilot.ts";
import { chatFileUpload, collectionUpload, serveBlob, signedPut } from "./uploads.ts";
import { documentGeneration, takePdf } from "./generation.ts";

type Route = (req: IncomingMessage, res: ServerResponse, url: URL) => Promise<void> | void;

/** The appliance: health, procedures, the AI endpoints, uploads and files, sockets, and the control endpoint. */
export function createApplianceServer(deps: Deps) {
  const procedures: Route = (req, res, url) =>
    nodeHTTPRequestHandler({
      req, res, router: applianceRouter, path: url.pathname.slice("/api/trpc/".length),
      createContext: async () => {
        const who = await identify(req, deps.tokens, false);
        return { deps, userId: who.userId, authError: who.error };
      },
    });

  const exact: Record<string, Route> = {
    "GET /health": (_req, res) => health(res, deps.control),
    "POST /api/ai/chat": (req, res) => chatEndpoint(req, res, deps),
    "POST /api/ai/copilot": (req, res) => copilot(req, res, deps),
    "POST /api/upload": (req, res) => collectionUpload(req, res, deps),
    "POST /api/files/upload": (req, res) => chatFileUpload(req, res, deps),
    "POST /pdf": (req, res) => takePdf(req, res, deps),
    "POST /api/ai/document-generation": (req, res) => documentGeneration(req, res, deps),
  };
  const prefixed: [method: string | null, prefix: string, route: Route][] = [
    [null, "/api/trpc/", procedures],
    ["PUT", "/storage/", (req, res, url) => signedPut(req, res, url, deps)],
    ["GET", "/storage/", (req, res, url) => serveBlob(req, res, url, deps)],
    ["GET", "/files/", (req, res, url) => serveBlob(req, res, url, deps)],
  ];

  const server = createSimServer("appliance", deps, async (req, res, url) => {
    if (url.pathname.startsWith("/__sim/")) return control(req, res, url, deps, io, Object.keys(exact));
    const route = exact[`${req.method} ${url.pathname}`]
      ?? prefixed.find(([method, prefix]) => (!method || method === req.method) && url.pathname.startsWith(prefix))?.[2];
    if (!route) return false;
    await route(req, res, url);
    return true;
  });
  const io = attachSockets(server, deps.pipeline, deps.control);
  return { server, io };
}
