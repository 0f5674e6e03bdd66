// A placeholder entry shown in a cached list while the item it stands for is being created.
import type { OutputOf, QueryPath } from "./catalogue";
import type { TRPCUtils } from "./hooks";

/** Queries without input whose result is a list of records with ids. */
export type ListPath = {
  [P in QueryPath]: OutputOf<P> extends readonly { id: string }[] ? P : never;
}[QueryPath];
type Entry<P extends ListPath> = OutputOf<P>[number];

/** Appends to a loaded list; an unloaded list stays unloaded (a list of one would hide the rest). */
export const appendTo = <T>(list: readonly T[] | undefined, item: T): T[] | undefined => list && [...list, item];

export type ListPlaceholder<P extends ListPath> = {
  /** Shows the placeholder, only in a list already loaded (its refresh is stopped so it stays). */
  show(): Promise<void>;
  /** Puts the created item in the placeholder's place, or reloads the list when none was shown. */
  created(item: Entry<P>): void;
  /** Takes the placeholder out again. */
  drop(): void;
};

export function listPlaceholder<P extends ListPath>(utils: TRPCUtils, path: P, placeholder: Entry<P>): ListPlaceholder<P> {
  type List = readonly Entry<P>[] | undefined;
  const update = (change: (list: List) => List) =>
    utils.setData(path, undefined, (list) => change(list as List) as OutputOf<P> | undefined);
  let shown = false;
  return {
    async show() {
      if (utils.getData(path) === undefined) return;
      await utils.cancel(path);
      shown = utils.getData(path) !== undefined;
      if (shown) update((list) => appendTo(list, placeholder));
    },
    created(item) {
      if (shown) update((list) => list?.map((entry) => (entry.id === placeholder.id ? item : entry)));
      // A load begun before the item existed may miss it: it gives way to a fresh one.
      else void utils.cancel(path).then(() => utils.invalidate(path));
    },
    drop() {
      if (shown) update((list) => list?.filter((entry) => entry.id !== placeholder.id));
    },
  };
}
