// Type-level check, run by the client type check: every procedure of the catalogue exists on the
// simulator's routers with the same kind, the simulator accepts what the client sends, and the client
// accepts what the simulator answers. A mismatch fails `tsc` and names the procedures.
import type { inferRouterInputs, inferRouterOutputs } from "@trpc/server";
import type { AccountRouter } from "../../../sim/src/procedures/authUser.ts";
import type { ApplianceRouter } from "../../../sim/src/procedures/appliance.ts";
import type { InputOf, OutputOf, ProcedurePath, Procedures } from "./catalogue";

type ServerInputs = inferRouterInputs<ApplianceRouter> & inferRouterInputs<AccountRouter>;
type ServerOutputs = inferRouterOutputs<ApplianceRouter> & inferRouterOutputs<AccountRouter>;
type ServerRecord = ApplianceRouter["_def"]["record"] & AccountRouter["_def"]["record"];

type Missing = { readonly "not on the simulator's routers": true };

/** The member at a dotted path of nested records, or `Missing`. */
type At<T, P extends string> = P extends `${infer Head}.${infer Rest}`
  ? Head extends keyof T
    ? At<T[Head], Rest>
    : Missing
  : P extends keyof T
    ? T[P]
    : Missing;

/**
 * The catalogue's records end in an open index signature, which the simulator's interfaces do not
 * carry; outputs are compared on the named fields only.
 */
type Named<T> = T extends Date
  ? T
  : T extends readonly (infer E)[]
    ? Named<E>[]
    : T extends object
      ? { [K in keyof T as string extends K ? never : K]: Named<T[K]> }
      : T;

type Same<A, B> = [A] extends [B] ? ([B] extends [A] ? true : false) : false;
type Fits<A, B> = [A] extends [Missing] ? false : [A] extends [B] ? true : false;

/** The record inside a list or an optional answer. */
type RecordOf<T> = T extends readonly (infer E)[] ? RecordOf<E> : Exclude<T, null | undefined | void>;
/** Fields the catalogue names on a record that the simulator's record does not have at all. */
type UnknownFields<Client, Server> = [RecordOf<Server>] extends [object]
  ? Exclude<keyof Named<RecordOf<Client>>, keyof RecordOf<Server>> & string
  : never;

type KindOf<P extends ProcedurePath> = At<ServerRecord, P> extends { _def: { type: infer K } } ? K : Missing;

export type CatalogueMismatch = {
  [P in ProcedurePath]:
    | (Same<KindOf<P>, Procedures[P]["kind"]> extends true ? never : `${P}: kind`)
    | (Fits<InputOf<P>, At<ServerInputs, P>> extends true ? never : `${P}: input`)
    | (Fits<At<ServerOutputs, P>, Named<OutputOf<P>>> extends true ? never : `${P}: output`)
    | `${P}: output field ${UnknownFields<OutputOf<P>, At<ServerOutputs, P>>}`;
}[ProcedurePath];

/** Lists the mismatching procedures in the type error when there are any. */
export const catalogueMatchesSimulator: [CatalogueMismatch] extends [never] ? true : `${CatalogueMismatch}` = true;
