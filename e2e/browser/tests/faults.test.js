// The fault sweep: every call the client makes while the user acts, broken in each way a network
// breaks (an error answer, the connection dropped before the answer, the answer lost after the
// appliance applied the call, no answer until the test ends the wait). For each: what the user
// entered is still there, a message says so, no control stays busy, trying again works, and
// nothing is applied more often than the user asked.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { accountUrl, appUrl, control, signedInSuite, signInToken, toast, until } from "../harness.js";
import { rows, todo } from "../faultRows.js";

const { at, call, open } = signedInSuite();
const modes = ["error", "drop", "lost", "hang"];

const api = {
  async accountUser() {
    const response = await fetch(`${accountUrl}/api/trpc/auth.user.getUser`, { headers: { "jwt-token": await signInToken() } });
    return (await response.json()).result.data.json;
  },
};

const arm = (name, how) => control("/config", { faults: { [name]: how } });
const lastSeq = async () => (await control("/log")).at(-1)?.seq ?? 0;


/** Whether a logged request carried `name`: a procedure of a batch, or an HTTP path. */
const carries = (entry, name) => entry.procedures.includes(name) || `${entry.method} ${entry.path}` === name;

/** Requests that carried `name` since `since`. */
async function requestsOf(name, since) {
  return (await control(`/log?since=${since}`)).filter((entry) => carries(entry, name));
}

/** Waits for `name` to go out and for the client to ask the appliance something after it. */
async function lookedFor(name, since) {
  await until(async () => {
    const log = await control(`/log?since=${since}`);
    const at = log.findIndex((entry) => carries(entry, name));
    return at >= 0 && log.length > at + 1;
  }, `the client to look for what ${name} did`);
}

/**
 * Follows the requests `page` sends from now on; `answered()` waits until none is on its way (socket
 * connections aside).
 */
function followRequests(page) {
  const open = new Set();
  page.on("request", (request) => {
    if (!new URL(request.url()).pathname.startsWith("/socket.io")) open.add(request);
  });
  for (const ended of ["requestfinished", "requestfailed"]) page.on(ended, (request) => open.delete(request));
  return { answered: () => until(() => open.size === 0, "the answers to what the page sent") };
}

/** Ends hanging requests until the screen reports the failure (the client may try once more by itself). */
async function releaseUntilShown(shown) {
  await until(async () => {
    if (await shown.isVisible()) return true;
    if ((await control("/config")).hanging > 0) await control("/faults/release", {});
    return false;
  }, "the failure to be reported");
}

/** The simulator's fault key of a row: a procedure path, or the path of an HTTP call. */
const faultKey = (row) => row.call.replace(/^[A-Z]+ /, "");

const errorShown = (page, row) => (row.message ? row.message(page) : page.locator('[data-sonner-toast][data-type="error"]').first());

describe("fault sweep", () => {
  it("covers every mutation of the catalogue and every POST endpoint, or names why not yet", async () => {
    const { procedures, endpoints } = await control("/procedures");
    const wanted = [...procedures.filter((p) => p.kind === "mutation").map((p) => p.path), ...endpoints.filter((e) => e.startsWith("POST "))];
    const covered = new Set([...rows.map((row) => row.call), ...Object.keys(todo)]);
    assert.deepEqual(wanted.filter((name) => !covered.has(name)), [], "calls without a row");
    assert.deepEqual([...covered].filter((name) => !wanted.includes(name)), [], "rows of calls the appliance does not serve");
    for (const [name, reason] of Object.entries(todo)) assert.ok(reason.length > 10, `${name}: a todo names its reason`);
  });

  for (const row of rows) {
    describe(`${row.call} — ${row.screen}: ${row.action}`, () => {
      for (const mode of row.modes ?? modes) {
        it(mode, async () => {
          const page = await at(row.path);
          const requests = followRequests(page);
          const context = await row.reach(page, call);
          const before = await row.applied(call, context, api);
          const since = await lastSeq();
          const key = faultKey(row);
          // Two failures: the client may send a failed call once more by itself.
          await arm(key, { mode, count: 2 });
          await row.act(page, context);
          if (mode === "lost" && row.lostFound) {
            await row.done(page, context);
            // The screen may show the outcome before the call has even gone out.
            await lookedFor(row.call, since);
            assert.equal((await requestsOf(row.call, since)).length, 1, "a lost create is looked for, not sent again");
            assert.equal((await row.applied(call, context, api)) - before, 1, "the outcome is there once");
            assert.equal(await errorShown(page, row).isVisible(), false, "a lost answer to a call that took effect is no failure");
            await page.context().close();
            return;
          }
          if (mode === "hang") {
            await until(async () => (await control("/config")).hanging > 0, "the hanging request");
            await row.kept(page, context);
            await releaseUntilShown(errorShown(page, row));
          }
          await errorShown(page, row).waitFor();
          await arm(key, null);
          await row.kept(page, context);
          await until(async () => !(await row.busy(page, context)), "the control to be free again");

          const sent = (await requestsOf(row.call, since)).length;
          if (row.once) assert.equal(sent, 1, "a failed call is not sent again by itself");
          const appliedOnFailure = (await row.applied(call, context, api)) - before;
          assert.equal(appliedOnFailure, mode === "lost" ? 1 : 0, "applied only by a call the appliance took");

          if (mode !== "lost" || row.retryAfterLost !== false) {
            await (row.retry ?? row.act)(page, context);
            // After a lost answer the outcome is there already, so the screen cannot tell when trying
            // again has gone out: the appliance's log does.
            if (mode === "lost" && row.resentAfterLost !== false) await until(async () => (await requestsOf(row.call, since)).length > sent, "trying again to reach the appliance");
          }
          await row.done(page, context);
          // The test ends only once what trying again sent is answered too, as a call still on its way
          // could land after the next test's reset. A request still held would never be answered: it
          // is let go first.
          if (mode === "hang") await control("/faults/release", {});
          await requests.answered();
          const appliedInAll = (await row.applied(call, context, api)) - before;
          assert.equal(appliedInAll, 1, "the outcome is there once");
          await page.context().close();
        });
      }
    });
  }
});

describe("silent appliance", () => {
  const row = rows.find((r) => r.call === "chat.setChat");

  it(`${row.call} — ${row.screen}: the client gives up by itself after a minute without an answer`, async () => {
    const page = await open();
    await page.clock.install();
    await page.goto(appUrl + row.path);
    const context = await row.reach(page, call);
    const key = faultKey(row);
    await arm(key, { mode: "hang", count: 2 });
    const since = await lastSeq();
    await row.act(page, context);
    const shown = toast(page, "Nessuna risposta dal server: controlla la connessione e riprova");
    // The page's clock jumps past the limit of the request held.
    await until(async () => {
      if (await shown.isVisible()) return true;
      if ((await control("/config")).hanging > 0) await page.clock.fastForward("01:01");
      return false;
    }, "the no-answer message");
    await until(async () => (await control("/config")).hanging === 0, "the client to close the held requests");
    await row.kept(page, context);
    await until(async () => !(await row.busy(page, context)), "the control to be free again");
    assert.equal(await row.applied(call, context, api), 0, "nothing applied");
    assert.equal((await requestsOf(row.call, since)).length, 1, "a call given up for silence is not sent again by itself");
    await page.context().close();
  });
});
