import { describe, expect, it } from "vitest";
import fc from "fast-check";
import superjson from "superjson";
import { decode, encode, type Envelope } from "./envelope";

/** The reference library's output without its version member. */
function reference(value: unknown): Envelope {
  const out = superjson.serialize(value) as Envelope;
  if (out.meta) {
    const rest = { ...out.meta };
    delete rest.v;
    if (Object.keys(rest).length === 0) delete out.meta;
    else out.meta = rest;
  }
  return out;
}

const overWire = (envelope: Envelope): Envelope => JSON.parse(JSON.stringify(envelope));

describe("encode", () => {
  const date = new Date("2024-05-01T10:20:30.400Z");
  it.each<[string, unknown, Envelope]>([
    ["absent value", undefined, { json: null, meta: { values: ["undefined"] } }],
    ["text", "abc", { json: "abc" }],
    ["date", date, { json: "2024-05-01T10:20:30.400Z", meta: { values: ["Date"] } }],
    ["big integer", 12345678901234567890n, { json: "12345678901234567890", meta: { values: ["bigint"] } }],
    ["NaN", NaN, { json: "NaN", meta: { values: ["number"] } }],
    ["infinities", [Infinity, -Infinity], { json: ["Infinity", "-Infinity"], meta: { values: { 0: ["number"], 1: ["number"] } } }],
    ["negative zero", -0, { json: "-0", meta: { values: ["number"] } }],
    ["error", new TypeError("boom"), { json: { name: "TypeError", message: "boom" }, meta: { values: ["Error"] } }],
    ["regular expression", /a.b/gi, { json: "/a.b/gi", meta: { values: ["regexp"] } }],
    ["set", new Set([1, date]), { json: [1, date.toISOString()], meta: { values: ["set", { 1: ["Date"] }] } }],
    ["map", new Map([["k", date]]), { json: [["k", date.toISOString()]], meta: { values: ["map", { "0.1": ["Date"] }] } }],
    ["URL", new URL("http://box.local/x"), { json: "http://box.local/x", meta: { values: ["URL"] } }],
    ["typed array", new Uint8Array([1, 2]), { json: [1, 2], meta: { values: [["typed-array", "Uint8Array"]] } }],
    ["absent member", { a: undefined, b: 1 }, { json: { a: null, b: 1 }, meta: { values: { a: ["undefined"] } } }],
    [
      "records with dates in a list",
      [{ createdAt: date }, { createdAt: date, n: 1 }],
      {
        json: [{ createdAt: date.toISOString() }, { createdAt: date.toISOString(), n: 1 }],
        meta: { values: { "0.createdAt": ["Date"], "1.createdAt": ["Date"] }, referentialEqualities: { "0.createdAt": ["1.createdAt"] } },
      },
    ],
    ["dotted key", { "a.b": { c: undefined } }, { json: { "a.b": { c: null } }, meta: { values: { "a\\.b.c": ["undefined"] } } }],
  ])("%s", (_name, value, expected) => {
    expect(overWire(encode(value))).toStrictEqual(expected);
    expect(JSON.stringify(encode(value))).toBe(JSON.stringify(reference(value)));
  });

  it("repeats a shared object in full and records where it recurs", () => {
    const shared = { id: "x", at: new Date(0) };
    const envelope = encode({ a: shared, b: [shared] });
    expect(overWire(envelope)).toStrictEqual({
      json: { a: { id: "x", at: "1970-01-01T00:00:00.000Z" }, b: [{ id: "x", at: "1970-01-01T00:00:00.000Z" }] },
      meta: {
        values: { "a.at": ["Date"], "b.0.at": ["Date"] },
        referentialEqualities: { a: ["b.0"] },
      },
    });
    expect(JSON.stringify(envelope)).toBe(JSON.stringify(reference({ a: shared, b: [shared] })));
  });

  it("uses the list form when the top value contains itself", () => {
    const top: Record<string, unknown> = { name: "loop" };
    top.self = top;
    top.inner = { back: top };
    expect(overWire(encode(top))).toStrictEqual({
      json: { name: "loop", self: null, inner: { back: null } },
      meta: { referentialEqualities: [["self", "inner.back"]] },
    });
    const list: unknown[] = [];
    const child = { list };
    list.push(child, child);
    expect(encode(list).meta).toStrictEqual({ referentialEqualities: [["0.list"], { 0: ["1"] }] });
    expect(decode(overWire(encode(list)))).toStrictEqual(list);
  });

  it.each(["__proto__", "constructor", "prototype"])("refuses a member named %s", (key) => {
    const value = JSON.parse(`{"ok":1,"nested":{"${key}":{"x":1}}}`);
    expect(() => encode(value)).toThrow(/prototype pollution/);
  });
});

