// How the session record and its status follow from the account session, the validated
// payload of the sign-in token and the user record.
import type { UserRecord } from "../transport/catalogue";
import type { AccountSession } from "./accountClient";
import type { ValidatedPayload } from "./tokenValidation";

export type SessionStatus = "loading" | "authenticated" | "unauthenticated";
export type Session = { user: UserRecord; [member: string]: unknown };

export type StatusInputs = {
  /** The account session query has answered at least once. */
  sessionAnswered: boolean;
  /** The first token validation since start has finished. */
  firstValidationDone: boolean;
  payload: ValidatedPayload | null;
  accountSession: AccountSession | null;
};

export function sessionStatus({ sessionAnswered, firstValidationDone, payload, accountSession }: StatusInputs): SessionStatus {
  if (!sessionAnswered || !firstValidationDone) return "loading";
  if (payload?.user || accountSession?.user) return "authenticated";
  return "unauthenticated";
}

/** Later sources win: account session, then the validated payload, then the fetched user record. */
export function mergeSession(
  accountSession: AccountSession | null,
  payload: ValidatedPayload | null,
  fetchedUser: UserRecord | null | undefined,
): Session | null {
  if (!accountSession && !payload && !fetchedUser) return null;
  const user = { ...accountSession?.user, ...payload?.user, ...fetchedUser } as UserRecord;
  return { ...accountSession, ...payload, user };
}
