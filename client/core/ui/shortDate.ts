// The date part of a UTC time stamp (the build time) in the system's short date format. The
// desktop host hands over the locale's pattern (strftime's %x); formatting it here, from the UTC
// fields, spares the web process its locale and time-zone library, which `toLocaleDateString`
// would load before the first screen. Elsewhere, or for a pattern with names in it, the
// browser's own format.

declare global {
  interface Window {
    __VELTRIUM_DATE_FORMAT__?: string;
  }
}

const twoDigits = (n: number, pad = "0") => String(n).padStart(2, pad);

const fields: Record<string, (date: Date) => string> = {
  d: (date) => twoDigits(date.getUTCDate()),
  e: (date) => twoDigits(date.getUTCDate(), " "),
  m: (date) => twoDigits(date.getUTCMonth() + 1),
  Y: (date) => String(date.getUTCFullYear()),
  y: (date) => twoDigits(date.getUTCFullYear() % 100),
  "%": () => "%",
};

/** `date`'s UTC day in a C library date pattern; null when the pattern has a directive without a numeric form. */
export function formatDatePattern(date: Date, pattern: string): string | null {
  let text = "";
  for (let i = 0; i < pattern.length; i++) {
    if (pattern[i] !== "%") {
      text += pattern[i];
      continue;
    }
    const field = fields[pattern[++i] ?? ""];
    if (!field) return null;
    text += field(date);
  }
  return text;
}

/** `date`'s UTC day in the system locale's short date format. */
export function shortDate(date: Date, pattern = window.__VELTRIUM_DATE_FORMAT__): string {
  return (pattern && formatDatePattern(date, pattern)) || date.toLocaleDateString(undefined, { timeZone: "UTC" });
}
