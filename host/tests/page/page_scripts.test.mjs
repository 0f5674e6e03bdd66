// Runs the host's page scripts against a fake page and message channel.
// Usage: node --test page_scripts.test.mjs (PRINT_SCRIPTS names the printer).
import { execFileSync } from "node:child_process";
import assert from "node:assert/strict";
import { test } from "node:test";
import vm from "node:vm";

const [bridgeScript, clickScript] = execFileSync(process.env.PRINT_SCRIPTS, { encoding: "utf8" }).split("\0");

/** A page whose "ipc" channel answers like the host: {"ok", "value"} JSON text. */
function makePage(answer, origin = "app://localhost", pageScript = "") {
  const posted = [];
  const listeners = [];
  const window = {
    // WebKit gives custom schemes a tuple origin, unlike URL.origin in Node.
    location: { origin, protocol: new URL(`${origin}/`).protocol, host: new URL(`${origin}/`).host },
    webkit: {
      messageHandlers: {
        ipc: {
          postMessage(text) {
            const message = JSON.parse(text);
            posted.push(message);
            return Promise.resolve(JSON.stringify(answer(message)));
          },
        },
      },
    },
    addEventListener: (type, fn) => listeners.push({ type, fn }),
    console: { error() {} },
    URL,
  };
  window.window = window;
  const context = vm.createContext(window);
  vm.runInContext(bridgeScript, context);
  vm.runInContext(clickScript, context);
  vm.runInContext(pageScript, context);
  return { window, posted, listeners, context };
}

test("invoke resolves with the result and rejects with the plain text", async () => {
  const page = makePage((m) =>
    m.cmd === "greet" ? { ok: true, value: `Hello, ${m.args.name}!` } : { ok: false, value: `unknown command: ${m.cmd}` },
  );
  const ipc = page.window.__VELTRIUM_IPC__;
  assert.equal(await ipc.invoke("greet", { name: "Ada" }), "Hello, Ada!");
  await assert.rejects(ipc.invoke("nope"), (e) => e === "unknown command: nope");
  assert.deepEqual(page.posted[0], { token: "test-token", cmd: "greet", args: { name: "Ada" } });
  assert.deepEqual(page.posted[1].args, {});
  // Arguments that cannot be sent reject with text, without a message.
  await assert.rejects(ipc.invoke("greet", { name: 1n }), (e) => typeof e === "string" && e.includes("greet"));
  assert.equal(page.posted.length, 2);
});

test("the bridge cannot be replaced by the page", () => {
  const page = makePage(() => ({ ok: true, value: null }));
  const ipc = page.window.__VELTRIUM_IPC__;
  assert.throws(() => vm.runInContext('"use strict"; window.__VELTRIUM_IPC__ = {}', page.context));
  assert.equal(page.window.__VELTRIUM_IPC__, ipc);
  assert.ok(Object.isFrozen(ipc));
});

test("pages of any other origin get neither the bridge nor the click handler", () => {
  for (const origin of ["app://localhost:1421", "http://localhost", "app://evil.example", "https://localhost"]) {
    const page = makePage(() => ({ ok: true, value: null }), origin);
    assert.equal(page.window.__VELTRIUM_IPC__, undefined, origin);
    assert.equal(page.listeners.length, 0, origin);
  }
});

test("a page that replaces what the bridge uses never sees the token", async () => {
  const page = makePage(
    () => ({ ok: true, value: "answered" }),
    "app://localhost",
    `globalThis.seen = [];
     const realStringify = JSON.stringify;
     JSON.stringify = function (...args) { seen.push(args[0]); return realStringify(...args); };
     Object.prototype.toJSON = function () { seen.push(this); return this; };
     String.prototype.toJSON = function () { seen.push(String(this)); return String(this); };
     window.webkit.messageHandlers.ipc.postMessage = (text) => { seen.push(text); return Promise.resolve("{}"); };`,
  );
  assert.equal(await vm.runInContext('window.__VELTRIUM_IPC__.invoke("greet", { name: "Ada" })', page.context), "answered");
  assert.equal(page.posted[0].token, "test-token");
  vm.runInContext("delete Object.prototype.toJSON; delete String.prototype.toJSON", page.context);
  assert.ok(page.window.seen.length > 0, "the page's replacements ran");
  assert.doesNotMatch(JSON.stringify(page.window.seen), /test-token/);
});

