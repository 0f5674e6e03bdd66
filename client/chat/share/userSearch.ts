// The user picker's search: typed text waits 300 ms, an empty text goes at once, answers are kept
// per text, and a failed search offers nothing (and is asked again next time).
import type { Profile } from "./permissions";

export const SEARCH_DELAY_MS = 300;

type Timers = { schedule: (run: () => void, ms: number) => unknown; cancel: (handle: unknown) => void };

const realTimers: Timers = {
  schedule: (run, ms) => setTimeout(run, ms),
  cancel: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/**
 * Returns the loader for the picker. A newer text supersedes one still waiting: the older call
 * answers an empty list, which the picker ignores as stale.
 */
export function createUserSearch(search: (query: string) => Promise<Profile[]>, timers: Timers = realTimers) {
  const answers = new Map<string, Promise<Profile[]>>();
  let waiting: { handle: unknown; drop: () => void } | undefined;

  const ask = (text: string) => {
    let answer = answers.get(text);
    if (!answer) {
      answer = search(text).catch(() => {
        answers.delete(text);
        return [];
      });
      answers.set(text, answer);
    }
    return answer;
  };

  return (input: string): Promise<Profile[]> => {
    const text = input.trim();
    if (waiting) {
      timers.cancel(waiting.handle);
      waiting.drop();
      waiting = undefined;
    }
    if (!text || answers.has(text)) return ask(text);
    return new Promise((resolve) => {
      const handle = timers.schedule(() => {
        waiting = undefined;
        void ask(text).then(resolve);
      }, SEARCH_DELAY_MS);
      waiting = { handle, drop: () => resolve([]) };
    });
  };
}
