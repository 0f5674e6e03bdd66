// Decoding: one pass copies the carried JSON and turns substitutes back where the annotations say,
// inner values first; then the shared values are put in place.
//
// A value that contains itself is carried as null where it recurs, and a shared value is carried
// in full at each place, with the cycles fixed in one copy only. So when an envelope has shared
// values, sets and maps stay in their array form until those are in place (built earlier, two
// null members would collapse into one), and shared values are put in place shortest path first,
// so that a longer path already runs through the one instance each shared value ends up as.
import { EnvelopeError, getAt, isForbiddenKey, isPlainObject, parsePath, setAt, toIndex } from "./envelopePaths";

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
export function copyJson(value: unknown): unknown {
  if (typeof value !== "object" || value === null) return value;
  if (Array.isArray(value)) return value.map(copyJson);
  if (!isPlainObject(value)) return value;
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(value)) {
    if (key !== "__proto__") out[key] = copyJson(value[key]);
  }
  return out;
}

/** A place in the carried JSON: what to restore there, and the places below it that need work. */
class Site {
  children: Map<string, Site> | undefined = undefined;
  typed = false;
  type: unknown = undefined;
}

function childSite(site: Site, key: string): Site {
  const children = (site.children ??= new Map());
  let next = children.get(key);
  if (!next) {
    next = new Site();
    children.set(key, next);
  }
  return next;
}

function siteAt(site: Site, path: readonly string[]): Site {
  for (const key of path) site = childSite(site, key);
  return site;
}

/** `siteAt` for a path text, without building the list of keys when no key is escaped. */
function siteAtText(site: Site, text: string): Site {
  if (text.indexOf("\\") !== -1) return siteAt(site, parsePath(text));
  let start = 0;
  for (;;) {
    const dot = text.indexOf(".", start);
    const key = dot === -1 ? (start === 0 ? text : text.slice(start)) : text.slice(start, dot);
    if (isForbiddenKey(key)) throw new EnvelopeError(`${key} is not allowed in a path`);
    site = childSite(site, key);
    if (dot === -1) return site;
    start = dot + 1;
  }
}

function addAnnotations(site: Site, tree: unknown): void {
  if (!Array.isArray(tree)) return addRecord(site, tree);
  const [type, children] = tree;
  if (site.typed) throw new EnvelopeError("two annotations for one value");
  site.typed = true;
  site.type = type;
  if (children !== undefined) addRecord(site, children);
}

// A record's paths come sorted, so neighbours mostly share everything up to their last key
// ("0.messages.7.createdAt", "0.messages.7.seenBy"): the parent found for one serves the next.
function addRecord(site: Site, record: unknown): void {
  if (!isPlainObject(record)) throw new EnvelopeError("annotations must be a list or an object");
  let lastPrefix: string | undefined;
  let lastParent = site;
  for (const key of Object.keys(record)) {
    const tree = record[key];
    if (key.indexOf("\\") !== -1) {
      addAnnotations(siteAt(site, parsePath(key)), tree);
      continue;
    }
    const dot = key.lastIndexOf(".");
    let parent = site;
    if (dot !== -1) {
      const prefix = key.slice(0, dot);
      if (prefix !== lastPrefix) {
        lastParent = siteAtText(site, prefix);
        lastPrefix = prefix;
      }
      parent = lastParent;
    }
    const last = dot === -1 ? key : key.slice(dot + 1);
    if (isForbiddenKey(last)) throw new EnvelopeError(`${last} is not allowed in a path`);
    addAnnotations(childSite(parent, last), tree);
  }
}

/** Sets and maps kept in their array form (a map as its list of entries) until shared values are in place. */
type Deferred = Map<unknown[], "set" | "map">;

function build(json: unknown, site: Site | undefined, deferred: Deferred | undefined): unknown {
  if (site === undefined) return copyJson(json);
  const value = site.children === undefined ? copyJson(json) : buildMembers(json, site.children, deferred);
  if (!site.typed) return value;
  if (deferred && (site.type === "set" || site.type === "map")) {
    const items = asArray(value, site.type);
    if (site.type === "map") for (const entry of items) asArray(entry, "map entry");
    deferred.set(items, site.type);
    return items;
  }
  return restore(value, site.type);
}

