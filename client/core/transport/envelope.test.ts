import { describe, expect, it } from "vitest";
import fc from "fast-check";
import { assertProperty } from "../testing/property";
import superjson from "superjson";
import { decode, encode, EnvelopeError, type Envelope } from "./envelope";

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

  it("keeps apart set members and map keys that stand in for a value containing itself", () => {
    const set = decode({ json: [null, null], meta: { values: ["set"], referentialEqualities: [["1"]] } }) as Set<unknown>;
    expect([...set]).toEqual([null, set]);
    const map = decode({
      json: { m: [[null, 1], [null, 2]] },
      meta: { values: { m: ["map"] }, referentialEqualities: [["m.0.0"], { m: ["m.1.0"] }] },
    }) as { m: Map<unknown, number> };
    expect([...map.m]).toEqual([
      [map, 1],
      [map.m, 2],
    ]);
  });

  it("finds every annotated member when neighbouring paths share all but their last key, or differ in escapes", () => {
    const d = (n: number) => new Date(Date.UTC(2020, 0, n));
    const value = [
      { "a.b": d(1), a: { b: d(2), c: d(3) }, x: { a: { b: d(4) } } },
      { a: { b: d(5) }, "a.b": undefined, list: [{ at: d(6) }, { at: d(7), tags: new Set([d(8)]) }] },
    ];
    expect(decode(overWire(encode(value)))).toStrictEqual(value);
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
    ["two annotations for one value", { json: [["x", 1]], meta: { values: { "0": ["map", { "0.1": ["bigint"] }], "0.0.1": ["Date"] } } }],
    ["shared value at a missing index", { json: [{}], meta: { referentialEqualities: { "0": ["4"] } } }],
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

function containsInvalidDate(value: unknown, seen = new Set<unknown>()): boolean {
  if (value instanceof Date) return Number.isNaN(value.getTime());
  if (typeof value !== "object" || value === null || seen.has(value)) return false;
  seen.add(value);
  const members = value instanceof Map ? [...value].flat() : value instanceof Set ? [...value] : Object.values(value);
  return members.some((member) => containsInvalidDate(member, seen));
}

/**
 * Values with identities: containers (objects, arrays, sets, maps) whose members point at other
 * containers of the same value, itself and its ancestors included, next to plain leaves. Null
 * leaves sit beside the null placeholders that stand for a value containing itself.
 */
const graphs = (() => {
  const leaf = fc.oneof(
    fc.constant(null),
    fc.constant(undefined),
    fc.integer({ min: -3, max: 3 }),
    fc.string({ maxLength: 2 }),
    fc.date({ noInvalidDate: true }),
    fc.bigInt({ min: -5n, max: 5n }),
  );
  const ref = fc.oneof(fc.nat(5).map((node) => ({ node })), leaf.map((value) => ({ value })));
  const spec = fc.record({
    kind: fc.constantFrom("object", "array", "set", "map"),
    members: fc.array(fc.tuple(ref, ref), { maxLength: 3 }),
  });
  return fc.array(spec, { minLength: 1, maxLength: 6 }).map((specs) => {
    const nodes = specs.map(({ kind }) => ({ object: {}, array: [], set: new Set(), map: new Map() })[kind]);
    const resolve = (r: { node: number } | { value: unknown }) => ("node" in r ? nodes[r.node % nodes.length] : r.value);
    specs.forEach(({ members }, i) => {
      const node = nodes[i];
      members.forEach(([a, b], j) => {
        if (node instanceof Set) node.add(resolve(a)).add(resolve(b));
        else if (node instanceof Map) node.set(resolve(a), resolve(b));
        else if (Array.isArray(node)) node.push(resolve(b));
        else (node as Record<string, unknown>)[`k${j}`] = resolve(b);
      });
    });
    return nodes[0];
  });
})();

/** Fails unless `actual` has the shape, members and identities of `expected`, in the same order. */
function expectSameGraph(expected: unknown, actual: unknown, pairs = new Map<unknown, unknown>(), used = new Set<unknown>()): void {
  if (typeof expected !== "object" || expected === null) {
    expect(actual).toStrictEqual(expected);
    return;
  }
  if (pairs.has(expected)) {
    expect(actual).toBe(pairs.get(expected));
    return;
  }
  expect(used.has(actual)).toBe(false);
  pairs.set(expected, actual);
  used.add(actual);
  expect(Object.getPrototypeOf(actual)).toBe(Object.getPrototypeOf(expected));
  if (expected instanceof Date) {
    expect((actual as Date).getTime()).toBe(expected.getTime());
    return;
  }
  const members = (v: object) =>
    v instanceof Map ? [...v].flat() : v instanceof Set ? [...v] : Array.isArray(v) ? [...v] : Object.entries(v).flat();
  const want = members(expected);
  const got = members(actual as object);
  expect(got.length).toBe(want.length);
  want.forEach((member, i) => expectSameGraph(member, got[i], pairs, used));
}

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
    assertProperty(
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
    assertProperty(
      fc.property(fc.anything(roundTrippable), (value) => {
        // An invalid date has no substitute and travels as null, as with the reference library.
        fc.pre(!containsInvalidDate(value));
        const wire = overWire(encode(value));
        expect(decode(wire)).toStrictEqual(value);
        expect(decode(overWire(superjson.serialize(value) as Envelope))).toStrictEqual(value);
      }),
      { numRuns: 300 },
    );
  });

  it("round-trips shared and self-containing values inside sets and maps, as both libraries write them", () => {
    assertProperty(
      fc.property(graphs, (value) => {
        const ours = encode(value);
        const theirs = reference(value);
        expect(JSON.stringify(ours)).toBe(JSON.stringify(theirs));
        expectSameGraph(value, decode(overWire(ours)));
        expectSameGraph(value, decode(overWire(superjson.serialize(value) as Envelope)));
      }),
      { numRuns: 500 },
    );
  });
});

