import { describe, expect, it } from "vitest";
import { formatSize, progressLabel, registryByline } from "./registryFormat";

describe("registry card texts", () => {
  it.each([
    [524_288, "512 KB"],
    [3_145_728, "3.0 MB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1.0 MB"],
  ])("%i bytes are %s", (bytes, text) => expect(formatSize(bytes)).toBe(text));

  it("builds the byline from what is known", () => {
    expect(registryByline(undefined, undefined, 0)).toBe("di Unknown");
    expect(registryByline("Demo", 524_288, 1200)).toBe(`di Demo • 512 KB • ${(1200).toLocaleString()} download`);
  });

  it.each([[0, "Preparazione..."], [29.9, "Preparazione..."], [30, "Download in corso..."], [70, "Finalizzazione..."], [100, "Completato!"]])(
    "progress %d reads %s",
    (progress, label) => expect(progressLabel(progress)).toBe(label),
  );
});
