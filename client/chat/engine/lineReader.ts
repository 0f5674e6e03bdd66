const LINE_FEED = 10;

function concat(chunks: Uint8Array[], length: number): Uint8Array {
  if (chunks.length === 1) return chunks[0];
  const bytes = new Uint8Array(length);
  let offset = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, offset);
    offset += chunk.length;
  }
  return bytes;
}

/**
 * Reads a byte stream of line-feed-ended lines and hands each non-empty line
 * to `onLine`, in order. Chunks are collected until one ends with a line feed;
 * whatever is collected when the stream ends is read as a last line. When the
 * connection fails, the complete lines already received are handed over
 * before the failure is rethrown. An exception from `onLine` cancels the body.
 */
export async function readLines(body: ReadableStream<Uint8Array>, onLine: (line: string) => void): Promise<void> {
  const reader = body.getReader();
  const decoder = new TextDecoder();
  const chunks: Uint8Array[] = [];
  let length = 0;
  let finished = false;

  const deliver = (bytes: Uint8Array, last: boolean) => {
    const lines = decoder.decode(bytes, { stream: !last }).split("\n");
    for (const line of lines) if (line !== "") onLine(line);
  };
  const takeCollected = () => {
    const bytes = concat(chunks, length);
    chunks.length = 0;
    length = 0;
    return bytes;
  };

  try {
    for (;;) {
      let result: ReadableStreamReadResult<Uint8Array>;
      try {
        result = await reader.read();
      } catch (error) {
        const bytes = takeCollected();
        const end = bytes.lastIndexOf(LINE_FEED);
        if (end >= 0) deliver(bytes.subarray(0, end + 1), false);
        finished = true;
        throw error;
      }
      if (result.done) break;
      const chunk = result.value;
      if (chunk.length === 0) continue;
      chunks.push(chunk);
      length += chunk.length;
      if (chunk[chunk.length - 1] === LINE_FEED) deliver(takeCollected(), false);
    }
    if (length > 0) deliver(takeCollected(), true);
    finished = true;
  } finally {
    if (!finished) reader.cancel().catch(() => undefined);
    reader.releaseLock();
  }
}
