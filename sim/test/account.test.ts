import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { SignJWT } from "jose";
import { seedIds } from "../src/state/seed.ts";
import { accountClient, applianceClient, control, mintToken, startSim, type Sim } from "./harness.ts";

let sim: Sim;
before(async () => { sim = await startSim(["--jwt-secret", "test-secret"]); });
after(() => sim.stop());

const checkJwt = (token: string) => fetch(`${sim.account}/api/jwt`, { headers: { "content-type": "application/json", authorization: `Bearer ${token}` } });

describe("sign-in token check", () => {
  test("a valid token answers the user; expired and forged ones fail with the texts the client looks for", async () => {
    const valid = await checkJwt(await mintToken(sim));
    assert.equal(valid.status, 200);
    assert.equal(((await valid.json()) as { user: { email: string } }).user.email, "ada@example.com");

    const forged = await new SignJWT({}).setProtectedHeader({ alg: "HS256" }).setSubject(seedIds.ada).setExpirationTime("1h")
      .sign(new TextEncoder().encode("another-secret"));
    const cases: [string, string, RegExp][] = [
      ["expired", await mintToken(sim, { expiresIn: -60 }), /expired/],
      ["forged", forged, /Invalid token/],
      ["garbage", "abc.def.ghi", /Invalid token/],
    ];
    for (const [name, token, message] of cases) {
      const res = await checkJwt(token);
      assert.equal(res.status, 401, name);
      assert.match(((await res.json()) as { error: string }).error, message, name);
    }
  });

  test("the sign-in page's button redirects to the app with a token the appliance accepts", async () => {
    const page = await (await fetch(`${sim.account}/`)).text();
    assert.match(page, /Ada Demo/);
    const res = await fetch(`${sim.account}/sign-in/demo`, {
      method: "POST", redirect: "manual", headers: { "content-type": "application/x-www-form-urlencoded" }, body: `user=${seedIds.bruno}`,
    });
    assert.equal(res.status, 302);
    const location = new URL(res.headers.get("location") ?? "");
    assert.equal(location.protocol, "veltrium:");
    const token = location.searchParams.get("token") ?? "";
    const user = await accountClient(sim, () => ({ "jwt-token": token })).auth.user.getUser.query();
    assert.equal(user.name, "Bruno Rossi");
  });
});

describe("account-service session", () => {
  test("bearer session: set-auth-token, session query, single-use one-time tokens, sign-out", async () => {
    const signIn = await fetch(`${sim.account}/api/auth/sign-in/demo`, { method: "POST", body: JSON.stringify({ email: "chiara@example.com" }) });
    const bearer = signIn.headers.get("set-auth-token") ?? "";
    assert.ok(bearer);
    const auth = { authorization: `Bearer ${bearer}` };

    const session = (await (await fetch(`${sim.account}/api/auth/get-session`, { headers: auth })).json()) as { user: { id: string } };
    assert.equal(session.user.id, seedIds.chiara);

    const { token } = (await (await fetch(`${sim.account}/api/auth/one-time-token/generate`, { headers: auth })).json()) as { token: string };
    const once = applianceClient(sim, () => ({ authorization: `Bearer ${token}` }));
    assert.ok(Array.isArray(await once.chat.getLast.query()));
    await assert.rejects(once.chat.getLast.query(), /Invalid token/);

    assert.equal((await fetch(`${sim.account}/api/auth/sign-out`, { method: "POST", headers: auth })).status, 200);
    assert.equal(await (await fetch(`${sim.account}/api/auth/get-session`, { headers: auth })).json(), null);
    assert.equal((await fetch(`${sim.account}/api/auth/one-time-token/generate`, { headers: auth })).status, 401);
  });

  test("auth.user procedures: search leaves out the caller and those already granted; box address round-trips", async () => {
    const token = await mintToken(sim);
    const account = accountClient(sim, () => ({ "jwt-token": token }));
    const found = await account.auth.user.searchUsers.mutate({ id: seedIds.vectorManuals, query: "", yet: [seedIds.bruno] });
    assert.deepEqual(found.map((u) => u.name).sort(), ["Chiara Bianchi", "Dario Verdi"]);
    await account.auth.user.updateboxAdress.mutate("http://10.0.0.5");
    assert.equal(await account.auth.user.getBoxAdress.query(), "http://10.0.0.5");
  });

  test("a profile save keeps the page's preferences and a new picture's key; deletion is for oneself only", async () => {
    await control(sim, "/reset", {});
    const token = await mintToken(sim);
    const account = accountClient(sim, () => ({ "jwt-token": token }));
    const saved = await account.auth.user.updateUser.mutate({
      id: seedIds.ada, name: "Ada L", shared: true, experimental: false, theme: "dark", fontSize: "large", soundEnabled: false, imageKey: "userImage/a-me.png",
    });
    assert.equal(saved.name, "Ada L");
    const user = await account.auth.user.getUser.query();
    assert.deepEqual([user.theme, user.fontSize, user.soundEnabled, user.shared], ["dark", "large", false, true]);
    assert.match(user.image ?? "", new RegExp(`^${sim.appliance}/storage/userImage/a-me\\.png\\?sig=[0-9a-f]{64}$`));
    const code = (call: Promise<unknown>) => call.then(() => "answered", (error: { data?: { code?: string } }) => error.data?.code);
    assert.equal(await code(account.auth.user.updateUser.mutate({ id: seedIds.ada, name: "A" })), "BAD_REQUEST");
    assert.equal(await code(account.auth.user.deleteUser.mutate(seedIds.bruno)), "FORBIDDEN");
    await account.auth.user.deleteUser.mutate(seedIds.ada);
    await control(sim, "/reset", {});
  });
});

describe("CORS", () => {
  test("allowed origins are reflected with credentials; others get no grant", async () => {
    for (const [origin, allowed] of [["app://localhost", true], ["http://127.0.0.1:4173", true], ["http://localhost:1420", true], ["https://evil.example", false]] as const) {
      const res = await fetch(`${sim.appliance}/api/trpc/chat.getLast`, {
        method: "OPTIONS", headers: { origin, "access-control-request-method": "GET", "access-control-request-headers": "jwt-token,content-type" },
      });
      assert.equal(res.status, 204);
      assert.equal(res.headers.get("access-control-allow-origin"), allowed ? origin : null, origin);
      if (allowed) {
        assert.equal(res.headers.get("access-control-allow-credentials"), "true");
        assert.match(res.headers.get("access-control-allow-headers") ?? "", /jwt-token/);
      }
    }
    const signIn = await fetch(`${sim.account}/api/auth/sign-in/demo`, { method: "POST", headers: { origin: "app://localhost" }, body: "{}" });
    assert.equal(signIn.headers.get("access-control-expose-headers"), "set-auth-token");
  });
});
