import { describe, expect, it } from "vitest";
import { mergeSession, sessionStatus, type StatusInputs } from "./sessionRules";

const ada = { id: "u1", name: "Ada" };
const bruno = { id: "u2", name: "Bruno" };

describe("session status", () => {
  const settled = { sessionAnswered: true, firstValidationDone: true, payload: null, accountSession: null };
  it.each<[string, Partial<StatusInputs>, string]>([
    ["session query not answered", { sessionAnswered: false, payload: { user: ada } }, "loading"],
    ["first validation unfinished", { firstValidationDone: false, accountSession: { user: ada } }, "loading"],
    ["validated payload with a user", { payload: { user: ada } }, "authenticated"],
    ["payload with an error, account session with a user", { payload: { error: "Invalid" }, accountSession: { user: bruno } }, "authenticated"],
    ["payload with an error and no account session", { payload: { error: "Invalid" } }, "unauthenticated"],
    ["account session without a user", { accountSession: { session: {} } }, "unauthenticated"],
    ["nothing at all", {}, "unauthenticated"],
  ])("%s → %s", (_case, inputs, status) => {
    expect(sessionStatus({ ...settled, ...inputs })).toBe(status);
  });
});

describe("session record", () => {
  it("lets later sources win, member by member, also inside user", () => {
    const merged = mergeSession(
      { session: { id: "s" }, user: { ...bruno, email: "b@x", boxAdress: "http://a" }, origin: "account" },
      { user: { ...ada, company: { boxAdress: "http://c" } }, sub: "u1", origin: "payload" },
      { id: "u1", image: "/a.png", boxAdress: "http://b" },
    );
    expect(merged).toEqual({
      session: { id: "s" },
      sub: "u1",
      origin: "payload",
      user: { id: "u1", name: "Ada", email: "b@x", image: "/a.png", boxAdress: "http://b", company: { boxAdress: "http://c" } },
    });
  });

  it("is absent without any source", () => {
    expect(mergeSession(null, null, undefined)).toBeNull();
  });
});
