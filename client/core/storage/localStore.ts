// Values kept in the page's local storage. Every write or removal through this module is
// announced to the other holders of the key in the page (and arrives from other windows
// through the "storage" event).

const changeEvent = "local-storage-change";

type ChangeDetail = { key: string };

function announce(key: string): void {
  window.dispatchEvent(new CustomEvent<ChangeDetail>(changeEvent, { detail: { key } }));
}

export function readText(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeText(key: string, value: string): void {
  window.localStorage.setItem(key, value);
  announce(key);
}

export function removeKey(key: string): void {
  window.localStorage.removeItem(key);
  announce(key);
}

/** Parses the stored JSON; a value that does not parse is logged and yields `fallback`. */
export function readJson<T>(key: string, fallback: T): T {
  const text = readText(key);
  if (text === null) return fallback;
  try {
    return JSON.parse(text) as T;
  } catch (error) {
    console.error("Error parsing JSON:", error);
    return fallback;
  }
}

export function writeJson(key: string, value: unknown): void {
  writeText(key, JSON.stringify(value));
}

/** Calls `onChange` whenever `key` is written or removed; returns the unsubscribe function. */
export function subscribe(key: string, onChange: () => void): () => void {
  const local = (event: Event) => {
    if ((event as CustomEvent<ChangeDetail>).detail?.key === key) onChange();
  };
  const other = (event: StorageEvent) => {
    if (event.key === key || event.key === null) onChange();
  };
  window.addEventListener(changeEvent, local);
  window.addEventListener("storage", other);
  return () => {
    window.removeEventListener(changeEvent, local);
    window.removeEventListener("storage", other);
  };
}
