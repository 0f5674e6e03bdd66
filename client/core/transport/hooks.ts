// How screens call procedures: cached queries, mutations and cache operations, all by path.
import {
  useMutation as useCacheMutation,
  useQuery as useCacheQuery,
  type QueryKey,
  type UseMutationOptions,
  type UseQueryOptions,
} from "@tanstack/react-query";
import { useMemo } from "react";
import type { InputOf, MutationPath, OutputOf, QueryPath, RouterName } from "./catalogue";
import type { ProcedureError } from "./errors";
import { mayRetryMutation } from "./mutationRetry";
import { useTransport, type Transport } from "./transportContext";

/** Cache key of a query result: the path's segments and the input (compared by value). */
export function procedureKey(path: string, input?: unknown): QueryKey {
  return [path.split("."), input === undefined ? { type: "query" } : { input, type: "query" }];
}

/** Filter for cache operations: everything, a router, a procedure, or one input of a procedure. */
function filterKey(target?: string, input?: unknown): QueryKey | undefined {
  if (target === undefined) return undefined;
  return input === undefined ? [target.split(".")] : procedureKey(target, input);
}

export type QueryOptions<P extends QueryPath> = Omit<UseQueryOptions<OutputOf<P>, ProcedureError>, "queryKey" | "queryFn">;
type QueryArgs<P extends QueryPath> = [InputOf<P>] extends [void]
  ? [input?: undefined, options?: QueryOptions<P>]
  : [input: InputOf<P>, options?: QueryOptions<P>];

function queryFor<P extends QueryPath>(transport: Transport, path: P, input: unknown) {
  return {
    queryKey: procedureKey(path, input),
    queryFn: ({ signal }: { signal: AbortSignal }) =>
      transport.getClient().call("query", path, input, { signal }) as Promise<OutputOf<P>>,
  };
}

export function useQuery<P extends QueryPath>(path: P, ...[input, options]: QueryArgs<P>) {
  const transport = useTransport();
  return useCacheQuery<OutputOf<P>, ProcedureError>({ ...options, ...queryFor(transport, path, input) });
}

export type MutationOptions<P extends MutationPath, Context = unknown> = Omit<
  UseMutationOptions<OutputOf<P>, ProcedureError, InputOf<P>, Context>,
  "mutationFn"
>;

export function useMutation<P extends MutationPath, Context = unknown>(path: P, options?: MutationOptions<P, Context>) {
  const transport = useTransport();
  return useCacheMutation<OutputOf<P>, ProcedureError, InputOf<P>, Context>({
    ...options,
    ...(mayRetryMutation(path) ? {} : { retry: false }),
    mutationFn: (input) => transport.getClient().call("mutation", path, input) as Promise<OutputOf<P>>,
  });
}

type Updater<T> = T | undefined | ((previous: T | undefined) => T | undefined);
type Target = QueryPath | RouterName;

export type TRPCUtils = {
  fetch<P extends QueryPath>(path: P, input?: InputOf<P>): Promise<OutputOf<P>>;
  prefetch<P extends QueryPath>(path: P, input?: InputOf<P>): Promise<void>;
  getData<P extends QueryPath>(path: P, input?: InputOf<P>): OutputOf<P> | undefined;
  setData<P extends QueryPath>(path: P, input: InputOf<P> | undefined, value: Updater<OutputOf<P>>): void;
  invalidate(target?: Target, input?: unknown): Promise<void>;
  reset(target?: Target, input?: unknown): Promise<void>;
  cancel(target?: Target, input?: unknown): Promise<void>;
};

export function createTRPCUtils(transport: Transport): TRPCUtils {
  const { queryClient } = transport;
  return {
    fetch: (path, input) => queryClient.fetchQuery(queryFor(transport, path, input)),
    prefetch: (path, input) => queryClient.prefetchQuery(queryFor(transport, path, input)),
    getData: (path, input) => queryClient.getQueryData(procedureKey(path, input)),
    setData: (path, input, value) => queryClient.setQueryData(procedureKey(path, input), value),
    invalidate: (target, input) => queryClient.invalidateQueries({ queryKey: filterKey(target, input) }),
    reset: (target, input) => queryClient.resetQueries({ queryKey: filterKey(target, input) }),
    cancel: (target, input) => queryClient.cancelQueries({ queryKey: filterKey(target, input) }),
  };
}

export function useTRPCUtils(): TRPCUtils {
  const transport = useTransport();
  return useMemo(() => createTRPCUtils(transport), [transport]);
}
