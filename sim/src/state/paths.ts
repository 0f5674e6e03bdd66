/** Where a collection's files live on the appliance; file addresses are "/files" + this path. */
export const collectionRoot = (collectionId: string) => `/dataai/${collectionId}`;

export const entryPath = (collectionId: string, segments: string[]) => `${collectionRoot(collectionId)}/${segments.join("/")}`;

/**
 * The folder a listing asks for, as segments below the collection root. The request names
 * the root first and then, below it, either a folder's absolute path or "/" + its segments.
 */
export function listingSegments(collectionId: string, folder: string[]): string[] {
  let current = folder[1] ?? "";
  const root = collectionRoot(collectionId);
  if (current === root || current.startsWith(`${root}/`)) current = current.slice(root.length);
  return current.split("/").filter(Boolean);
}
