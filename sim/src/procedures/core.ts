import { initTRPC, TRPCError } from "@trpc/server";
import superjson from "superjson";
import { sleep } from "../http.ts";
import type { Deps } from "../deps.ts";
import type { State, User } from "../state/types.ts";

export interface Context {
  deps: Deps;
  userId: string | null;
  authError: string;
}

// Production error shapes: no stack traces in answers.
const t = initTRPC.context<Context>().create({ transformer: superjson, isDev: false });

export const router = t.router;

/** Delays or fails a procedure chosen through the control endpoint; mutations mark the state for saving. */
const simulated = t.middleware(async ({ ctx, path, type, next }) => {
  const delay = ctx.deps.control.delays.get(path);
  if (delay) await sleep(delay);
  const failure = ctx.deps.control.failureOf(path);
  if (failure) throw new TRPCError({ code: failure.code as TRPCError["code"], message: failure.message });
  const fault = ctx.deps.control.faults.take([path], (mode) => mode === "error");
  if (fault) throw new TRPCError({ code: fault.code as TRPCError["code"], message: fault.message });
  const result = await next();
  if (type === "mutation" && result.ok) ctx.deps.store.changed();
  return result;
});

export const publicProcedure = t.procedure.use(simulated);

/** Every procedure of both servers needs a signed-in caller. */
export const authedProcedure = publicProcedure.use(({ ctx, next }) => {
  const userId = ctx.userId;
  const user = userId ? ctx.deps.store.state.users.find((u) => u.id === userId) : undefined;
  if (!user) throw new TRPCError({ code: "UNAUTHORIZED", message: ctx.authError || "Unknown user" });
  return next({ ctx: { ...ctx, user, state: ctx.deps.store.state as State } });
});

export function notFound(what: string): TRPCError {
  return new TRPCError({ code: "NOT_FOUND", message: `${what} not found` });
}

/** Finds a record owned by the user, or fails as the appliance does for a missing row. */
export function ownRecord<T extends { id: string; userId: string }>(list: T[], id: string, user: User, what: string): T {
  const found = list.find((r) => r.id === id && r.userId === user.id);
  if (!found) throw notFound(what);
  return found;
}
