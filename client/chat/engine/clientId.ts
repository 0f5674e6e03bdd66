const ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const ID_LENGTH = 16;
// 62 * 4 = 248: bytes at or above it are redrawn so every character stays equally likely.
const UNBIASED_LIMIT = 248;
// Random bytes are drawn in batches: a streamed answer makes one id per update.
const pool = new Uint8Array(4096);
let poolIndex = pool.length;

function randomByte(): number {
  if (poolIndex === pool.length) {
    crypto.getRandomValues(pool);
    poolIndex = 0;
  }
  return pool[poolIndex++];
}

/** A 16-character id drawn uniformly from the 62 letters and digits. */
export function createClientId(): string {
  let id = "";
  while (id.length < ID_LENGTH) {
    const byte = randomByte();
    if (byte < UNBIASED_LIMIT) id += ALPHABET[byte % ALPHABET.length];
  }
  return id;
}
