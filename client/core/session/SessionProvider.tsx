import { createContext, useCallback, useContext, useMemo, type ReactNode } from "react";
import type { UserRecord } from "../transport/catalogue";
import { useQuery } from "../transport/hooks";
import { useDeepLink } from "./DeepLinkProvider";

export type SessionStatus = "loading" | "authenticated" | "unauthenticated";
export type Session = { user: UserRecord; [member: string]: unknown };
export type SessionState = { session: Session | null; status: SessionStatus; logOut: () => Promise<void> };

const SessionContext = createContext<SessionState | null>(null);

/** The session of the held sign-in token, resolved through the account service's user record. */
export function useAuthSession(): SessionState {
  const { token, setToken } = useDeepLink();
  const user = useQuery("auth.user.getUser", undefined, { enabled: token !== null, retry: false });
  const logOut = useCallback(async () => setToken(null), [setToken]);
  return useMemo(() => {
    if (token === null) return { session: null, status: "unauthenticated", logOut };
    if (user.isPending) return { session: null, status: "loading", logOut };
    if (user.data) return { session: { user: user.data }, status: "authenticated", logOut };
    return { session: null, status: "unauthenticated", logOut };
  }, [token, user.isPending, user.data, logOut]);
}

export function SessionProvider({ children }: { children: ReactNode }) {
  const state = useAuthSession();
  return <SessionContext.Provider value={state}>{children}</SessionContext.Provider>;
}

export function useContextSession(): SessionState {
  const state = useContext(SessionContext);
  if (!state) throw new Error("useContextSession must be used within a SessionProvider");
  return state;
}
