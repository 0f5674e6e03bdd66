// The value envelope carried by every procedure input and result: `json` holds the value with
// non-JSON values replaced by substitutes, `meta.values` says where the substitutes are and
// `meta.referentialEqualities` where one object occurs more than once.
import {
  EnvelopeError,
  escapeKey,
  getAt,
  isForbiddenKey,
  isPlainObject,
  parsePath,
  setAt,
  stringifyPath,
} from "./envelopePaths";

export { EnvelopeError } from "./envelopePaths";

export type Envelope = { json: unknown; meta?: Record<string, unknown> };

type TypeName = string | [string, string];
type Annotation = [TypeName] | [TypeName, AnnotationRecord];
type AnnotationRecord = Record<string, Annotation>;
type AnnotationTree = Annotation | AnnotationRecord;

class PathNode {
  constructor(
    readonly parent: PathNode | null,
    readonly key: string | null,
  ) {}
}

/** First visit of a non-primitive value; also the path node of its members. */
class Seen extends PathNode {
  done = false;
  value: unknown = undefined;
  annotations: AnnotationTree | undefined = undefined;
  more: PathNode[] | undefined = undefined;
}

// NaN and big integers count as objects for the identity bookkeeping, as in the reference coder.
function isPrimitive(value: unknown): boolean {
  switch (typeof value) {
    case "boolean":
    case "string":
    case "undefined":
    case "symbol":
      return true;
    case "number":
      return !Number.isNaN(value);
    case "object":
      return value === null;
    default:
      return false;
  }
}

const isDeep = (value: unknown): boolean =>
  isPlainObject(value) || Array.isArray(value) || value instanceof Map || value instanceof Set || value instanceof Error;

const isTypedArray = (value: object): value is ArrayBufferView & ArrayLike<number | bigint> =>
  ArrayBuffer.isView(value) && !(value instanceof DataView);

function typedArrayMember(n: number | bigint): unknown {
  if (typeof n === "bigint") return n.toString();
  if (Number.isNaN(n)) return "NaN";
  if (n === Infinity) return "Infinity";
  if (n === -Infinity) return "-Infinity";
  if (n === 0 && 1 / n === -Infinity) return "-0";
  return n;
}

type Substitute = { value: unknown; type: TypeName };

function substitute(value: unknown): Substitute | undefined {
  switch (typeof value) {
    case "undefined":
      return { value: null, type: "undefined" };
    case "bigint":
      return { value: value.toString(), type: "bigint" };
    case "number":
      if (Number.isNaN(value)) return { value: "NaN", type: "number" };
      if (value === Infinity) return { value: "Infinity", type: "number" };
      if (value === -Infinity) return { value: "-Infinity", type: "number" };
      if (value === 0 && 1 / value === -Infinity) return { value: "-0", type: "number" };
      return undefined;
    case "object":
      if (value === null) return undefined;
      if (isTypedArray(value)) {
        return { value: Array.from(value, typedArrayMember), type: ["typed-array", value.constructor.name] };
      }
      if (value instanceof Date) {
        return Number.isNaN(value.getTime()) ? undefined : { value: value.toISOString(), type: "Date" };
      }
      if (value instanceof Error) {
        const plain: Record<string, unknown> = { name: value.name, message: value.message };
        if ("cause" in value) plain.cause = value.cause;
        return { value: plain, type: "Error" };
      }
      if (value instanceof RegExp) return { value: String(value), type: "regexp" };
      if (value instanceof Set) return { value: [...value], type: "set" };
      if (value instanceof Map) return { value: [...value], type: "map" };
      if (value instanceof URL) return { value: value.href, type: "URL" };
      return undefined;
    default:
      return undefined;
  }
}

class Encoder {
  readonly seen = new Map<unknown, Seen>();
  /** Annotations of the value last walked. */
  annotations: AnnotationTree | undefined;

