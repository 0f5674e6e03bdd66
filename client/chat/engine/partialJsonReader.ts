import { parsePartialJson } from "./partialJson";
import { isPollutionKey } from "./secureJson";

type ArrayState = "start" | "afterValue" | "afterComma";
type ObjectState = "start" | "key" | "afterKey" | "beforeValue" | "afterValue" | "afterComma";
interface ArrayFrame {
  kind: "array";
  state: ArrayState;
  items: unknown[];
}
interface ObjectFrame {
  kind: "object";
  state: ObjectState;
  entries: Record<string, unknown>;
  key: string;
  /**
   * The repair stops reading a number at an exponent's "+": until something
   * visible follows it in this object, that entry shows only the digits before.
   */
  cutNumber: { key: string; shown: number } | null;
}
type Frame = ArrayFrame | ObjectFrame;

/** Where a number is in the JSON number grammar. */
type NumberState = "sign" | "zero" | "int" | "dot" | "frac" | "exp" | "expSign" | "expDigits";
type Scalar =
  | { kind: "string"; isKey: boolean; value: string; escape: "" | "\\" | string }
  | { kind: "number"; text: string; state: NumberState }
  | { kind: "literal"; text: string; literal: string };

const ABSENT = Symbol("absent");
const LITERALS: Record<string, string> = { t: "true", f: "false", n: "null" };
const LITERAL_VALUES: Record<string, unknown> = { true: true, false: false, null: null };
const ESCAPES: Record<string, string> = { '"': '"', "\\": "\\", "/": "/", b: "\b", f: "\f", n: "\n", r: "\r", t: "\t" };
const isWhitespace = (c: string) => c === " " || c === "\n" || c === "\r" || c === "\t";
const isDigit = (c: string) => c >= "0" && c <= "9";
const COMPLETE_NUMBER: ReadonlySet<NumberState> = new Set(["zero", "int", "frac", "expDigits"]);

class MalformedJson extends Error {}

/** The number as the repair shows it: up to its last digit before any "+"; NaN when it has none. */
function cutAtPlus(text: string): number {
  const plus = text.indexOf("+");
  const digits = (plus >= 0 ? text.slice(0, plus) : text).replace(/[^0-9]+$/, "");
  return digits === "" || digits === "-" ? Number.NaN : Number(digits);
}

/**
 * Reads a JSON text that arrives in pieces and, after each piece, gives the
 * same value as `parsePartialJson` on the whole text so far. While the text is
 * a valid JSON prefix it is scanned once: each piece costs its own length plus
 * the size of the containers still open. Texts that stop being a valid prefix
 * fall back to repairing the whole text.
 */
export class PartialJsonReader {
  private text = "";
  private fallback = false;
  private readonly frames: Frame[] = [];
  private scalar: Scalar | null = null;
  private root: unknown = ABSENT;

  append(delta: string): unknown {
    this.text += delta;
    if (!this.fallback) {
      try {
        this.consume(delta);
      } catch (error) {
        if (!(error instanceof MalformedJson)) throw error;
        this.fallback = true;
      }
    }
    return this.fallback ? parsePartialJson(this.text) : this.visibleValue();
  }

  private consume(delta: string): void {
    let i = 0;
    while (i < delta.length) {
      const scalar = this.scalar;
      if (scalar?.kind === "string" && scalar.escape === "") {
        i = this.consumeStringRun(scalar, delta, i);
        continue;
      }
      this.consumeChar(delta[i]);
      i++;
    }
  }

  /** Appends plain string characters up to the next quote, backslash or end of piece. */
  private consumeStringRun(scalar: Scalar & { kind: "string" }, delta: string, start: number): number {
    let i = start;
    while (i < delta.length) {
      const code = delta.charCodeAt(i);
      if (code === 0x22 || code === 0x5c) break;
      if (code < 0x20) throw new MalformedJson();
      i++;
    }
    if (i > start) scalar.value += delta.slice(start, i);
    if (i < delta.length) {
      if (delta[i] === "\\") scalar.escape = "\\";
      else this.finishString(scalar);
      i++;
    }
    return i;
  }

