import { createContext, useContext } from "react";

/** Local-storage key of the sign-in token. */
export const jwtKey = "jwt";

export type DeepLinkState = {
  token: string | null;
  setToken: (token: string | null) => void;
  lastDeepLink: string[];
  /** How many sign-in links the account service refused since start; the sign-in screen reports each. */
  refusedLinks: number;
};

/** Filled by the application's `DeepLinkProvider`. */
export const DeepLinkContext = createContext<DeepLinkState | null>(null);

export function useDeepLink(): DeepLinkState {
  const state = useContext(DeepLinkContext);
  if (!state) throw new Error("useDeepLink must be used within a DeepLinkProvider");
  return state;
}
