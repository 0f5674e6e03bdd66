// Deleting the signed-in account so that a lost answer never strands the user on an account that is
// gone: after a failure without answer, the account service is asked whether it still knows the account.
import { httpStatusOf } from "../../core/transport/errors";
import { doneIfSeen } from "../../core/transport/lostAnswer";

/** Whether the signed-in account reads as gone: no record, or the read refused as unknown (401) or missing (404). */
export async function accountGone(readUser: () => Promise<unknown>): Promise<boolean> {
  try {
    return (await readUser()) == null;
  } catch (error) {
    const status = httpStatusOf(error);
    return status === 401 || status === 404;
  }
}

/** Sends `remove`; a failure without answer counts as done (undefined) once the account reads as gone. Every other failure is thrown. */
export function deleteAccountOnce<R>(readUser: () => Promise<unknown>, remove: () => Promise<R>): Promise<R | undefined> {
  return doneIfSeen(() => accountGone(readUser), (gone) => gone, remove);
}