test("listen delivers events to its handler until the returned function unlistens", async () => {
  let nextId = 40;
  const page = makePage((m) => ({ ok: true, value: m.cmd === "events.listen" ? ++nextId : null }));
  const ipc = page.window.__VELTRIUM_IPC__;
  const seen = [];
  const unlisten = await ipc.listen("deep-link", (e) => seen.push(e.payload));
  const listen = page.posted[0];
  assert.equal(listen.cmd, "events.listen");
  assert.deepEqual(listen.args.target, { kind: "Any" });

  ipc.__dispatch(listen.args.handler, { event: "deep-link", id: 41, payload: "veltrium://a" });
  ipc.__dispatch(listen.args.handler + 100, { event: "deep-link", id: 99, payload: "elsewhere" });
  assert.deepEqual(seen, ["veltrium://a"]);

  assert.equal(await unlisten(), undefined);
  assert.deepEqual(page.posted[1], { token: "test-token", cmd: "events.unlisten", args: { event: "deep-link", eventId: 41 } });
  ipc.__dispatch(listen.args.handler, { event: "deep-link", id: 41, payload: "late" });
  assert.deepEqual(seen, ["veltrium://a"]);
});

test("a channel receives the host's messages for its id until it is closed", () => {
  const page = makePage(() => ({ ok: true, value: null }));
  const ipc = page.window.__VELTRIUM_IPC__;
  const seen = [];
  const devices = ipc.channel((message) => seen.push(message));
  const other = ipc.channel(() => seen.push("other"));
  assert.notEqual(devices.id, other.id);
  ipc.__dispatch(devices.id, [{ address: "AA", name: "box-1" }]);
  devices.close();
  ipc.__dispatch(devices.id, []);
  assert.deepEqual(seen, [[{ address: "AA", name: "box-1" }]]);
});

test("clicks are handed to the opener only under every condition", () => {
  const page = makePage(() => ({ ok: true, value: null }));
  const onClick = page.listeners.find((l) => l.type === "click").fn;
  class Element {
    constructor(href, target) {
      Object.assign(this, { href, target });
    }
    closest() {
      return this;
    }
  }
  page.context.Element = Element;
  const base = { defaultPrevented: false, button: 0, metaKey: false, altKey: false, ctrlKey: false, shiftKey: false };
  const cases = [
    [{ href: "https://example.com/", target: "_blank" }, {}, true],
    [{ href: "mailto:a@b.c", target: "" }, { ctrlKey: true }, true],
    [{ href: "tel:+3906", target: "" }, { shiftKey: true }, true],
    [{ href: "http://example.com/", target: "_blank" }, {}, true],
    [{ href: "https://example.com/", target: "_blank" }, { altKey: true }, false],
    [{ href: "https://example.com/", target: "_blank" }, { metaKey: true }, false],
    [{ href: "https://example.com/", target: "_blank" }, { button: 1 }, false],
    [{ href: "https://example.com/", target: "_blank" }, { defaultPrevented: true }, false],
    [{ href: "https://example.com/", target: "" }, {}, false],
    [{ href: "app://localhost/settings", target: "_blank" }, {}, false],
    [{ href: "ftp://example.com/", target: "_blank" }, {}, false],
    [{ href: "", target: "_blank" }, {}, false],
  ];
  for (const [anchor, keys, taken] of cases) {
    const before = page.posted.length;
    let prevented = false;
    onClick({ ...base, ...keys, target: new Element(anchor.href, anchor.target), preventDefault: () => (prevented = true) });
    assert.equal(prevented, taken, JSON.stringify([anchor, keys]));
    assert.equal(page.posted.length - before, taken ? 1 : 0);
    if (taken) assert.deepEqual(page.posted.at(-1).args, { url: new URL(anchor.href).href });
  }
});
