/** Addresses taken from tool results: only web addresses become links. */

export function isWebAddress(address: string): boolean {
  return /^https?:\/\//i.test(address);
}

/** The host name of an address, or the address itself when it does not parse. */
export function hostNameOf(address: string): string {
  try {
    return new URL(address).hostname || address;
  } catch {
    return address;
  }
}

/** A web address for a link or image, or undefined for anything else (javascript:, data:, …). */
export function safeWebAddress(address: unknown): string | undefined {
  if (typeof address !== "string" || !isWebAddress(address.trim())) return undefined;
  return address.trim();
}

/** A citation as an absolute address: web addresses as they are, paths under the appliance address. */
export function citationAddress(citation: string, boxAddress: string): string {
  if (isWebAddress(citation)) return citation;
  const base = boxAddress.replace(/\/+$/, "");
  return citation.startsWith("/") ? base + citation : `${base}/${citation}`;
}
