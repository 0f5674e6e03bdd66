import type { AnyTRPCRouter } from "@trpc/server";
import { applianceRouter } from "./appliance.ts";
import { accountRouter } from "./authUser.ts";

export interface CatalogueEntry {
  path: string;
  kind: "query" | "mutation";
  server: "appliance" | "account";
}

function entries(router: AnyTRPCRouter, server: CatalogueEntry["server"]): CatalogueEntry[] {
  const procedures = router._def.procedures as Record<string, { _def: { type: string } }>;
  return Object.entries(procedures)
    .filter(([, procedure]) => procedure._def.type === "query" || procedure._def.type === "mutation")
    .map(([path, procedure]) => ({ path, kind: procedure._def.type as CatalogueEntry["kind"], server }));
}

/** Every procedure the two servers serve, sorted by path. */
export function catalogue(): CatalogueEntry[] {
  return [...entries(applianceRouter, "appliance"), ...entries(accountRouter, "account")].sort((a, b) => a.path.localeCompare(b.path));
}
