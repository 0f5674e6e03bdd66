/** Folder navigation inside a collection: listing requests, breadcrumb targets, local items per folder. */

export const collectionRoot = (collectionId: string) => `/dataai/${collectionId}`;

export function isRootFolder(folder: string): boolean {
  return folder === "" || folder === "/";
}

/** The `folder` input of `vector.getFolderAndFile` for the current folder. */
export function listingFolder(collectionId: string, folder: string): string[] {
  return isRootFolder(folder) ? [collectionRoot(collectionId)] : [collectionRoot(collectionId), folder];
}

/** The folder a click on breadcrumb segment `index` opens: "/" and segments 0..index joined. */
export function breadcrumbTarget(segments: readonly string[], index: number): string {
  return `/${segments.slice(0, index + 1).join("/")}`;
}

/** The current folder as a path inside the collection ("docs/2024"), whichever form it was given in. */
export function folderInCollection(collectionId: string, folder: string): string {
  const root = collectionRoot(collectionId);
  const inside = folder === root || folder.startsWith(`${root}/`) ? folder.slice(root.length) : folder;
  return inside.split("/").filter(Boolean).join("/");
}

/**
 * Whether a local upload shows in `folder`: at the root every item; below it only items whose
 * relative path lies under the folder, so single files show at the root only.
 */
export function showsInFolder(relativePath: string, collectionId: string, folder: string): boolean {
  const inside = folderInCollection(collectionId, folder);
  if (inside === "") return true;
  return relativePath.startsWith(`${inside}/`);
}
