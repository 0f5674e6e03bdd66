// Creating something so that a lost answer never makes it twice. The appliance knows no request
// keys, so a create whose answer never came is checked against the list it adds to instead.
import { useCallback } from "react";
import type { OutputOf } from "./catalogue";
import { isUnanswered } from "./errors";
import type { ListPath } from "./listPlaceholder";
import type { ProcedureClient } from "./procedureClient";
import { useTransport } from "./transportContext";

type Entry<P extends ListPath> = OutputOf<P>[number];

export type CreateOnce<P extends ListPath> = {
  /** The list the created item joins, read afresh (never from the cache). */
  list: P;
  /** Whether a listed item is the one the call creates (the same name or title). */
  matches: (item: Entry<P>) => boolean;
};

/**
 * Sends `create`. When it fails without an answer (the appliance may still have carried it out),
 * the list is read again: an item matching what was sent that was not there before the call is
 * taken as the created one. Every other failure, and a lost answer with no such item, is thrown.
 */
export async function createOnce<P extends ListPath, C extends { id: string }>(
  client: ProcedureClient,
  { list, matches }: CreateOnce<P>,
  create: () => Promise<C>,
): Promise<C | Entry<P>> {
  const read = async () => (await client.call("query", list, undefined)) as readonly Entry<P>[];
  const before = new Set((await read()).map((item) => item.id));
  try {
    return await create();
  } catch (error) {
    if (!isUnanswered(error)) throw error;
    const after = await read().catch(() => []);
    const created = after.find((item) => !before.has(item.id) && matches(item));
    if (!created) throw error;
    return created;
  }
}

/** `createOnce` through the signed-in transport. */
export function useCreateOnce() {
  const transport = useTransport();
  return useCallback(
    <P extends ListPath, C extends { id: string }>(target: CreateOnce<P>, create: () => Promise<C>) =>
      createOnce(transport.getClient(), target, create),
    [transport],
  );
}
