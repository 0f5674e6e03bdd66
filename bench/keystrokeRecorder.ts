// The in-page half of the search benchmarks: React's commit times (profiling build) and every long
// task from `benchStart()` on; `benchResult()` sums them up for typeQuery in pageBench.mjs.
export function keystrokeRecorder() {
  const commits: number[] = [];
  const longTasks: PerformanceEntry[] = [];
  let recording = false;
  new PerformanceObserver((list) => longTasks.push(...list.getEntries())).observe({ type: "longtask", buffered: true });
  Object.assign(window, {
    benchStart: () => {
      commits.length = 0;
      longTasks.length = 0;
      recording = true;
    },
    benchResult: () => {
      const sorted = [...commits].sort((a, b) => a - b);
      return {
        commits: commits.length,
        medianCommitMs: sorted[Math.floor(sorted.length / 2)] ?? 0,
        longestCommitMs: sorted.at(-1) ?? 0,
        longTasks: longTasks.filter((t) => t.duration > 50).length,
        longestTaskMs: Math.max(0, ...longTasks.map((t) => t.duration)),
      };
    },
  });
  /** The <Profiler> callback: every commit after the first mount while recording. */
  return (_id: string, phase: string, actualDuration: number) => {
    if (recording && phase !== "mount") commits.push(actualDuration);
  };
}
