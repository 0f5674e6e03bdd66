import type { MessagePart } from "../engine/types";

/** Structural equality of JSON-like values (plain objects, arrays, dates, primitives). */
export function deepEqual(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  if (a instanceof Date || b instanceof Date) return a instanceof Date && b instanceof Date && a.getTime() === b.getTime();
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((item, i) => deepEqual(item, b[i]));
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  const keys = Object.keys(left);
  if (keys.length !== Object.keys(right).length) return false;
  return keys.every((key) => Object.hasOwn(right, key) && deepEqual(left[key], right[key]));
}

/**
 * Whether a part draws the same as before. Streamed snapshots share unchanged
 * parts, so identity settles most cases. Tool calls count as changed only when
 * their id, name or state changes, or when a result differs.
 */
export function samePart(a: MessagePart, b: MessagePart): boolean {
  if (a === b) return true;
  if (a.type !== b.type) return false;
  if (a.type === "tool-invocation" && b.type === "tool-invocation") {
    const x = a.toolInvocation;
    const y = b.toolInvocation;
    if (x.toolCallId !== y.toolCallId || x.toolName !== y.toolName || x.state !== y.state) return false;
    return x.state !== "result" || y.state !== "result" || deepEqual(x.result, y.result);
  }
  return deepEqual(a, b);
}

export function sameParts(a: readonly MessagePart[], b: readonly MessagePart[]): boolean {
  return a === b || (a.length === b.length && a.every((part, i) => samePart(part, b[i])));
}
