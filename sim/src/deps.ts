import type { Control } from "./control.ts";
import type { RequestLog } from "./requestLog.ts";
import type { Tokens } from "./auth/tokens.ts";
import type { Store } from "./state/store.ts";
import type { BlobStore } from "./state/blobs.ts";
import type { Pipeline } from "./appliance/pipeline.ts";
import type { Options } from "./options.ts";
import type { Forms } from "./forms.ts";

/** What every server part shares; built once in main. */
export interface Deps {
  options: Options;
  control: Control;
  log: RequestLog;
  tokens: Tokens;
  store: Store;
  blobs: BlobStore;
  pipeline: Pipeline;
  forms: Forms;
  urls: { appliance: string; account: string };
}
