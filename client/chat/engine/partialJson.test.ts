// @vitest-environment node
import { parsePartialJson as referenceParsePartialJson } from "@ai-sdk/ui-utils";
import fc from "fast-check";
import { assertProperty } from "../../core/testing/property";
import { describe, expect, it } from "vitest";
import { parsePartialJson } from "./partialJson";
import { PartialJsonReader } from "./partialJsonReader";

const reference = (text: string) => referenceParsePartialJson(text).value;

/** JSON texts with random layout, keys and escapes: the shapes tool arguments take. */
const jsonText = fc
  .tuple(
    fc.jsonValue({ maxDepth: 3 }),
    fc.constantFrom("", " ", "\n  "),
  )
  .map(([value, space]) => {
    const text = JSON.stringify(value, null, space.length > 1 ? 2 : 0) ?? "null";
    return space === " " ? text.replace(/([,:[{])/g, "$1 ") : text;
  });

/** Splits a text into 1..n consecutive pieces. */
const splitText = (text: string) =>
  fc
    .uniqueArray(fc.integer({ min: 1, max: Math.max(1, text.length - 1) }), { maxLength: 12 })
    .map((cuts) => {
      const points = [0, ...cuts.filter((cut) => cut < text.length).sort((a, b) => a - b), text.length];
      return points.slice(1).map((end, i) => text.slice(points[i], end));
    });

describe("parsePartialJson", () => {
  it.each([
    ['{"expression": "2 + ', { expression: "2 + " }],
    ['{"a": 1, "b', { a: 1 }],
    ['{"a": 1,', { a: 1 }],
    ['{"a":', {}],
    ['{"a": -', {}],
    ['{"a": 12.', { a: 12 }],
    ['{"a": 1e', { a: 1 }],
    ['{"a": "x\\', { a: "x" }],
    ['{"a": [1, {"b": tr', { a: [1, { b: true }] }],
    ['{"a": fa', { a: false }],
    ['{"a": n', { a: null }],
    ['[1, 2', [1, 2]],
    ['"open', "open"],
    ["", undefined],
    ['{"a": 1} trailing', { a: 1 }],
    ['{"a" 1', {}],
    ['{"a": "\\u00', undefined],
  ])("repairs %j", (text, expected) => {
    expect(parsePartialJson(text)).toEqual(expected);
    expect(reference(text)).toEqual(expected);
  });

  it("refuses prototype keys instead of polluting", () => {
    for (const text of ['{"__proto__": {"polluted": 1}}', '{"a": {"constructor": {"prototype": {"x": 1}}', '{"\\u005f_proto__": 1}']) {
      expect(parsePartialJson(text)).toBeUndefined();
    }
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });

  it("matches the reference repair on every prefix of generated JSON", () => {
    assertProperty(
      fc.property(jsonText, (text) => {
        for (let end = 0; end <= text.length; end++) {
          const prefix = text.slice(0, end);
          expect(parsePartialJson(prefix)).toEqual(reference(prefix));
        }
      }),
      { numRuns: 150 },
    );
  });

  it("matches the reference repair on arbitrary JSON-like noise", () => {
    const noise = fc.string({ unit: fc.constantFrom(..."{}[]:,\"\\ -+.eE019tfnrulsa_u".split("")), maxLength: 24 });
    assertProperty(fc.property(noise, (text) => {
        expect(parsePartialJson(text)).toEqual(reference(text));
      }), { numRuns: 3000 });
  });
});

describe("PartialJsonReader", () => {
  it("gives the repaired value after each piece, however the text is split", () => {
    assertProperty(
      fc.property(jsonText.chain((text) => splitText(text)), (pieces) => {
        const reader = new PartialJsonReader();
        let text = "";
        for (const piece of pieces) {
          text += piece;
          expect(reader.append(piece)).toEqual(reference(text));
        }
      }),
      { numRuns: 300 },
    );
  });

  it("follows the repair once the text stops being valid JSON", () => {
    const noise = fc.array(fc.string({ unit: fc.constantFrom(..."{}[]:,\"\\ -+.eE01tfnrul_".split("")), maxLength: 6 }), { maxLength: 6 });
    assertProperty(
      fc.property(noise, (pieces) => {
        const reader = new PartialJsonReader();
        let text = "";
        for (const piece of pieces) {
          text += piece;
          expect(reader.append(piece)).toEqual(reference(text));
        }
      }),
      { numRuns: 3000 },
    );
  });

  it("shares closed values between results and never changes a value it gave out", () => {
    const reader = new PartialJsonReader();
    const first = reader.append('{"done": {"x": [1, 2]}, "text": "ab') as { done: unknown; text: string };
    const frozen = JSON.stringify(first);
    const second = reader.append('cd", "more": [3') as { done: unknown; text: string };
    expect(second).toEqual({ done: { x: [1, 2] }, text: "abcd", more: [3] });
    expect(second.done).toBe(first.done);
    expect(JSON.stringify(first)).toBe(frozen);
  });
});

const isJsonValue = (value: unknown): boolean => {
  if (value === null || typeof value === "string" || typeof value === "boolean") return true;
  if (typeof value === "number") return Number.isFinite(value);
  if (Array.isArray(value)) return value.every(isJsonValue);
  return typeof value === "object" && Object.getPrototypeOf(value) === Object.prototype && Object.values(value).every(isJsonValue);
};

describe("partial JSON on arbitrary text", () => {
  const pollutionFree = (value: unknown): boolean => !/"(__proto__|constructor)"/.test(JSON.stringify(value) ?? "");
  const anyText = fc.oneof(fc.string({ unit: "binary" }), fc.string({ unit: fc.constantFrom(..."{}[]:,\"\\ -+.eE019tfnrulsa_\u0000\u2028\ud800".split("")), maxLength: 40 }));

  it("never throws, and yields nothing or a JSON value", () => {
    assertProperty(
      fc.property(anyText, (text) => {
        const value = parsePartialJson(text);
        expect(value === undefined || isJsonValue(value)).toBe(true);
      }),
      { numRuns: 2000 },
    );
  });

  it("gives a whole JSON text its own value, and so does the reader fed piece by piece", () => {
    const whole = fc.jsonValue({ maxDepth: 4 }).filter(pollutionFree).map((value) => JSON.stringify(value));
    assertProperty(
      fc.property(whole.chain((text) => splitText(text).map((pieces) => [text, pieces] as const)), ([text, pieces]) => {
        const value: unknown = JSON.parse(text);
        expect(parsePartialJson(text)).toEqual(value);
        const reader = new PartialJsonReader();
        let last: unknown;
        for (const piece of pieces) last = reader.append(piece);
        expect(last).toEqual(value);
      }),
      { numRuns: 500 },
    );
  });

  it("reads arbitrary text split anywhere as the repair of the whole text so far", () => {
    assertProperty(
      fc.property(anyText.chain((text) => splitText(text)), (pieces) => {
        const reader = new PartialJsonReader();
        let text = "";
        for (const piece of pieces) {
          text += piece;
          expect(reader.append(piece)).toEqual(parsePartialJson(text));
        }
      }),
      { numRuns: 1000 },
    );
  });
});
