import { describe, expect, it } from "vitest";
import { introClips, pickClip } from "./introClip";

describe("pickClip", () => {
  it.each<[string, string[], string | undefined]>([
    ["a player without an H.264 decoder takes the WebM clip", ["video/webm"], "/intro.webm"],
    ["a player with every decoder still prefers WebM", ["video/webm", "video/mp4"], "/intro.webm"],
    ["a player without WebM takes the MP4 clip", ["video/mp4"], "/intro.mp4"],
    ["a player that takes neither gets none", [], undefined],
  ])("%s", (_name, playable, expected) => {
    expect(pickClip(introClips, (type) => (playable.includes(type) ? "maybe" : ""))?.src).toBe(expected);
  });
});