  private consumeChar(c: string): void {
    const scalar = this.scalar;
    if (scalar?.kind === "string") return this.consumeEscape(scalar, c);
    if (scalar?.kind === "literal") {
      scalar.text += c;
      if (!scalar.literal.startsWith(scalar.text)) throw new MalformedJson();
      if (scalar.text === scalar.literal) {
        this.scalar = null;
        this.completeValue(LITERAL_VALUES[scalar.literal]);
      }
      return;
    }
    if (scalar?.kind === "number") {
      if (this.continueNumber(scalar, c)) return;
      if (!COMPLETE_NUMBER.has(scalar.state)) throw new MalformedJson();
      this.scalar = null;
      this.completeValue(Number(scalar.text), scalar.text.includes("+") ? cutAtPlus(scalar.text) : undefined);
    }
    this.consumeStructural(c);
  }

  private consumeEscape(scalar: Scalar & { kind: "string" }, c: string): void {
    if (scalar.escape === "\\") {
      if (c === "u") {
        scalar.escape = "\\u";
        return;
      }
      const unescaped = ESCAPES[c];
      if (unescaped === undefined) throw new MalformedJson();
      // A key holding an escaped quote is read differently by the repair; let it decide.
      if (scalar.isKey && c === '"') throw new MalformedJson();
      scalar.value += unescaped;
      scalar.escape = "";
      return;
    }
    if (!/[0-9a-fA-F]/.test(c)) throw new MalformedJson();
    scalar.escape += c;
    if (scalar.escape.length === 6) {
      scalar.value += String.fromCharCode(parseInt(scalar.escape.slice(2), 16));
      scalar.escape = "";
    }
  }

  /** Returns false when `c` ends the number instead of continuing it. */
  private continueNumber(scalar: Scalar & { kind: "number" }, c: string): boolean {
    const digit = isDigit(c);
    let next: NumberState | null = null;
    switch (scalar.state) {
      case "sign":
        next = c === "0" ? "zero" : digit ? "int" : null;
        if (next === null) throw new MalformedJson();
        break;
      case "zero":
      case "int":
        if (digit && scalar.state === "int") next = "int";
        else if (digit) throw new MalformedJson();
        else if (c === ".") next = "dot";
        else if (c === "e" || c === "E") next = "exp";
        break;
      case "dot":
      case "frac":
        if (digit) next = "frac";
        else if (scalar.state === "dot") throw new MalformedJson();
        else if (c === "e" || c === "E") next = "exp";
        break;
      case "exp":
        next = digit ? "expDigits" : c === "+" || c === "-" ? "expSign" : null;
        if (next === null) throw new MalformedJson();
        break;
      case "expSign":
      case "expDigits":
        if (digit) next = "expDigits";
        else if (scalar.state === "expSign") throw new MalformedJson();
        break;
    }
    if (next === null) return false;
    scalar.state = next;
    scalar.text += c;
    return true;
  }

  private consumeStructural(c: string): void {
    if (isWhitespace(c)) return;
    const frame = this.frames[this.frames.length - 1];
    if (frame === undefined) {
      if (this.root !== ABSENT) throw new MalformedJson();
      return this.startValue(c);
    }
    if (frame.kind === "array") {
      if (c === "]" && frame.state !== "afterComma") return this.closeFrame();
      if (frame.state === "afterValue") {
        if (c !== ",") throw new MalformedJson();
        frame.state = "afterComma";
        return;
      }
      return this.startValue(c);
    }
    switch (frame.state) {
      case "start":
      case "afterComma":
        if (c === "}" && frame.state === "start") return this.closeFrame();
        if (c !== '"') throw new MalformedJson();
        frame.state = "key";
        this.scalar = { kind: "string", isKey: true, value: "", escape: "" };
        return;
      case "afterKey":
        if (c !== ":") throw new MalformedJson();
        frame.state = "beforeValue";
        return;
      case "beforeValue":
        return this.startValue(c);
      case "afterValue":
        if (c === "}") return this.closeFrame();
        if (c !== ",") throw new MalformedJson();
        frame.state = "afterComma";
        return;
      case "key":
        throw new MalformedJson();
    }
  }

