import { QueryClient } from "@tanstack/react-query";
import { gaveUpWaiting } from "./answerLimit";
import { httpStatusOf } from "./errors";

// A request given up after a minute of silence is not sent again by itself: the user hears of it
// then, rather than after several minutes of retries.

/** Retries a failed query at most 3 times, never after the server answered 401 or 404. */
export function shouldRetryQuery(failureCount: number, error: unknown): boolean {
  const status = httpStatusOf(error);
  return failureCount < 3 && status !== 401 && status !== 404 && !gaveUpWaiting(error);
}

/** Retries a failed mutation once (those that may be repeated: mutationRetry.ts). */
export function shouldRetryMutation(failureCount: number, error: unknown): boolean {
  return failureCount < 1 && !gaveUpWaiting(error);
}

/** Wait before retry n (from 0): 1 s, 2 s, 4 s, ... at most 30 s. */
export function queryRetryDelay(attempt: number): number {
  return Math.min(1000 * 2 ** attempt, 30_000);
}

export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: {
        staleTime: 300_000,
        gcTime: 600_000,
        retry: shouldRetryQuery,
        retryDelay: queryRetryDelay,
        refetchOnWindowFocus: true,
        refetchOnReconnect: true,
      },
      // Calls that create, start or delete something turn this off (mutationRetry.ts).
      mutations: { retry: shouldRetryMutation, retryDelay: 1000 },
    },
  });
}
