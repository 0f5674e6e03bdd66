import { TRPCError } from "@trpc/server";
import type { Permission, State, User } from "../state/types.ts";

export type GrantKey = { id: string; table: string; userId: string };

const ofItem = (state: State, id: string, table: string) => state.permissions.filter((p) => p.itemId === id && p.table === table);

/** Only an owner of the item may add, change or remove its grants. */
export function requireOwner(state: State, user: User, id: string, table: string): void {
  if (!ofItem(state, id, table).some((p) => p.userId === user.id && p.owner)) {
    throw new TRPCError({ code: "FORBIDDEN", message: "Only an owner can change who has access" });
  }
}

export function grantOf(state: State, key: GrantKey): Permission {
  const grant = ofItem(state, key.id, key.table).find((p) => p.userId === key.userId);
  if (!grant) throw new TRPCError({ code: "NOT_FOUND", message: "Permission not found" });
  return grant;
}

/** Refuses a change after which no grant of the item would be an owner's. */
export function requireOwnerAfter(state: State, key: GrantKey, next: { owner: boolean } | null): void {
  const remaining = ofItem(state, key.id, key.table).filter((p) => p.userId !== key.userId);
  if (!remaining.some((p) => p.owner) && !next?.owner) {
    throw new TRPCError({ code: "BAD_REQUEST", message: "An item needs at least one owner" });
  }
}
