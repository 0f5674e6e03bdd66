import { describe, expect, it } from "vitest";
import { ProcedureError } from "../../core/transport/errors";
import { deleteAccountOnce } from "./accountDeletion";

const unanswered = () => new ProcedureError("Nessuna risposta", { cause: new TypeError("Failed to fetch") });
const answered = (status: number) => new ProcedureError(`refused ${status}`, { status, data: { httpStatus: status } });
const user = { id: "u1", name: "Ada" };

describe("deleteAccountOnce", () => {
  it("an answered deletion is done without reading the account", async () => {
    let reads = 0;
    await expect(deleteAccountOnce(async () => (reads++, user), async () => ({ id: "u1" }))).resolves.toEqual({ id: "u1" });
    expect(reads).toBe(0);
  });

  it.each([
    ["refused as unknown", () => Promise.reject(answered(401))],
    ["refused as missing", () => Promise.reject(answered(404))],
    ["answered with no record", () => Promise.resolve(null)],
  ])("a lost answer is done when the account, read again, is %s", async (_, readUser) => {
    await expect(deleteAccountOnce(readUser, () => Promise.reject(unanswered()))).resolves.toBeUndefined();
  });

  it.each([
    ["still there", () => Promise.resolve(user)],
    ["unreadable (no answer)", () => Promise.reject(unanswered())],
    ["unreadable (server error)", () => Promise.reject(answered(500))],
  ])("a lost answer is reported when the account is %s", async (_, readUser) => {
    const error = unanswered();
    await expect(deleteAccountOnce(readUser, () => Promise.reject(error))).rejects.toBe(error);
  });

  it("an error answer is reported without reading the account", async () => {
    let reads = 0;
    const error = answered(401);
    await expect(deleteAccountOnce(async () => (reads++, null), () => Promise.reject(error))).rejects.toBe(error);
    expect(reads).toBe(0);
  });
});
