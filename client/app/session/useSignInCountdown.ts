import { useEffect, useState } from "react";

export const countdownStart = 5;

/**
 * The wait after the browser was opened: counts 5, 4, 3, 2, 1 once a second, then calls
 * `onDone` (5 s after `start`) and is ready to count from 5 again.
 */
export function useSignInCountdown(onDone: () => void) {
  const [waiting, setWaiting] = useState(false);
  const [seconds, setSeconds] = useState(countdownStart);

  useEffect(() => {
    if (!waiting) return;
    let left = countdownStart;
    const timer = setInterval(() => {
      if (left <= 1) {
        clearInterval(timer);
        setWaiting(false);
        setSeconds(countdownStart);
        onDone();
        return;
      }
      left -= 1;
      setSeconds(left);
    }, 1000);
    return () => clearInterval(timer);
  }, [waiting, onDone]);

  return {
    waiting,
    seconds,
    start: () => {
      setSeconds(countdownStart);
      setWaiting(true);
    },
    stop: () => {
      setWaiting(false);
      setSeconds(countdownStart);
    },
  };
}
