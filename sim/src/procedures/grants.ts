import { TRPCError } from "@trpc/server";
import type { Permission, State, User } from "../state/types.ts";

export type GrantKey = { id: string; table: string; userId: string };

/** What a grant lets its holder do: "view" reads, "edit" also changes the item, "owner" also deletes it and manages grants. */
export type Right = "view" | "edit" | "owner";

const rank: Record<Right, number> = { view: 0, edit: 1, owner: 2 };

const ofItem = (state: State, id: string, table: string) => state.permissions.filter((p) => p.itemId === id && p.table === table);

/** The caller's right on an item, from its grant alone (creating an item grants its creator "owner"). */
export function rightOf(state: State, userId: string, id: string, table: string): Right | null {
  const grant = ofItem(state, id, table).find((p) => p.userId === userId);
  if (!grant) return null;
  return grant.owner ? "owner" : grant.editor ? "edit" : "view";
}

export function hasRight(state: State, userId: string, id: string, table: string, need: Right): boolean {
  const right = rightOf(state, userId, id, table);
  return right !== null && rank[right] >= rank[need];
}

const refusals: Record<Right, string> = {
  view: "No access to this item",
  edit: "Only users who can edit this item can change it",
  owner: "Only an owner can do this",
};

/** Fails as for a missing row when the caller holds no grant, and as forbidden when the grant is too weak. */
export function requireRight(state: State, user: User, id: string, table: string, need: Right, what: string): void {
  if (rightOf(state, user.id, id, table) === null) throw new TRPCError({ code: "NOT_FOUND", message: `${what} not found` });
  if (!hasRight(state, user.id, id, table, need)) throw new TRPCError({ code: "FORBIDDEN", message: refusals[need] });
}

/** Only an owner of the item may add, change or remove its grants. */
export function requireOwner(state: State, user: User, id: string, table: string): void {
  if (!hasRight(state, user.id, id, table, "owner")) {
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
