// What the message-rate benchmark pages share: sending messages at a steady rate by the wall
// clock, and the commit and long-task figures they report in `window.benchResult`.

/** Applies `total` messages at `rate` per second; a late timer applies every one that is due. */
export async function sendAtRate(rate: number, total: number, apply: (n: number) => void): Promise<number> {
  const started = performance.now();
  let sent = 0;
  while (sent < total) {
    await new Promise((resolve) => setTimeout(resolve, 1000 / rate));
    const due = Math.min(total, Math.floor(((performance.now() - started) / 1000) * rate));
    for (; sent < due; sent++) apply(sent);
  }
  return sent;
}

export function publishCommitFigures(commits: number[], longTasks: PerformanceEntry[], started: number, extra: Record<string, unknown>): void {
  const sorted = [...commits].sort((a, b) => a - b);
  const tasks = longTasks.filter((task) => task.startTime >= started);
  (window as unknown as { benchResult: unknown }).benchResult = {
    commits: sorted.length,
    medianCommitMs: sorted[Math.floor(sorted.length / 2)] ?? 0,
    longestCommitMs: sorted.at(-1) ?? 0,
    longestTaskMs: Math.max(0, ...tasks.map((task) => task.duration)),
    longTasks: tasks.length,
    ...extra,
  };
}