  walk(value: unknown, parent: PathNode | null, key: string | null): unknown {
    const primitive = isPrimitive(value);
    let seen: Seen | undefined;
    if (!primitive) {
      seen = this.seen.get(value);
      if (seen) {
        (seen.more ??= []).push(new PathNode(parent, key));
        if (seen.done) {
          this.annotations = seen.annotations;
          return seen.value;
        }
        // Still being walked: the value contains itself.
        this.annotations = undefined;
        return null;
      }
      seen = new Seen(parent, key);
      this.seen.set(value, seen);
    }
    if (!isDeep(value)) {
      const sub = substitute(value);
      return sub ? this.finish(seen, sub.value, [sub.type]) : this.finish(seen, value, undefined);
    }
    const plain = isPlainObject(value) || Array.isArray(value);
    const sub = plain ? undefined : substitute(value);
    const source = (sub ? sub.value : value) as Record<string, unknown>;
    const out: Record<string, unknown> = Array.isArray(source) ? ([] as unknown as Record<string, unknown>) : {};
    let inner: AnnotationRecord | undefined;
    for (const member of Object.keys(source)) {
      if (isForbiddenKey(member)) {
        throw new EnvelopeError(`Detected property ${member}. This is a prototype pollution risk, please remove it from your object.`);
      }
      out[member] = this.walk(source[member], seen!, member);
      const childAnnotations = this.annotations;
      if (childAnnotations !== undefined) {
        inner ??= {};
        const escaped = escapeKey(member);
        if (Array.isArray(childAnnotations)) {
          inner[escaped] = childAnnotations;
        } else {
          for (const path of Object.keys(childAnnotations)) inner[escaped + "." + path] = childAnnotations[path];
        }
      }
    }
    let annotations: AnnotationTree | undefined;
    if (sub) annotations = inner ? [sub.type, inner] : [sub.type];
    else annotations = inner;
    return this.finish(seen, out, annotations);
  }

  private finish(seen: Seen | undefined, value: unknown, annotations: AnnotationTree | undefined): unknown {
    if (seen) {
      seen.done = true;
      seen.value = value;
      seen.annotations = annotations;
    }
    this.annotations = annotations;
    return value;
  }

  referentialEqualities(): unknown {
    const result: Record<string, string[]> = {};
    let any = false;
    let rootPaths: string[] | undefined;
    for (const seen of this.seen.values()) {
      if (!seen.more) continue;
      const paths = [toPath(seen), ...seen.more.map(toPath)].sort((a, b) => a.length - b.length);
      const [representative, ...others] = paths;
      if (representative.length === 0) {
        rootPaths = others.map(stringifyPath);
      } else {
        result[stringifyPath(representative)] = others.map(stringifyPath);
        any = true;
      }
    }
    if (rootPaths) return any ? [rootPaths, result] : [rootPaths];
    return any ? result : undefined;
  }
}

function toPath(node: PathNode | null): string[] {
  const path: string[] = [];
  for (; node; node = node.parent) if (node.key !== null) path.push(node.key);
  return path.reverse();
}

export function encode(value: unknown): Envelope {
  const encoder = new Encoder();
  const json = encoder.walk(value, null, null);
  const envelope: Envelope = { json };
  const values = encoder.annotations;
  const equalities = encoder.referentialEqualities();
  if (values !== undefined || equalities !== undefined) {
    const meta: Record<string, unknown> = {};
    if (values !== undefined) meta.values = values;
    if (equalities !== undefined) meta.referentialEqualities = equalities;
    envelope.meta = meta;
  }
  return envelope;
}

const typedArrays = new Map<string, new (values: unknown[]) => unknown>(
  [
    Int8Array,
    Uint8Array,
    Int16Array,
    Uint16Array,
    Int32Array,
    Uint32Array,
    Float32Array,
    Float64Array,
    Uint8ClampedArray,
    BigInt64Array,
    BigUint64Array,
  ].map((ctor) => [ctor.name, ctor as unknown as new (values: unknown[]) => unknown]),
);

function typedArrayValue(n: unknown): unknown {
  switch (n) {
    case "NaN":
      return NaN;
    case "Infinity":
      return Infinity;
    case "-Infinity":
      return -Infinity;
    case "-0":
      return -0;
    default:
      return n;
  }
}

function asArray(json: unknown, type: string): unknown[] {
  if (!Array.isArray(json)) throw new EnvelopeError(`a ${type} must be carried as an array`);
  return json;
}