function buildMembers(json: unknown, children: Map<string, Site>, deferred: Deferred | undefined): unknown {
  if (Array.isArray(json)) {
    const sites: (Site | undefined)[] = new Array(json.length);
    for (const [key, site] of children) sites[toIndex(key, json.length)] = site;
    const out: unknown[] = new Array(json.length);
    for (let i = 0; i < json.length; i++) out[i] = build(json[i], sites[i], deferred);
    return out;
  }
  if (isPlainObject(json)) {
    const out: Record<string, unknown> = {};
    let found = 0;
    for (const key of Object.keys(json)) {
      if (key === "__proto__") continue;
      const site = children.get(key);
      if (site) found++;
      out[key] = build(json[key], site, deferred);
    }
    if (found < children.size) {
      for (const [key, site] of children) if (!Object.hasOwn(out, key)) out[key] = build(undefined, site, deferred);
    }
    return out;
  }
  throw new EnvelopeError(`path leads through a value without members at ${children.keys().next().value}`);
}

/** Turns the deferred arrays into sets and maps everywhere in the value, each into one instance. */
function settle(root: unknown, deferred: Deferred): unknown {
  const made = new Map<unknown[], Set<unknown> | Map<unknown, unknown>>();
  const visited = new Set<object>();
  const make = (items: unknown[]): Set<unknown> | Map<unknown, unknown> => {
    const existing = made.get(items);
    if (existing) return existing;
    if (deferred.get(items) === "set") {
      const set = new Set<unknown>();
      made.set(items, set);
      for (const member of items) set.add(resolve(member));
      return set;
    }
    const map = new Map<unknown, unknown>();
    made.set(items, map);
    for (const entry of items as unknown[][]) map.set(resolve(entry[0]), resolve(entry[1]));
    return map;
  };
  const visit = (value: object): void => {
    if (visited.has(value)) return;
    visited.add(value);
    if (Array.isArray(value)) {
      for (let i = 0; i < value.length; i++) value[i] = resolve(value[i]);
    } else if (isPlainObject(value)) {
      for (const key of Object.keys(value)) value[key] = resolve(value[key]);
    } else if (value instanceof Error && "cause" in value) {
      value.cause = resolve(value.cause);
    }
  };
  const resolve = (value: unknown): unknown => {
    if (typeof value !== "object" || value === null) return value;
    if (Array.isArray(value) && deferred.has(value)) return make(value);
    visit(value);
    return value;
  };
  return resolve(root);
}

/** Where each shared value is, then where it recurs; a null source is the whole value. */
type Equality = { source: string[] | null; copies: string[][] };

function readPaths(list: unknown): string[][] {
  return asArray(list, "list of paths").map((path) => parsePath(asText(path, "path")));
}

function readEqualities(equalities: unknown): Equality[] {
  const out: Equality[] = [];
  let record = equalities;
  if (Array.isArray(equalities)) {
    const [rootPaths, rest] = equalities;
    out.push({ source: null, copies: readPaths(rootPaths) });
    if (rest === undefined) return out;
    record = rest;
  }
  if (!isPlainObject(record)) throw new EnvelopeError("referential equalities must be a list or an object");
  for (const key of Object.keys(record)) out.push({ source: parsePath(key), copies: readPaths(record[key]) });
  return out;
}

function applyEqualities(root: unknown, equalities: readonly Equality[]): unknown {
  const places: { path: string[]; equality: Equality }[] = [];
  for (const equality of equalities) for (const path of equality.copies) places.push({ path, equality });
  places.sort((a, b) => a.path.length - b.path.length);
  const instances = new Map<Equality, unknown>();
  for (const { path, equality } of places) {
    if (!instances.has(equality)) instances.set(equality, equality.source === null ? root : getAt(root, equality.source));
    const instance = instances.get(equality);
    root = setAt(root, path, () => instance);
  }
  return root;
}

export function decodeEnvelope(json: unknown, meta: Record<string, unknown>): unknown {
  const root = new Site();
  if (meta.values !== undefined && meta.values !== null) addAnnotations(root, meta.values);
  if (meta.referentialEqualities === undefined || meta.referentialEqualities === null) return build(json, root, undefined);
  const equalities = readEqualities(meta.referentialEqualities);
  const deferred: Deferred = new Map();
  const value = applyEqualities(build(json, root, deferred), equalities);
  return deferred.size ? settle(value, deferred) : value;
}
