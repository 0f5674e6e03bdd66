// Runs fast-check properties with one budget for the whole suite: a short run in the unit tests,
// a long one under scripts/fuzz-client, which sets
//   FUZZ_RUNS     runs per property (replaces each property's own short count),
//   FUZZ_SECONDS  time limit per property (the run stops there without failing),
//   FUZZ_LOG      a file that gets one JSON line per property run, for the summary.
import { appendFileSync } from "node:fs";
import { relative } from "node:path";
import fc from "fast-check";
import { expect } from "vitest";

const positive = (name: string): number | undefined => {
  const value = Number(process.env[name]);
  return Number.isFinite(value) && value > 0 ? value : undefined;
};

/** The property's parameters with the run count (and time limit) of the current mode. */
export function budgeted<T>(params: fc.Parameters<T> = {}): fc.Parameters<T> {
  const runs = positive("FUZZ_RUNS");
  if (runs === undefined) return params;
  const seconds = positive("FUZZ_SECONDS");
  return {
    ...params,
    numRuns: runs,
    ...(seconds === undefined ? {} : { interruptAfterTimeLimit: seconds * 1000, markInterruptAsFailure: false }),
  };
}

function logRun<T>(details: fc.RunDetails<T>): void {
  const file = process.env.FUZZ_LOG;
  if (!file) return;
  const { currentTestName, testPath } = expect.getState();
  const finding = details.failed ? { seed: details.seed, path: details.counterexamplePath, counterexample: fc.stringify(details.counterexample) } : {};
  appendFileSync(file, JSON.stringify({ property: `${relative(process.cwd(), testPath ?? "")} > ${currentTestName ?? ""}`, runs: details.numRuns, failed: details.failed, ...finding }) + "\n");
}

function settle<T>(details: fc.RunDetails<T>): void {
  logRun(details);
  if (details.failed) throw new Error(fc.defaultReportMessage(details), { cause: details.errorInstance });
}

/** fc.assert under the suite's budget; the counterexample of a failure is in the thrown message. */
export function assertProperty<T>(property: fc.IProperty<T>, params?: fc.Parameters<T>): void;
export function assertProperty<T>(property: fc.IAsyncProperty<T>, params?: fc.Parameters<T>): Promise<void>;
export function assertProperty<T>(property: fc.IRawProperty<T>, params?: fc.Parameters<T>): void | Promise<void> {
  const details = fc.check(property, budgeted(params));
  return details instanceof Promise ? details.then(settle) : settle(details);
}
