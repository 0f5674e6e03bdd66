/** Rules of the plugin card: names, mail calls and what a result shows. */
import { isObject, jsonOrText, textOf } from "./jsonValue";

export interface PluginCall {
  /** Everything after the first "_". */
  toolPart: string;
  isMail: boolean;
  title: string;
}

export function describePluginCall(toolName: string): PluginCall {
  const toolPart = toolName.slice(toolName.indexOf("_") + 1);
  const lower = toolPart.toLowerCase();
  const isMail = lower.includes("email") || lower.includes("send");
  return { toolPart, isMail, title: isMail ? "Send Email" : toolPart.replaceAll("_", " ") };
}

/** The error a result reports, if any (results held as JSON text are read too). */
export function resultError(result: unknown): string | undefined {
  const value = jsonOrText(result);
  if (!isObject(value) || value.error === undefined || value.error === null || value.error === "" || value.error === false) return undefined;
  return typeof value.error === "string" ? value.error : JSON.stringify(value.error);
}

export type PluginResultView =
  | { kind: "error"; error: string }
  | { kind: "confirmation"; message: string }
  | { kind: "mail"; details: boolean }
  | { kind: "text"; text: string }
  | { kind: "json"; value: unknown };

export function pluginResultView(call: PluginCall, result: unknown): PluginResultView {
  const error = resultError(result);
  if (error !== undefined) return { kind: "error", error };
  const value = jsonOrText(result);
  if (call.isMail) {
    if (isObject(value) && value.type === "confirmation_required") {
      return { kind: "confirmation", message: textOf(value.message) ?? "This action requires your confirmation." };
    }
    return { kind: "mail", details: isObject(value) && Object.keys(value).length > 0 };
  }
  if (typeof value === "string" || typeof value === "number" || typeof value === "boolean") return { kind: "text", text: String(value) };
  return { kind: "json", value };
}

/** Arguments of a mail call: `to` and `subject` when they are text. */
export function mailFields(args: unknown): { to?: string; subject?: string } {
  if (!isObject(args)) return {};
  return { to: textOf(args.to), subject: textOf(args.subject) };
}

export function hasArgs(args: unknown): args is Record<string, unknown> {
  return isObject(args) && Object.keys(args).length > 0;
}
