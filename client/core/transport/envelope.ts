// The value envelope carried by every procedure input and result: `json` holds the value with
// non-JSON values replaced by substitutes, `meta.values` says where the substitutes are and
// `meta.referentialEqualities` where one object occurs more than once.
//
// Our own code rather than the superjson package the servers use, for three reasons:
// - exact behaviour: the format is a fixed table of substitutes; anything outside it (custom
//   classes, symbols, unknown annotations, paths through "__proto__", "constructor" or
//   "prototype") is refused, and decoding never changes its input;
// - fidelity: a value that contains itself is written as null where it recurs; the package
//   rebuilds sets and maps before it restores those, so two such members of a set or keys of a
//   map, or one next to a real null, collapse into one and are lost; this decoder keeps them
//   apart until the identities are restored;
// - speed and size: one pass over the value each way, and no class registry in the first load.
// Encoding stays byte-for-byte what the package writes; the tests hold it to that, and
// `make bench` compares the speed on every payload.
import { copyJson, decodeEnvelope } from "./envelopeDecode";
import { EnvelopeError, escapeKey, isForbiddenKey, isPlainObject, stringifyPath } from "./envelopePaths";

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
  annotations: Annotation | PendingRecord | undefined = undefined;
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

/**
 * The annotations of a plain array or object, flattened into one record only when the whole value
 * is done, so each path text is joined once however deep it lies. Keys come out as an object would
 * order them: array indices ascending first, then the others in insertion order.
 */
class PendingRecord {
  /** Pairs: array-index key, annotation. */
  readonly indices: unknown[] = [];
  /** Pairs: key and annotation, or key + "." and a nested record. */
  readonly rest: unknown[] = [];
}

type Annotations = Annotation | PendingRecord;

function isArrayIndex(key: string): boolean {
  const length = key.length;
  if (length === 0 || length > 10) return false;
  for (let i = 0; i < length; i++) {
    const code = key.charCodeAt(i);
    if (code < 48 || code > 57) return false;
  }
  if (key.charCodeAt(0) === 48) return length === 1;
  return length < 10 || Number(key) < 4294967295;
}

function materialize(pending: PendingRecord, prefix: string, out: AnnotationRecord): AnnotationRecord {
  const { indices, rest } = pending;
  for (let i = 0; i < indices.length; i += 2) out[prefix + (indices[i] as string)] = indices[i + 1] as Annotation;
  for (let i = 0; i < rest.length; i += 2) {
    const value = rest[i + 1];
    if (value instanceof PendingRecord) materialize(value, prefix + (rest[i] as string), out);
    else out[prefix + (rest[i] as string)] = value as Annotation;
  }
  return out;
}

class Encoder {
  readonly seen = new Map<unknown, Seen>();
  /** Annotations of the value last walked. */
  annotations: Annotations | undefined;

  walk(value: unknown, parent: PathNode | null, key: string | null): unknown {
    // Text, booleans, null and ordinary numbers: carried as they are, never tracked.
    switch (typeof value) {
      case "string":
      case "boolean":
        this.annotations = undefined;
        return value;
      case "number":
        if (value === value && value !== Infinity && value !== -Infinity && (value !== 0 || 1 / value > 0)) {
          this.annotations = undefined;
          return value;
        }
        break;
      case "undefined":
        this.annotations = ["undefined"];
        return null;
      case "object":
        if (value === null) {
          this.annotations = undefined;
          return null;
        }
    }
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
    let sub: Substitute | undefined;
    let source: Record<string, unknown>;
    if (Array.isArray(value) || isPlainObject(value)) {
      source = value as Record<string, unknown>;
    } else {
      sub = substitute(value);
      if (!(value instanceof Map || value instanceof Set || value instanceof Error)) {
        return sub ? this.finish(seen, sub.value, [sub.type]) : this.finish(seen, value, undefined);
      }
      source = sub!.value as Record<string, unknown>;
    }
    // Arrays and plain objects in which nothing changes are carried as they are; `out` is made
    // at the first member that does change. A copy of an array ends at its last member, so an
    // array with holes is always copied.
    const members = Object.keys(source);
    const array = Array.isArray(source);
    let out: Record<string, unknown> | undefined =
      sub || (array && members.length !== source.length) ? ((array ? [] : {}) as Record<string, unknown>) : undefined;
    let inner: PendingRecord | undefined;
    for (let i = 0; i < members.length; i++) {
      const member = members[i];
      if (isForbiddenKey(member)) {
        throw new EnvelopeError(`Detected property ${member}. This is a prototype pollution risk, please remove it from your object.`);
      }
      const original = source[member];
      const carried = this.walk(original, seen!, member);
      if (out === undefined && carried !== original) {
        out = (array ? [] : {}) as Record<string, unknown>;
        for (let j = 0; j < i; j++) out[members[j]] = source[members[j]];
      }
      if (out !== undefined) out[member] = carried;
      const childAnnotations = this.annotations;
      if (childAnnotations !== undefined) {
        inner ??= new PendingRecord();
        const escaped = escapeKey(member);
        if (childAnnotations instanceof PendingRecord) inner.rest.push(escaped + ".", childAnnotations);
        else if (isArrayIndex(escaped)) inner.indices.push(escaped, childAnnotations);
        else inner.rest.push(escaped, childAnnotations);
      }
    }
    let annotations: Annotations | undefined;
    if (sub) annotations = inner ? [sub.type, materialize(inner, "", {})] : [sub.type];
    else annotations = inner;
    return this.finish(seen, out ?? source, annotations);
  }

  private finish(seen: Seen | undefined, value: unknown, annotations: Annotations | undefined): unknown {
    if (seen) {
      seen.done = true;
      seen.value = value;
      seen.annotations = annotations;
    }
    this.annotations = annotations;
    return value;
  }

  /** The annotations of the whole value, as they go into `meta.values`. */
  values(): AnnotationTree | undefined {
    const annotations = this.annotations;
    return annotations instanceof PendingRecord ? materialize(annotations, "", {}) : annotations;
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
  const values = encoder.values();
  const equalities = encoder.referentialEqualities();
  if (values !== undefined || equalities !== undefined) {
    const meta: Record<string, unknown> = {};
    if (values !== undefined) meta.values = values;
    if (equalities !== undefined) meta.referentialEqualities = equalities;
    envelope.meta = meta;
  }
  return envelope;
}

export function decode(envelope: Envelope): unknown {
  if (!isPlainObject(envelope) || !("json" in envelope)) throw new EnvelopeError("not an envelope");
  const meta = envelope.meta;
  if (meta === undefined || meta === null) return copyJson(envelope.json);
  if (!isPlainObject(meta)) throw new EnvelopeError("envelope meta must be an object");
  try {
    return decodeEnvelope(envelope.json, meta);
  } catch (error) {
    if (error instanceof EnvelopeError) throw error;
    throw new EnvelopeError(`envelope does not decode: ${error instanceof Error ? error.message : String(error)}`);
  }
}
