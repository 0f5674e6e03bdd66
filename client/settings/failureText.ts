/** The text of a failure: itself when a text, else its non-empty `message`, else its text form. */
export function rejectionText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason !== null && typeof reason === "object") {
    const message = (reason as { message?: unknown }).message;
    if (typeof message === "string" && message !== "") return message;
  }
  return String(reason);
}