function asText(json: unknown, type: string): string {
  if (typeof json !== "string") throw new EnvelopeError(`a ${type} must be carried as a text`);
  return json;
}

function restore(json: unknown, type: unknown): unknown {
  if (Array.isArray(type)) {
    const ctor = type[0] === "typed-array" ? typedArrays.get(type[1]) : undefined;
    if (!ctor) throw new EnvelopeError(`Unknown transformation: ${String(type)}`);
    const bigints = type[1].startsWith("Big");
    return new ctor(asArray(json, "typed array").map((n) => (bigints ? BigInt(n as string) : typedArrayValue(n))));
  }
  switch (type) {
    case "undefined":
      return undefined;
    case "bigint":
      return BigInt(asText(json, "big integer"));
    case "Date":
      return new Date(asText(json, "date"));
    case "number":
      return Number(json);
    case "regexp": {
      const text = asText(json, "regular expression");
      const slash = text.lastIndexOf("/");
      return new RegExp(text.slice(1, slash), text.slice(slash + 1));
    }
    case "set":
      return new Set(asArray(json, "set"));
    case "map":
      return new Map(asArray(json, "map").map((entry) => asArray(entry, "map entry") as [unknown, unknown]));
    case "URL":
      return new URL(asText(json, "URL"));
    case "Error": {
      if (!isPlainObject(json)) throw new EnvelopeError("an error must be carried as an object");
      const error = "cause" in json ? new Error(String(json.message), { cause: json.cause }) : new Error(String(json.message));
      error.name = String(json.name);
      if (typeof json.stack === "string") error.stack = json.stack;
      return error;
    }
    default:
      throw new EnvelopeError(`Unknown transformation: ${String(type)}`);
  }
}

/** Copies arrays and plain objects so decoding never changes its input; drops "__proto__" members. */
function copyJson(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(copyJson);
  if (!isPlainObject(value)) return value;
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(value)) {
    if (key !== "__proto__") out[key] = copyJson(value[key]);
  }
  return out;
}

function applyValues(root: unknown, base: readonly string[], tree: unknown): unknown {
  if (Array.isArray(tree)) {
    const [type, children] = tree;
    if (children !== undefined) root = applyRecord(root, base, children);
    return setAt(root, base, (v) => restore(v, type));
  }
  return applyRecord(root, base, tree);
}

function applyRecord(root: unknown, base: readonly string[], record: unknown): unknown {
  if (!isPlainObject(record)) throw new EnvelopeError("annotations must be a list or an object");
  for (const key of Object.keys(record)) {
    root = applyValues(root, [...base, ...parsePath(key)], record[key]);
  }
  return root;
}

function applyEqualities(root: unknown, equalities: unknown): unknown {
  let record = equalities;
  if (Array.isArray(equalities)) {
    const [rootPaths, rest] = equalities;
    for (const path of asArray(rootPaths, "list of paths")) {
      const whole = root;
      root = setAt(root, parsePath(asText(path, "path")), () => whole);
    }
    if (rest === undefined) return root;
    record = rest;
  }
  if (!isPlainObject(record)) throw new EnvelopeError("referential equalities must be a list or an object");
  for (const key of Object.keys(record)) {
    const shared = getAt(root, parsePath(key));
    for (const path of asArray(record[key], "list of paths")) {
      root = setAt(root, parsePath(asText(path, "path")), () => shared);
    }
  }
  return root;
}

export function decode(envelope: Envelope): unknown {
  if (!isPlainObject(envelope) || !("json" in envelope)) throw new EnvelopeError("not an envelope");
  const meta = envelope.meta;
  let value = copyJson(envelope.json);
  if (meta === undefined || meta === null) return value;
  if (!isPlainObject(meta)) throw new EnvelopeError("envelope meta must be an object");
  try {
    if (meta.values !== undefined && meta.values !== null) value = applyValues(value, [], meta.values);
    if (meta.referentialEqualities !== undefined && meta.referentialEqualities !== null) {
      value = applyEqualities(value, meta.referentialEqualities);
    }
  } catch (error) {
    if (error instanceof EnvelopeError) throw error;
    throw new EnvelopeError(`envelope does not decode: ${error instanceof Error ? error.message : String(error)}`);
  }
  return value;
}
