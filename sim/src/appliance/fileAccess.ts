import type { IncomingMessage } from "node:http";
import { createHmac, timingSafeEqual } from "node:crypto";
import { requireUser } from "../auth/identity.ts";
import type { Deps } from "../deps.ts";
import { HttpError } from "../http.ts";
import { hasRight, type Right } from "../procedures/grants.ts";
import { collectionRoot } from "../state/paths.ts";
import type { State, User } from "../state/types.ts";

/**
 * Stored bytes belong to what their key names: a collection's files and icon, a template's icon,
 * a generation's context file (named after its collection), a user's picture. Chat uploads
 * ("files/uploads/…") belong to nobody in particular and are reached by their signed address.
 */
function ownerOf(key: string): { table: "vector" | "documentTemplate"; id: string } | { userId: string } | null {
  const [head, second = "", third = ""] = key.split("/");
  if (head === "vectorImage") return { table: "vector", id: second };
  if (head === "docImage") return { table: "documentTemplate", id: second };
  if (head === "pdfs") return { table: "vector", id: second.split("-")[0] ?? "" };
  if (head === "userImage") return { userId: second.split("-")[0] ?? "" };
  if (head === "files" && `/${second}/${third}` === collectionRoot(third)) return { table: "vector", id: third };
  return null;
}

function mayReach(state: State, user: User, key: string, need: Right): boolean {
  const owner = ownerOf(key);
  if (!owner) return false;
  if ("userId" in owner) return need === "view" || owner.userId === user.id;
  return hasRight(state, user.id, owner.id, owner.table, need);
}

/** Signing an upload needs the right to change what the key belongs to. */
export function mayUpload(state: State, user: User, key: string): boolean {
  return mayReach(state, user, key, "edit");
}

const readSignature = (secret: string, key: string) => createHmac("sha256", secret).update(`read\n${key}`).digest("hex");

/** An address that reads `key` without a token, handed only to callers who may read it (icons, pictures, chat files). */
export function signedReadPath(deps: Deps, key: string): string {
  const prefix = key.startsWith("files/") ? "/" : "/storage/";
  return `${prefix}${encodeURI(key)}?sig=${readSignature(deps.options.jwtSecret, key)}`;
}

function validSignature(deps: Deps, key: string, sig: string | null): boolean {
  const given = Buffer.from(sig ?? "", "hex");
  const expected = Buffer.from(readSignature(deps.options.jwtSecret, key), "hex");
  return given.length === expected.length && timingSafeEqual(given, expected);
}

/** A read needs the address's signature, or a signed-in caller with access to what the key belongs to. */
export async function requireReadAccess(req: IncomingMessage, url: URL, key: string, deps: Deps): Promise<void> {
  if (url.searchParams.has("sig")) {
    if (!validSignature(deps, key, url.searchParams.get("sig"))) throw new HttpError(403, "SignatureDoesNotMatch");
    return;
  }
  const user = await requireUser(req, deps);
  if (!mayReach(deps.store.state, user, key, "view")) throw new HttpError(403, "Access denied");
}
