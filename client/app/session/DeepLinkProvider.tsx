import { useCallback, useEffect, useMemo, useState, type ReactNode } from "react";
import { listen, type Unlisten } from "../../core/host/bridge";
import { removeKey, writeJson } from "../../core/storage/localStore";
import { useLocalStorage } from "../../core/storage/useLocalStorage";
import { tokenFromDeepLink } from "../../core/session/deepLinks";
import { DeepLinkContext, jwtKey } from "../../core/session/useDeepLink";

export function DeepLinkProvider({ children }: { children: ReactNode }) {
  const [stored] = useLocalStorage<string | null>(jwtKey, null);
  const [lastDeepLink, setLastDeepLink] = useState<string[]>([]);
  const token = typeof stored === "string" && stored !== "" ? stored : null;

  // Throws when the token cannot be stored, so the sign-in form can say so.
  const setToken = useCallback((next: string | null) => (next === null ? removeKey(jwtKey) : writeJson(jwtKey, next)), []);

  useEffect(() => {
    const handle = (url: string) => {
      const { parsed, token: received } = tokenFromDeepLink(url);
      if (!parsed) return;
      if (received) setToken(received);
      setLastDeepLink([url]);
    };
    const subscriptions: Promise<Unlisten>[] = [
      listen<string[]>("deep-link://new-url", ({ payload }) => {
        if (Array.isArray(payload) && typeof payload[0] === "string") handle(payload[0]);
      }),
      listen<string>("deep-link", ({ payload }) => {
        if (typeof payload === "string") handle(payload);
      }),
    ];
    for (const s of subscriptions) s.catch((error) => console.error("Error receiving deep link:", error));
    return () => {
      for (const s of subscriptions) void s.then((unlisten) => unlisten()).catch(() => {});
    };
  }, [setToken]);

  const value = useMemo(() => ({ token, setToken, lastDeepLink }), [token, setToken, lastDeepLink]);
  return <DeepLinkContext.Provider value={value}>{children}</DeepLinkContext.Provider>;
}
