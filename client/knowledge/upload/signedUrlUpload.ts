/** Upload of raw bytes to a signed storage address handed out by the appliance. */

export interface SignedUploadRequest {
  name: string;
  path: string;
  contentType: string;
}

export interface SignedUploadAddress {
  url: string;
  method?: string;
}

/** Asks the appliance for a signed address (the storage.generateV4UploadSignedUrl procedure). */
export type GenerateSignedUrl = (input: SignedUploadRequest) => Promise<SignedUploadAddress | null | undefined>;

export interface StoredKey {
  key: string;
}

/**
 * Stores `file` under `path` + `name`. Any failure (no address, a non-2xx answer, an
 * exception) yields undefined; callers show their own message. The transfer carries
 * no authentication: the signed address is the permission.
 */
export async function uploadWithSignedUrl(
  generateSignedUrl: GenerateSignedUrl,
  file: Blob,
  name: string,
  path: string,
): Promise<StoredKey | undefined> {
  try {
    const address = await generateSignedUrl({ name, path, contentType: file.type });
    if (!address || typeof address.url !== "string" || address.url === "") return undefined;
    const response = await fetch(address.url, {
      method: address.method || "PUT",
      headers: file.type ? { "Content-Type": file.type } : undefined,
      body: file,
      credentials: "omit",
    });
    return response.ok ? { key: path + name } : undefined;
  } catch {
    return undefined;
  }
}
