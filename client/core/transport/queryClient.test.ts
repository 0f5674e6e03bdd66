import { describe, expect, it } from "vitest";
import { NoAnswerError } from "./answerLimit";
import { ProcedureError } from "./errors";
import { shouldRetryMutation, shouldRetryQuery } from "./queryClient";

const failed = (status: number) => new ProcedureError("failed", { status });
const silent = new ProcedureError("no answer", { cause: new NoAnswerError() });
const unreached = new ProcedureError("unreached", { cause: new TypeError("Failed to fetch") });

describe("automatic retries", () => {
  it.each([
    ["a server error", failed(500), 0, true, true],
    ["a server error, retried enough", failed(500), 3, false, false],
    ["a second mutation failure", failed(500), 1, true, false],
    ["an unreached server", unreached, 0, true, true],
    ["an expired sign-in", failed(401), 0, false, true],
    ["a missing item", failed(404), 0, false, true],
    ["a minute without an answer", silent, 0, false, false],
  ])("%s", (_, error, failures, query, mutation) => {
    expect([shouldRetryQuery(failures, error), shouldRetryMutation(failures, error)]).toEqual([query, mutation]);
  });
});