  private startValue(c: string): void {
    if (c === '"') this.scalar = { kind: "string", isKey: false, value: "", escape: "" };
    else if (c === "{") this.frames.push({ kind: "object", state: "start", entries: {}, key: "", cutNumber: null });
    else if (c === "[") this.frames.push({ kind: "array", state: "start", items: [] });
    else if (c === "-" || isDigit(c)) {
      this.scalar = { kind: "number", text: c, state: c === "-" ? "sign" : c === "0" ? "zero" : "int" };
    } else if (LITERALS[c] !== undefined) this.scalar = { kind: "literal", text: c, literal: LITERALS[c] };
    else throw new MalformedJson();
  }

  private finishString(scalar: Scalar & { kind: "string" }): void {
    this.scalar = null;
    if (!scalar.isKey) return this.completeValue(scalar.value);
    const frame = this.frames[this.frames.length - 1] as ObjectFrame;
    if (isPollutionKey(scalar.value)) throw new MalformedJson();
    frame.key = scalar.value;
    frame.state = "afterKey";
  }

  private closeFrame(): void {
    const frame = this.frames.pop() as Frame;
    this.completeValue(frame.kind === "array" ? frame.items : frame.entries);
  }

  private completeValue(value: unknown, cutShown?: number): void {
    const frame = this.frames[this.frames.length - 1];
    if (frame === undefined) this.root = value;
    else if (frame.kind === "array") frame.items.push(value);
    else {
      frame.entries[frame.key] = value;
      frame.cutNumber = cutShown === undefined ? null : { key: frame.key, shown: cutShown };
    }
    if (frame) frame.state = "afterValue";
  }

  /** The value `parsePartialJson` gives for the text so far, built from the open containers. */
  private visibleValue(): unknown {
    if (this.root !== ABSENT) return this.root;
    const top = this.frames[this.frames.length - 1];
    let child = this.scalar ? this.visibleScalar(this.scalar, top) : ABSENT;
    if (child === undefined) return undefined;
    for (let i = this.frames.length - 1; i >= 0; i--) {
      const frame = this.frames[i];
      if (frame.kind === "array") {
        const items = frame.items.slice();
        if (child !== ABSENT && frame.state !== "afterValue") items.push(child);
        child = items;
      } else {
        const entries = { ...frame.entries };
        if (child !== ABSENT && frame.state === "beforeValue") entries[frame.key] = child;
        else if (frame.cutNumber) entries[frame.cutNumber.key] = frame.cutNumber.shown;
        child = entries;
      }
    }
    return child === ABSENT ? undefined : child;
  }

  /** ABSENT when the scalar is dropped by the repair, undefined when it spoils the whole text. */
  private visibleScalar(scalar: Scalar, parent: Frame | undefined): unknown {
    switch (scalar.kind) {
      case "string":
        if (scalar.isKey) return ABSENT;
        return scalar.escape.startsWith("\\u") ? undefined : scalar.value;
      case "literal":
        return LITERAL_VALUES[scalar.literal];
      case "number": {
        if (parent === undefined && COMPLETE_NUMBER.has(scalar.state)) return Number(scalar.text);
        // A lone minus opening an array is kept by the repair and spoils the text.
        if (parent?.kind === "array" && parent.state === "start" && scalar.text === "-") return undefined;
        // Inside an array the repair keeps the digits after an exponent's "+".
        const keepsAll = parent?.kind === "array" && isDigit(scalar.text[scalar.text.length - 1]);
        const shown = keepsAll ? Number(scalar.text) : cutAtPlus(scalar.text);
        if (Number.isNaN(shown)) return parent === undefined ? undefined : ABSENT;
        return shown;
      }
    }
  }
}
