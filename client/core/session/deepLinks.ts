/** The sign-in token carried by a deep link, or null; logs what it found (never the token). */
export function tokenFromDeepLink(url: string): { parsed: boolean; token: string | null } {
  console.log("Processing deep link:");
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch (error) {
    // Only the message: some URL errors carry the text they were given, token and all.
    console.error("Error parsing deep link URL:", error instanceof Error ? error.message : "not a URL");
    return { parsed: false, token: null };
  }
  const token = parsed.searchParams.get("token");
  if (token) console.log("Token received from deep link");
  else console.warn("No token found in deep link URL");
  return { parsed: true, token };
}
