import { describe, expect, it } from "vitest";
import { CAN_EDIT, CAN_VIEW, OWNER, REMOVE_ACCESS, accessOf, mergeProfiles, panelLine, planRightChange, rightOf, type PermissionEntry, type Right } from "./permissions";

const grant = (userId: string, owner: boolean, editor = false): PermissionEntry => ({ userId, owner, editor });

describe("grants with profiles", () => {
  it("adds each holder's profile, keeps grants without one, and reads the right from owner first", () => {
    const merged = mergeProfiles(
      [grant("a", true, true), grant("b", false, true), { ...grant("c", false), name: "Picked", email: "c@x" }],
      [{ id: "a", name: "Ada", email: "ada@x", image: "" }, { id: "z", name: "Nobody" }],
    );
    expect(merged).toEqual([
      { userId: "a", owner: true, editor: true, id: "a", name: "Ada", email: "ada@x", image: "" },
      { userId: "b", owner: false, editor: true },
      { userId: "c", owner: false, editor: false, name: "Picked", email: "c@x" },
    ]);
    expect(merged.map(rightOf)).toEqual([OWNER, CAN_EDIT, CAN_VIEW]);
    expect(mergeProfiles(undefined, undefined)).toEqual([]);
  });

  it("names the item in the panel line", () => {
    expect(panelLine("vector")).toBe("Share this vector database with team members");
    expect(panelLine("documentTemplate")).toBe("Share this documentTemplate with team members");
  });
});

describe("the last-owner rule", () => {
  const oneOwner = [grant("ada", true), grant("bruno", false, true)];
  const twoOwners = [grant("ada", true), grant("chiara", true, true), grant("bruno", false)];
  const cases: [string, PermissionEntry[], string, Right, string][] = [
    ["sole owner to viewer", oneOwner, "ada", CAN_VIEW, "refused"],
    ["sole owner to editor", oneOwner, "ada", CAN_EDIT, "refused"],
    ["sole owner removed", oneOwner, "ada", REMOVE_ACCESS, "refused"],
    ["editor made owner", oneOwner, "bruno", OWNER, "update"],
    ["editor removed", oneOwner, "bruno", REMOVE_ACCESS, "delete"],
    ["one of two owners demoted", twoOwners, "ada", CAN_VIEW, "update"],
    ["one of two owners removed", twoOwners, "chiara", REMOVE_ACCESS, "delete"],
    ["owner and editor at once, kept owner", twoOwners, "chiara", OWNER, "unchanged"],
    ["same right again", oneOwner, "bruno", CAN_EDIT, "unchanged"],
    ["unknown user", oneOwner, "dario", OWNER, "unchanged"],
  ];
  it.each(cases)("%s → %s", (_, entries, userId, right, expected) => {
    expect(planRightChange(entries, userId, right).kind).toBe(expected);
  });

  it("sets owner and editor as the rights table stores them", () => {
    const plan = planRightChange(twoOwners, "bruno", OWNER);
    expect(plan).toMatchObject({ kind: "update", grant: { owner: true, editor: false } });
    const demoted = planRightChange(twoOwners, "chiara", CAN_EDIT);
    expect(demoted.kind === "update" && demoted.next.find((e) => e.userId === "chiara")).toMatchObject({ owner: false, editor: true });
  });
});

describe("the signed-in user's access", () => {
  const grants = [grant("ada", true), grant("bruno", false, true), grant("chiara", false), grant("dario", true, true)];
  it.each([
    ["an owner", grants, "ada", { known: true, canEdit: true, isOwner: true }],
    ["an owner marked editor too", grants, "dario", { known: true, canEdit: true, isOwner: true }],
    ["an editor", grants, "bruno", { known: true, canEdit: true, isOwner: false }],
    ["a viewer", grants, "chiara", { known: true, canEdit: false, isOwner: false }],
    ["someone without a grant", grants, "elia", { known: true, canEdit: false, isOwner: false }],
    ["nobody signed in", grants, undefined, { known: true, canEdit: false, isOwner: false }],
    ["grants not loaded yet", undefined, "ada", { known: false, canEdit: false, isOwner: false }],
  ])("%s", (_name, list, userId, access) => expect(accessOf(list, userId)).toEqual(access));
});
