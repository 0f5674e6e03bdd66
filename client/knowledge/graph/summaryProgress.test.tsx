import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { AttachmentStatusEntry } from "../status/taskUpdate";
import { useSummaryProgress } from "./summaryProgress";

const entry = (wsStatus: string, progress: number, timestamp: number): AttachmentStatusEntry => ({
  status: "processing",
  progress,
  message: `${wsStatus} message`,
  wsStatus,
  task_data: {},
  timestamp,
});

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("summary progress in the panel", () => {
  it("follows the summary step, re-fetches once when it completes and hides 3000 ms later", () => {
    let current: AttachmentStatusEntry | undefined = entry("graphrag_progress", 80, 1);
    const onCompleted = vi.fn();
    const { result } = renderHook(() => useSummaryProgress(() => current, onCompleted));
    expect(result.current).toBeNull();

    current = entry("summary_progress", 40, 2);
    act(() => vi.advanceTimersByTime(500));
    expect(result.current).toMatchObject({ progress: 40, message: "summary_progress message" });

    current = entry("summary_completed", 100, 3);
    act(() => vi.advanceTimersByTime(500));
    expect(result.current?.completed).toBe(true);
    act(() => vi.advanceTimersByTime(2000));
    expect(onCompleted).toHaveBeenCalledTimes(1);
    expect(result.current).not.toBeNull();
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current).toBeNull();
    expect(onCompleted).toHaveBeenCalledTimes(1);
  });
});
