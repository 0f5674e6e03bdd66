import { createContext, useContext } from "react";
import type { Session, SessionStatus } from "./sessionRules";

export type { Session, SessionStatus } from "./sessionRules";
export type SessionState = { session: Session | null; status: SessionStatus; logOut: () => Promise<void> };

/** Filled by the application's `SessionProvider`. */
export const SessionContext = createContext<SessionState | null>(null);

export function useContextSession(): SessionState {
  const state = useContext(SessionContext);
  if (!state) throw new Error("useContextSession must be used within a SessionProvider");
  return state;
}
