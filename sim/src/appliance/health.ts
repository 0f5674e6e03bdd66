import type { ServerResponse } from "node:http";
import type { Control } from "../control.ts";
import { sendJson, sleep } from "../http.ts";

export async function health(res: ServerResponse, control: Control): Promise<void> {
  if (control.healthDelayMs > 0) await sleep(control.healthDelayMs);
  sendJson(res, control.healthStatus, {
    services: control.services,
    server: { name: "veltrium-sim", version: "0.1.0", time: new Date().toISOString() },
  });
}
