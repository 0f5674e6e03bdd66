const ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const ID_LENGTH = 16;
// 62 * 4 = 248: bytes at or above it are redrawn so every character stays equally likely.
const UNBIASED_LIMIT = 248;

/** A 16-character id drawn uniformly from the 62 letters and digits. */
export function createClientId(): string {
  let id = "";
  const bytes = new Uint8Array(32);
  while (id.length < ID_LENGTH) {
    crypto.getRandomValues(bytes);
    for (let i = 0; i < bytes.length && id.length < ID_LENGTH; i++) {
      if (bytes[i] < UNBIASED_LIMIT) id += ALPHABET[bytes[i] % ALPHABET.length];
    }
  }
  return id;
}
