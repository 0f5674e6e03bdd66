// Unpacks a WOFF (version 1) font into the TrueType/OpenType file it wraps.
import { inflateSync } from "node:zlib";

type TableEntry = { tag: string; offset: number; compLength: number; origLength: number; checksum: number };

export function woffToSfnt(woff: Uint8Array): Uint8Array {
  const input = Buffer.from(woff.buffer, woff.byteOffset, woff.byteLength);
  if (input.toString("latin1", 0, 4) !== "wOFF") throw new Error("not a WOFF font");
  const flavor = input.readUInt32BE(4);
  const numTables = input.readUInt16BE(12);
  const entries: TableEntry[] = [];
  for (let i = 0; i < numTables; i++) {
    const at = 44 + i * 20;
    entries.push({
      tag: input.toString("latin1", at, at + 4),
      offset: input.readUInt32BE(at + 4),
      compLength: input.readUInt32BE(at + 8),
      origLength: input.readUInt32BE(at + 12),
      checksum: input.readUInt32BE(at + 16),
    });
  }
  const tables = entries.map((e) => {
    const stored = input.subarray(e.offset, e.offset + e.compLength);
    const data = e.compLength < e.origLength ? inflateSync(stored) : stored;
    if (data.length !== e.origLength) throw new Error(`table ${e.tag} has the wrong length`);
    return data;
  });

  const headerLength = 12 + 16 * numTables;
  const padded = (n: number) => (n + 3) & ~3;
  const total = tables.reduce((sum, t) => sum + padded(t.length), headerLength);
  const out = Buffer.alloc(total);
  const power = 2 ** Math.floor(Math.log2(numTables));
  out.writeUInt32BE(flavor, 0);
  out.writeUInt16BE(numTables, 4);
  out.writeUInt16BE(power * 16, 6);
  out.writeUInt16BE(Math.log2(power), 8);
  out.writeUInt16BE(numTables * 16 - power * 16, 10);
  let offset = headerLength;
  entries.forEach((e, i) => {
    const record = 12 + i * 16;
    out.write(e.tag, record, "latin1");
    out.writeUInt32BE(e.checksum, record + 4);
    out.writeUInt32BE(offset, record + 8);
    out.writeUInt32BE(tables[i].length, record + 12);
    tables[i].copy(out, offset);
    offset += padded(tables[i].length);
  });
  return new Uint8Array(out.buffer, out.byteOffset, out.length);
}

/** The checksum of one table as the font file format defines it. */
export function tableChecksum(data: Uint8Array): number {
  const bytes = Buffer.alloc((data.length + 3) & ~3);
  bytes.set(data);
  let sum = 0;
  for (let i = 0; i < bytes.length; i += 4) sum = (sum + bytes.readUInt32BE(i)) >>> 0;
  return sum;
}