/** Every path into a JSON value, as the envelope writes it. */
function pathsOf(value: unknown, prefix: string[] = []): string[][] {
  if (typeof value !== "object" || value === null) return [prefix];
  const keys = Array.isArray(value) ? value.map((_, i) => String(i)) : Object.keys(value);
  return [prefix, ...keys.flatMap((key) => pathsOf((value as Record<string, unknown>)[key], [...prefix, key]))];
}

/** Envelope texts from the wire: annotations and equalities on paths that exist or nearly exist, and noise. */
const envelopeText = (() => {
  const typeName = fc.oneof(
    fc.constantFrom("undefined", "bigint", "Date", "number", "regexp", "set", "map", "URL", "Error", "class", "symbol", "custom"),
    fc.tuple(fc.constantFrom("typed-array", "class", "custom"), fc.constantFrom("Uint8Array", "BigInt64Array", "Float32Array", "constructor", "toString")),
    fc.jsonValue({ maxDepth: 1 }),
  );
  const json = fc.oneof(
    fc.jsonValue({ maxDepth: 3 }),
    fc.constantFrom("NaN", "-0", "12", "1.5", "/a(b/g", "/x/gq", "2020-01-01", "http://h/", "not a url", [1, "2"], [["k", "v"]], { name: "E", message: "m", cause: 1 }),
  );
  const withMeta = json.chain((value) => {
    const paths = pathsOf(value).map((path) => path.map((key) => key.replace(/\\/g, "\\\\").replace(/\./g, "\\.")).join("."));
    const path = fc.oneof(fc.constantFrom(...paths), fc.constantFrom("__proto__.x", "constructor.prototype", "a\\b", "0.0.1", "9"), fc.string({ maxLength: 4 }));
    const annotation: fc.Arbitrary<unknown> = fc.letrec<{ node: unknown }>((tie) => ({
      node: fc.oneof({ depthSize: "small" }, fc.tuple(typeName), fc.tuple(typeName, fc.dictionary(path, tie("node"), { maxKeys: 2 }))),
    })).node;
    const values = fc.oneof(annotation, fc.dictionary(path, annotation, { maxKeys: 3 }), fc.jsonValue({ maxDepth: 1 }));
    const equalities = fc.oneof(
      fc.dictionary(path, fc.array(path, { maxLength: 2 }), { maxKeys: 2 }),
      fc.tuple(fc.array(path, { maxLength: 2 }), fc.dictionary(path, fc.array(path, { maxLength: 2 }), { maxKeys: 2 })),
      fc.jsonValue({ maxDepth: 1 }),
    );
    return fc.record({ json: fc.constant(value), meta: fc.record({ values, referentialEqualities: equalities }, { requiredKeys: [] }) }, { requiredKeys: ["json"] });
  });
  return fc.oneof({ arbitrary: withMeta.map((envelope) => JSON.stringify(envelope)), weight: 8 }, { arbitrary: fc.json(), weight: 1 }, { arbitrary: fc.string(), weight: 1 });
})();

describe("decode on arbitrary input", () => {
  it("decodes any text from the wire or fails with an envelope error, and touches no prototype", () => {
    assertProperty(
      fc.property(envelopeText, (text) => {
        let envelope: unknown;
        try {
          envelope = JSON.parse(text);
        } catch {
          return;
        }
        try {
          decode(envelope as Envelope);
        } catch (error) {
          expect(error).toBeInstanceOf(EnvelopeError);
        }
        expect(Object.keys(Object.prototype)).toEqual([]);
        expect(Object.keys(Array.prototype)).toEqual([]);
      }),
      { numRuns: 2000 },
    );
  });
});