describe("decode", () => {
  it("turns every substitute back and restores shared objects", () => {
    const shared = { id: 1 };
    const value = {
      when: new Date("2020-01-01T00:00:00.000Z"),
      none: undefined,
      big: 7n,
      nums: [NaN, -0, Infinity],
      set: new Set(["a"]),
      map: new Map<unknown, unknown>([[shared, new Date(5)]]),
      url: new URL("http://x/"),
      bytes: new Float64Array([1.5, NaN]),
      a: shared,
      b: shared,
    };
    const back = decode(overWire(encode(value))) as typeof value;
    expect(back).toStrictEqual(value);
    expect(Object.hasOwn(back, "none")).toBe(true);
    expect(back.a).toBe(back.b);
    expect([...back.map.keys()][0]).toBe(back.a);
  });

  it("rebuilds a value that contains itself", () => {
    const back = decode({ json: { self: null }, meta: { referentialEqualities: [["self"]] } }) as { self: unknown };
    expect(back.self).toBe(back);
  });

  it("applies inner annotations before the outer one", () => {
    const back = decode({ json: [["2020-01-01T00:00:00.000Z", 1]], meta: { values: ["map", { "0.0": ["Date"] }] } });
    expect(back).toStrictEqual(new Map([[new Date("2020-01-01T00:00:00.000Z"), 1]]));
  });

  it("ignores meta members other than values and referentialEqualities", () => {
    expect(decode({ json: "2020-01-01T00:00:00.000Z", meta: { values: ["Date"], v: 1, extra: true } })).toStrictEqual(
      new Date("2020-01-01T00:00:00.000Z"),
    );
  });

  it("does not change its input", () => {
    const input = { json: { a: "1" }, meta: { values: { a: ["bigint"] } } };
    decode(input);
    expect(input.json.a).toBe("1");
  });

  it.each<[string, Envelope]>([
    ["unknown annotation", { json: "x", meta: { values: ["class"] } }],
    ["unknown composite annotation", { json: "x", meta: { values: [["custom", "Thing"]] } }],
    ["unknown typed array", { json: [1], meta: { values: [["typed-array", "constructor"]] } }],
    ["path through __proto__", { json: {}, meta: { values: { "__proto__.polluted": ["undefined"] } } }],
    ["path through constructor", { json: {}, meta: { values: { "constructor.prototype.x": ["Date"] } } }],
    ["equality path through prototype", { json: { a: {} }, meta: { referentialEqualities: { a: ["prototype"] } } }],
    ["path through a text", { json: { a: "x" }, meta: { values: { "a.b": ["Date"] } } }],
    ["array index out of range", { json: [], meta: { values: { "3": ["Date"] } } }],
    ["set carried as a number", { json: 4, meta: { values: ["set"] } }],
    ["big integer that is not a number", { json: "1.5", meta: { values: ["bigint"] } }],
    ["meta that is not an object", { json: 1, meta: "x" as unknown as Record<string, unknown> }],
    ["bad escape in a path", { json: { a: 1 }, meta: { values: { "a\\b": ["Date"] } } }],
  ])("fails on %s without touching any prototype", (_name, envelope) => {
    expect(() => decode(envelope)).toThrow();
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    expect(Object.prototype).not.toHaveProperty("x");
  });

  it("drops a __proto__ member of the carried JSON", () => {
    const back = decode(JSON.parse('{"json":{"__proto__":{"polluted":true},"ok":1}}')) as Record<string, unknown>;
    expect(back).toStrictEqual({ ok: 1 });
    expect(Object.getPrototypeOf(back)).toBe(Object.prototype);
  });
});

describe("against the reference library", () => {
  const wide = {
    withBigInt: true,
    withDate: true,
    withMap: true,
    withSet: true,
    withTypedArray: true,
    withNullPrototype: true,
    withSparseArray: true,
    withBoxedValues: true,
  };
  // Shared and repeated parts, which a plain generator never makes.
  const withSharing = fc
    .tuple(fc.anything(wide), fc.anything(wide), fc.array(fc.nat(3), { maxLength: 4 }))
    .map(([a, b, picks]) => ({ a, b, again: picks.map((p) => [a, b, { a }, [b]][p]), a2: a }));

  it("encodes exactly as it does", () => {
    fc.assert(
      fc.property(fc.oneof(fc.anything(wide), withSharing), (value) => {
        let expected: string;
        try {
          expected = JSON.stringify(reference(value));
        } catch {
          expect(() => encode(value)).toThrow();
          return;
        }
        expect(JSON.stringify(encode(value))).toBe(expected);
      }),
      { numRuns: 400 },
    );
  });

  it("decodes what it encodes, and round-trips our own output", () => {
    // Member names that are refused on purpose are left out here; refusal has its own tests.
    const refused = new Set(["__proto__", "constructor", "prototype"]);
    const roundTrippable = {
      withBigInt: true,
      withDate: true,
      withMap: true,
      withSet: true,
      withTypedArray: true,
      key: fc.string().filter((key) => !refused.has(key)),
    };
    fc.assert(
      fc.property(fc.anything(roundTrippable), (value) => {
        const wire = overWire(encode(value));
        expect(decode(wire)).toStrictEqual(value);
        expect(decode(overWire(superjson.serialize(value) as Envelope))).toStrictEqual(value);
      }),
      { numRuns: 300 },
    );
  });
});
