import { parseOptions } from "./options.ts";
import { Control } from "./control.ts";
import { Forms } from "./forms.ts";
import { RequestLog } from "./requestLog.ts";
import { Tokens } from "./auth/tokens.ts";
import { Store } from "./state/store.ts";
import { BlobStore } from "./state/blobs.ts";
import { Pipeline } from "./appliance/pipeline.ts";
import { createApplianceServer } from "./appliance/server.ts";
import { createAccountServer } from "./account/server.ts";
import { resumeFileJobs } from "./appliance/jobs.ts";
import { createServer } from "node:http";
import { listen } from "./serve.ts";
import type { Deps } from "./deps.ts";

function setUp(): Deps {
  try {
    const options = parseOptions(process.argv.slice(2), process.env);
    const forms = new Forms(options.seed ?? Forms.freshSeed());
    return {
      options,
      control: new Control(options),
      log: new RequestLog(),
      tokens: new Tokens(options.jwtSecret),
      store: new Store(options.dataDir),
      blobs: new BlobStore(options.dataDir),
      pipeline: new Pipeline(options.pipelineStepMs, options.manualClock, forms),
      forms,
      urls: { appliance: "", account: "" },
    };
  } catch (error) {
    console.error(`sim: ${error instanceof Error ? error.message : String(error)}`);
    process.exit(2);
  }
}

const deps = setUp();
const { options } = deps;

const appliance = createApplianceServer(deps);
resumeFileJobs(deps);
const account = createAccountServer(deps);
deps.urls.appliance = await listen(appliance.server, options.host, options.appliancePort);
deps.urls.account = await listen(account, options.host, options.accountPort);

// A development client opens its socket on port 3001 when the box address is the built-in default
// name; this extra port hands everything to the appliance, so both addresses reach the same sockets.
const socketServer = options.socketPort === null ? null : createServer();
socketServer?.on("request", (req, res) => appliance.server.emit("request", req, res));
socketServer?.on("upgrade", (req, socket, head) => appliance.server.emit("upgrade", req, socket, head));
const socketUrl = socketServer ? { socket: await listen(socketServer, options.host, options.socketPort ?? 0) } : {};

process.stdout.write(`${JSON.stringify({ ...deps.urls, control: `${deps.urls.appliance}/__sim`, ...socketUrl, seed: deps.forms.seed })}\n`);
if (!options.quiet) console.error(`sim: appliance ${deps.urls.appliance}, sign-in page ${deps.urls.account}/, seed ${deps.forms.seed}`);

function stop(): void {
  deps.pipeline.stop();
  deps.store.flush();
  void appliance.io.close();
  account.closeAllConnections();
  appliance.server.closeAllConnections();
  account.close();
  socketServer?.closeAllConnections();
  process.exit(0);
}
process.on("SIGTERM", stop);
process.on("SIGINT", stop);
