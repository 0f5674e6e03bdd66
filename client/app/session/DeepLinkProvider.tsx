import { useCallback, useEffect, useMemo, useState, type ReactNode } from "react";
import { accountUrl } from "../../core/config";
import { initialDeepLink, isDesktopHost, listen, type Unlisten } from "../../core/host/bridge";
import { removeKey, writeJson } from "../../core/storage/localStore";
import { useLocalStorage } from "../../core/storage/useLocalStorage";
import { acceptsLinkToken, tokenFromDeepLink } from "../../core/session/deepLinks";
import { validateToken } from "../../core/session/tokenValidation";
import { DeepLinkContext, jwtKey } from "../../core/session/useDeepLink";

/** Set once the link the program was started with has been taken, so a reload does not take it again. */
const initialLinkTakenKey = "initialDeepLinkTaken";

/** True the first time in this program run (reloads included). */
function takeInitialLink(): boolean {
  try {
    if (sessionStorage.getItem(initialLinkTakenKey)) return false;
    sessionStorage.setItem(initialLinkTakenKey, "1");
  } catch {
    // Without session storage a reload may take the link again; the token check still guards it.
  }
  return true;
}

export function DeepLinkProvider({ children }: { children: ReactNode }) {
  const [stored] = useLocalStorage<string | null>(jwtKey, null);
  const [lastDeepLink, setLastDeepLink] = useState<string[]>([]);
  const [refusedLinks, setRefusedLinks] = useState(0);
  const token = typeof stored === "string" && stored !== "" ? stored : null;

  // Throws when the token cannot be stored, so the sign-in form can say so.
  const setToken = useCallback((next: string | null) => (next === null ? removeKey(jwtKey) : writeJson(jwtKey, next)), []);

  useEffect(() => {
    let live = true;
    const handle = async (url: string) => {
      const { parsed, token: received } = tokenFromDeepLink(url);
      if (!parsed) return;
      setLastDeepLink([url]);
      if (!received) return;
      // A link any page can open must not sign the user out or into another account unchecked.
      const accepted = acceptsLinkToken(await validateToken(accountUrl, received));
      if (!live) return;
      if (accepted) setToken(received);
      else setRefusedLinks((count) => count + 1);
    };
    const subscriptions: Promise<Unlisten>[] = [
      listen<string[]>("deep-link://new-url", ({ payload }) => {
        if (Array.isArray(payload) && typeof payload[0] === "string") void handle(payload[0]);
      }),
      listen<string>("deep-link", ({ payload }) => {
        if (typeof payload === "string") void handle(payload);
      }),
    ];
    for (const s of subscriptions) s.catch((error) => console.error("Error receiving deep link:", error));
    if (isDesktopHost() && takeInitialLink()) {
      initialDeepLink().then(
        (link) => {
          if (typeof link === "string") void handle(link);
        },
        (error) => console.error("Error receiving deep link:", error),
      );
    }
    return () => {
      live = false;
      for (const s of subscriptions) void s.then((unlisten) => unlisten()).catch(() => {});
    };
  }, [setToken]);

  const value = useMemo(() => ({ token, setToken, lastDeepLink, refusedLinks }), [token, setToken, lastDeepLink, refusedLinks]);
  return <DeepLinkContext.Provider value={value}>{children}</DeepLinkContext.Provider>;
}
