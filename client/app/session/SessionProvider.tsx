import { useQuery as useCacheQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useState, type ReactNode } from "react";
import { useNavigate } from "react-router";
import { accountUrl } from "../../core/config";
import { removeKey } from "../../core/storage/localStore";
import { useQuery } from "../../core/transport/hooks";
import { fetchAccountSession, onSessionChanged, signOut } from "../../core/session/accountClient";
import { jwtKey, useDeepLink } from "../../core/session/useDeepLink";
import { SessionContext, type SessionState } from "../../core/session/useContextSession";
import { mergeSession, sessionStatus } from "../../core/session/sessionRules";
import { validateToken, type ValidatedPayload } from "../../core/session/tokenValidation";

export const accountSessionKey = ["account", "session"];

/** The validated payload of the current sign-in token; validates again whenever the token changes. */
function useValidatedPayload(token: string | null) {
  const navigate = useNavigate();
  // The payload belongs to the token it was validated for; a different token has none yet.
  const [validated, setValidated] = useState<{ token: string; payload: ValidatedPayload } | null>(null);
  const [firstValidationDone, setFirstValidationDone] = useState(false);

  useEffect(() => {
    let current = true;
    void validateToken(accountUrl, token).then((result) => {
      setFirstValidationDone(true);
      if (!current || !token) return;
      if (result.kind === "payload") {
        setValidated({ token, payload: result.payload });
        if (result.goHome) void navigate("/");
      } else if (result.kind === "failed" && result.clearStored) {
        removeKey(jwtKey);
        setValidated(null);
      }
    });
    return () => {
      current = false;
    };
  }, [token, navigate]);

  const payload = validated && validated.token === token ? validated.payload : null;
  const forget = useCallback(() => setValidated(null), []);
  return { payload, firstValidationDone, forget };
}

/** The account service's own session, fetched at start and after session-changing calls. */
function useAccountSession() {
  const queryClient = useQueryClient();
  const query = useCacheQuery({ queryKey: accountSessionKey, queryFn: () => fetchAccountSession(accountUrl), retry: false });
  // Emptying the cache (new token or box address) must not bring "loading" back.
  const [answered, setAnswered] = useState(false);
  if (!answered && !query.isPending) setAnswered(true);

  useEffect(() => onSessionChanged(() => void queryClient.invalidateQueries({ queryKey: accountSessionKey })), [queryClient]);
  return { accountSession: query.data ?? null, answered };
}

/** Session record, status and sign-out, computed from the sign-in token and the account service. */
export function useAuthSession(): SessionState {
  const { token, setToken } = useDeepLink();
  const { payload, firstValidationDone, forget } = useValidatedPayload(token);
  const { accountSession, answered } = useAccountSession();
  const status = sessionStatus({ sessionAnswered: answered, firstValidationDone, payload, accountSession });
  const user = useQuery("auth.user.getUser", undefined, { enabled: status === "authenticated" });

  const logOut = useCallback(async () => {
    if (token) {
      setToken(null);
      forget();
      removeKey(jwtKey);
      return;
    }
    await signOut(accountUrl);
  }, [token, setToken, forget]);

  const fetchedUser = status === "authenticated" ? user.data : null;
  const session = useMemo(() => mergeSession(accountSession, payload, fetchedUser), [accountSession, payload, fetchedUser]);
  return useMemo(() => ({ session, status, logOut }), [session, status, logOut]);
}

export function SessionProvider({ children }: { children: ReactNode }) {
  const state = useAuthSession();
  return <SessionContext.Provider value={state}>{children}</SessionContext.Provider>;
}
