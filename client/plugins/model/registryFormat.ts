// How registry cards describe a plugin: size, downloads, install progress.

export function formatSize(bytes: number): string {
  const mb = 1024 * 1024;
  return bytes >= mb ? `${(bytes / mb).toFixed(1)} MB` : `${Math.round(bytes / 1024)} KB`;
}

export const formatDownloads = (downloads: number) => downloads.toLocaleString();

export function progressLabel(progress: number): string {
  if (progress < 30) return "Preparazione...";
  if (progress < 70) return "Download in corso...";
  if (progress < 100) return "Finalizzazione...";
  return "Completato!";
}

/** The card's line under the description: author, size, downloads. */
export function registryByline(author: string | undefined, size: number | undefined, downloads: number | undefined): string {
  let line = `di ${author || "Unknown"}`;
  if (size !== undefined) line += ` • ${formatSize(size)}`;
  if (downloads !== undefined && downloads > 0) line += ` • ${formatDownloads(downloads)} download`;
  return line;
}

/** The simulated progress of a direct install: grows by up to 30 every tick, stops at 100. */
export const nextProgress = (progress: number, random: number) => Math.min(100, progress + random * 30);
