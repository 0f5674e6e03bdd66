import { useCallback, useEffect, useMemo, useRef, useSyncExternalStore } from "react";
import { readJson, readText, removeKey, subscribe, writeJson } from "./localStore";

type Updater<T> = T | ((previous: T) => T);

/** One JSON value under a local-storage key, shared with every other holder of the key. */
export function useLocalStorage<T>(key: string, initialValue: T): [T, (value: Updater<T>) => void, () => void] {
  const initialRef = useRef(initialValue);
  useEffect(() => {
    initialRef.current = initialValue;
  });
  const text = useSyncExternalStore(
    useCallback((onChange) => subscribe(key, onChange), [key]),
    () => readText(key),
  );
  const value = useMemo(() => {
    if (text === null) return initialValue;
    try {
      return JSON.parse(text) as T;
    } catch (error) {
      console.error("Error parsing JSON:", error);
      return initialValue;
    }
    // initialValue is only the default for a missing key; a new object each render must not re-parse.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [text]);

  const setValue = useCallback(
    (next: Updater<T>) => {
      const resolved = next instanceof Function ? next(readJson(key, initialRef.current)) : next;
      try {
        writeJson(key, resolved);
      } catch (error) {
        console.error(`Error setting localStorage key "${key}":`, error);
      }
    },
    [key],
  );
  const remove = useCallback(() => removeKey(key), [key]);
  return [value, setValue, remove];
}
