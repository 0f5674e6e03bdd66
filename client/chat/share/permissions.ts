// Who may use a shared item, and how a change of rights is checked before anything is sent.

export type Grant = { userId: string; editor: boolean; owner: boolean };

export type Profile = { id: string; name?: string | null; email?: string | null; image?: string | null };

/** A grant merged with the profile of the user who holds it. */
export type PermissionEntry = Grant & Partial<Profile>;

export type Right = 0 | 1 | 2 | 3;
export const CAN_VIEW = 0;
export const CAN_EDIT = 1;
export const REMOVE_ACCESS = 2;
export const OWNER = 3;

/** The drop-down's options, in the order shown. */
export const rightChoices: readonly { value: Right; label: string }[] = [
  { value: CAN_VIEW, label: "Can view" },
  { value: CAN_EDIT, label: "Can edit" },
  { value: OWNER, label: "Owner" },
  { value: REMOVE_ACCESS, label: "Remove access" },
];

export const rightOf = (grant: Grant): Right => (grant.owner ? OWNER : grant.editor ? CAN_EDIT : CAN_VIEW);

export const grantFor = (right: Exclude<Right, 2>) => ({ owner: right === OWNER, editor: right === CAN_EDIT });

/** Each grant with its holder's profile; fields already on the grant stay when no profile came back. */
export function mergeProfiles(grants: readonly PermissionEntry[] | undefined, profiles: readonly Profile[] | undefined): PermissionEntry[] {
  const byId = new Map((profiles ?? []).map((profile) => [profile.id, profile]));
  return (grants ?? []).map((grant) => ({ ...grant, ...byId.get(grant.userId) }));
}

export type RightChange =
  | { kind: "unchanged" }
  | { kind: "refused" }
  | { kind: "update"; next: PermissionEntry[]; grant: { owner: boolean; editor: boolean } }
  | { kind: "delete"; next: PermissionEntry[] };

/** The list after giving `userId` the right `right`, or "refused" when no owner would remain. */
export function planRightChange(entries: readonly PermissionEntry[], userId: string, right: Right): RightChange {
  const current = entries.find((entry) => entry.userId === userId);
  if (!current) return { kind: "unchanged" };
  if (right === REMOVE_ACCESS) {
    const next = entries.filter((entry) => entry.userId !== userId);
    return next.some((entry) => entry.owner) ? { kind: "delete", next } : { kind: "refused" };
  }
  if (rightOf(current) === right) return { kind: "unchanged" };
  const grant = grantFor(right);
  const next = entries.map((entry) => (entry.userId === userId ? { ...entry, ...grant } : entry));
  return next.some((entry) => entry.owner) ? { kind: "update", next, grant } : { kind: "refused" };
}

export const panelLine = (table: string) => `Share this ${table === "vector" ? "vector database" : table} with team members`;

/** The first two characters of the name in capitals, shown when the picture cannot be. */
export const initials = (name: string | null | undefined) => Array.from(name ?? "").slice(0, 2).join("").toUpperCase();

/** What the signed-in user may do with an item: edit its contents, and (as an owner) delete it and manage who has access. */
export type ItemAccess = { known: boolean; canEdit: boolean; isOwner: boolean };

/** Read from the item's grants; nothing is allowed until they are known or when the user holds none. */
export function accessOf(grants: readonly Grant[] | undefined, userId: string | undefined): ItemAccess {
  const mine = userId ? grants?.find((grant) => grant.userId === userId) : undefined;
  const right = mine ? rightOf(mine) : undefined;
  return { known: grants !== undefined, canEdit: right === OWNER || right === CAN_EDIT, isOwner: right === OWNER };
}
