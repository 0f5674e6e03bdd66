import { mkdirSync, readFileSync, writeFileSync, existsSync } from "node:fs";
import { createHash } from "node:crypto";
import { join } from "node:path";

export interface Blob {
  bytes: Buffer;
  contentType: string;
}

/** Uploaded bytes by storage key; kept on disk under the data folder when there is one. */
export class BlobStore {
  private readonly memory = new Map<string, Blob>();
  private readonly dir: string | null;

  constructor(dataDir: string | null) {
    this.dir = dataDir ? join(dataDir, "blobs") : null;
    if (this.dir) mkdirSync(this.dir, { recursive: true });
  }

  // Keys come from clients: on disk they are stored under a hash, never as a path.
  private fileOf(key: string): string {
    return join(this.dir as string, createHash("sha256").update(key).digest("hex"));
  }

  put(key: string, blob: Blob): void {
    this.memory.set(key, blob);
    if (this.dir) {
      writeFileSync(this.fileOf(key), blob.bytes);
      writeFileSync(`${this.fileOf(key)}.type`, blob.contentType);
    }
  }

  get(key: string): Blob | undefined {
    const hit = this.memory.get(key);
    if (hit || !this.dir || !existsSync(this.fileOf(key))) return hit;
    return { bytes: readFileSync(this.fileOf(key)), contentType: readFileSync(`${this.fileOf(key)}.type`, "utf8") };
  }
}
