// Creating, deleting and switching so that a lost answer never does a thing twice nor reports a
// done thing as failed. The appliance knows no request keys, so a call whose answer never came is checked
// against the list it changes instead.
import { useMemo } from "react";
import type { OutputOf } from "./catalogue";
import { isUnanswered } from "./errors";
import type { ListPath } from "./listPlaceholder";
import type { ProcedureClient } from "./procedureClient";
import { useTransport } from "./transportContext";

type Entry<P extends ListPath> = OutputOf<P>[number];

export type CreateTarget<P extends ListPath> = {
  /** The list the created item joins. */
  list: P;
  /** Whether a listed item is the one the call creates (the same name or title). */
  matches: (item: Entry<P>) => boolean;
};

export type DeleteTarget<P extends ListPath> = {
  /** The list the item leaves. */
  list: P;
  id: string;
};

/** The list as the appliance holds it now, never from the cache. */
const readList = async <P extends ListPath>(client: ProcedureClient, list: P) =>
  (await client.call("query", list, undefined)) as readonly Entry<P>[];

/**
 * Sends `create`. When it fails without an answer (the appliance may still have carried it out),
 * the list is read again: an item matching what was sent that was not there before the call is
 * taken as the created one. Every other failure, and a lost answer with no such item, is thrown.
 */
export async function createOnce<P extends ListPath, C>(
  client: ProcedureClient,
  { list, matches }: CreateTarget<P>,
  create: () => Promise<C>,
): Promise<C | Entry<P>> {
  const before = new Set((await readList(client, list)).map((item) => item.id));
  try {
    return await create();
  } catch (error) {
    if (!isUnanswered(error)) throw error;
    const after = await readList(client, list).catch(() => []);
    const created = after.find((item) => !before.has(item.id) && matches(item));
    if (!created) throw error;
    return created;
  }
}

/**
 * Sends `call`. When it fails without an answer and the appliance's state read again (`read`) shows
 * that it took effect (`took`), undefined stands for its lost answer. Every other failure is thrown.
 */
export async function doneIfSeen<T, R>(read: () => Promise<T>, took: (now: T) => boolean, call: () => Promise<R>): Promise<R | undefined> {
  try {
    return await call();
  } catch (error) {
    if (!isUnanswered(error)) throw error;
    const seen = await read().then(took, () => false);
    if (!seen) throw error;
    return undefined;
  }
}

/** `doneIfSeen` against a list, read again from the appliance. */
export function doneAnyway<P extends ListPath, R>(
  client: ProcedureClient,
  list: P,
  took: (after: readonly Entry<P>[]) => boolean,
  call: () => Promise<R>,
): Promise<R | undefined> {
  return doneIfSeen(() => readList(client, list), took, call);
}

/** Sends `remove`; a lost answer counts as done (undefined) once the list read again no longer holds the item. */
export function deleteOnce<P extends ListPath, R>(client: ProcedureClient, { list, id }: DeleteTarget<P>, remove: () => Promise<R>): Promise<R | undefined> {
  return doneAnyway(client, list, (after) => !after.some((item) => item.id === id), remove);
}

/** `createOnce`, `deleteOnce` and `doneAnyway` through the signed-in transport. */
export function useLostAnswer() {
  const transport = useTransport();
  return useMemo(
    () => ({
      createOnce: <P extends ListPath, C>(target: CreateTarget<P>, create: () => Promise<C>) =>
        createOnce(transport.getClient(), target, create),
      deleteOnce: <P extends ListPath, R>(target: DeleteTarget<P>, remove: () => Promise<R>) => deleteOnce(transport.getClient(), target, remove),
      doneAnyway: <P extends ListPath, R>(list: P, took: (after: readonly Entry<P>[]) => boolean, call: () => Promise<R>) =>
        doneAnyway(transport.getClient(), list, took, call),
    }),
    [transport],
  );
}
