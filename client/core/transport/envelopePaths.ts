// Key paths inside an envelope: "a.b\.c" addresses value.a["b.c"]; map entries are
// addressed by entry index followed by 0 (key) or 1 (value), set members by index.

export class EnvelopeError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "EnvelopeError";
  }
}

export function isForbiddenKey(key: string): boolean {
  return key === "__proto__" || key === "constructor" || key === "prototype";
}

export function escapeKey(key: string): string {
  return key.indexOf("\\") === -1 && key.indexOf(".") === -1
    ? key
    : key.replace(/\\/g, "\\\\").replace(/\./g, "\\.");
}

export function stringifyPath(path: readonly string[]): string {
  return path.map(escapeKey).join(".");
}

export function parsePath(text: string): string[] {
  let segments: string[];
  if (text.indexOf("\\") === -1) {
    segments = text.split(".");
  } else {
    segments = [];
    let segment = "";
    for (let i = 0; i < text.length; i++) {
      const char = text[i];
      if (char === "\\") {
        const next = text[i + 1];
        if (next !== "\\" && next !== ".") throw new EnvelopeError(`invalid path: ${text}`);
        segment += next;
        i++;
      } else if (char === ".") {
        segments.push(segment);
        segment = "";
      } else {
        segment += char;
      }
    }
    segments.push(segment);
  }
  for (const key of segments) {
    if (isForbiddenKey(key)) throw new EnvelopeError(`${key} is not allowed in a path`);
  }
  return segments;
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (typeof value !== "object" || value === null) return false;
  const proto = Object.getPrototypeOf(value);
  return proto === null || proto === Object.prototype;
}

export function toIndex(key: string, size: number): number {
  const index = /^(0|[1-9][0-9]*)$/.test(key) ? Number(key) : NaN;
  if (!(index < size)) throw new EnvelopeError(`path index ${key} is out of range`);
  return index;
}

function nthKey<K>(keys: Iterable<K>, size: number, key: string): K {
  const n = toIndex(key, size);
  let i = 0;
  for (const k of keys) if (i++ === n) return k;
  throw new EnvelopeError(`path index ${key} is out of range`);
}

function child(node: unknown, key: string): unknown {
  if (Array.isArray(node)) return node[toIndex(key, node.length)];
  if (isPlainObject(node)) return Object.hasOwn(node, key) ? node[key] : undefined;
  if (node instanceof Set) return nthKey(node, node.size, key);
  throw new EnvelopeError(`path leads through a value without members at ${key}`);
}

/** Reads the value at `path` (already parsed); fails on a path that leads nowhere. */
export function getAt(root: unknown, path: readonly string[]): unknown {
  let node = root;
  for (let i = 0; i < path.length; i++) {
    if (node instanceof Map) {
      const mapKey = nthKey(node.keys(), node.size, path[i]);
      node = path[++i] === "0" ? mapKey : node.get(mapKey);
    } else {
      node = child(node, path[i]);
    }
  }
  return node;
}

/** Replaces the value at `path` with `map(old)`; returns the (possibly new) root. */
export function setAt(root: unknown, path: readonly string[], map: (old: unknown) => unknown): unknown {
  if (path.length === 0) return map(root);
  let node = root;
  for (let i = 0; ; ) {
    const remaining = path.length - i;
    if (node instanceof Map) {
      if (remaining < 2) throw new EnvelopeError("path ends inside a map entry");
      const mapKey = nthKey(node.keys(), node.size, path[i]);
      const keySide = path[i + 1] === "0";
      if (remaining === 2) {
        if (keySide) replaceMapKey(node, mapKey, map(mapKey));
        else node.set(mapKey, map(node.get(mapKey)));
        return root;
      }
      node = keySide ? mapKey : node.get(mapKey);
      i += 2;
      continue;
    }
    if (remaining === 1) {
      setMember(node, path[i], map);
      return root;
    }
    node = child(node, path[i]);
    i++;
  }
}

function setMember(node: unknown, key: string, map: (old: unknown) => unknown): void {
  if (Array.isArray(node)) {
    const index = toIndex(key, node.length);
    node[index] = map(node[index]);
  } else if (isPlainObject(node)) {
    node[key] = map(Object.hasOwn(node, key) ? node[key] : undefined);
  } else if (node instanceof Set) {
    const members = [...node];
    const index = toIndex(key, members.length);
    members[index] = map(members[index]);
    node.clear();
    for (const m of members) node.add(m);
  } else {
    throw new EnvelopeError(`path leads through a value without members at ${key}`);
  }
}

function replaceMapKey(map: Map<unknown, unknown>, oldKey: unknown, newKey: unknown): void {
  if (oldKey === newKey) return;
  const entries = [...map];
  map.clear();
  for (const [k, v] of entries) map.set(k === oldKey ? newKey : k, v);
}
