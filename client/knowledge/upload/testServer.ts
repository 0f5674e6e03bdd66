/** Loopback HTTP server for upload tests: records every request, answers by path. */
import { createServer, type IncomingHttpHeaders, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";

export interface ReceivedRequest {
  method: string;
  path: string;
  headers: IncomingHttpHeaders;
  body: Buffer;
}

/** Answers one request; one that never ends the response leaves it hanging. */
export type Reply = (response: ServerResponse, request: ReceivedRequest) => void;

export interface TestServer {
  url: string;
  received: ReceivedRequest[];
  reply(path: string, answer: Reply): void;
  close(): Promise<void>;
}

export function json(status: number, value: unknown, statusText?: string): Reply {
  return (response) => {
    response.writeHead(status, statusText ?? "", { "content-type": "application/json" });
    response.end(JSON.stringify(value));
  };
}

export function text(status: number, body: string, statusText?: string): Reply {
  return (response) => {
    if (statusText === undefined) response.writeHead(status, { "content-type": "text/plain" });
    else response.writeHead(status, statusText, { "content-type": "text/plain" });
    response.end(body);
  };
}

export function parseForm(request: ReceivedRequest): Promise<FormData> {
  return new Response(new Uint8Array(request.body), { headers: { "content-type": String(request.headers["content-type"]) } }).formData();
}

export async function startTestServer(): Promise<TestServer> {
  const replies = new Map<string, Reply>();
  const received: ReceivedRequest[] = [];
  const server = createServer((req, res) => {
    const chunks: Buffer[] = [];
    req.on("data", (chunk: Buffer) => chunks.push(chunk));
    req.on("end", () => {
      const path = (req.url ?? "/").split("?")[0];
      const request = { method: req.method ?? "", path, headers: req.headers, body: Buffer.concat(chunks) };
      received.push(request);
      (replies.get(path) ?? text(404, "no route"))(res, request);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    received,
    reply: (path, answer) => replies.set(path, answer),
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
