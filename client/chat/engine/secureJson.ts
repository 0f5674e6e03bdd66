/**
 * JSON.parse that refuses prototype-pollution keys: an own `__proto__` key,
 * or a `constructor` object holding a `prototype` key, anywhere in the value.
 */
export function parseJsonSecurely(text: string): unknown {
  const value: unknown = JSON.parse(text);
  if (text.includes("__proto__") || text.includes("constructor") || text.includes("\\u")) {
    assertNoPollutionKeys(value);
  }
  return value;
}

const hasOwn = (target: object, key: string) => Object.prototype.hasOwnProperty.call(target, key);

export function isPollutionKey(key: string): boolean {
  return key === "__proto__" || key === "constructor";
}

function assertNoPollutionKeys(root: unknown): void {
  const pending: unknown[] = [root];
  while (pending.length > 0) {
    const node = pending.pop();
    if (node === null || typeof node !== "object") continue;
    if (hasOwn(node, "__proto__")) throw new SyntaxError("Object contains forbidden prototype property");
    const ctor = hasOwn(node, "constructor") ? (node as { constructor: unknown }).constructor : undefined;
    if (ctor !== null && typeof ctor === "object" && hasOwn(ctor, "prototype")) {
      throw new SyntaxError("Object contains forbidden prototype property");
    }
    for (const child of Object.values(node)) pending.push(child);
  }
}
