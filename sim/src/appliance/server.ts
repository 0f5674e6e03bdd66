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

/** The appliance: health, procedures, the AI endpoints, uploads and files, sockets, and the control endpoint. */
export function createApplianceServer(deps: Deps) {
  const server = createSimServer("appliance", deps, async (req, res, url) => {
    const path = url.pathname;
    const route = `${req.method} ${path}`;
    if (path.startsWith("/__sim/")) return control(req, res, url, deps, io);
    if (route === "GET /health") return (await health(res, deps.control), true);
    if (path.startsWith("/api/trpc/")) {
      await nodeHTTPRequestHandler({
        req, res, router: applianceRouter, path: path.slice("/api/trpc/".length),
        createContext: async () => {
          const who = await identify(req, deps.tokens, false);
          return { deps, userId: who.userId, authError: who.userId ? "" : who.error };
        },
      });
      return true;
    }
    if (route === "POST /api/ai/chat") return (await chatEndpoint(req, res, deps), true);
    if (route === "POST /api/ai/copilot") return (await copilot(req, res, deps), true);
    if (route === "POST /api/upload") return (await collectionUpload(req, res, deps), true);
    if (route === "POST /api/files/upload") return (await chatFileUpload(req, res, deps), true);
    if (route === "POST /pdf") return (await takePdf(req, res, deps), true);
    if (route === "POST /api/ai/document-generation") return (await documentGeneration(req, res, deps), true);
    if (req.method === "PUT" && path.startsWith("/storage/")) return (await signedPut(req, res, url, deps), true);
    if (req.method === "GET" && (path.startsWith("/storage/") || path.startsWith("/files/"))) return (serveBlob(res, path, deps), true);
    return false;
  });
  const io = attachSockets(server, deps.pipeline);
  return { server, io };
}
