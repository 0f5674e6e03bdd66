// The sign-in clip comes in two encodings of one picture. WebKitGTK refuses MP4 altogether without
// an H.264 decoder (absent on a fresh system) but plays VP9 WebM with the decoders it depends on.
// Its media player cannot read the app's own URL scheme either, so the clip is fetched and played
// from a blob URL.

export const introClips = [
  { src: "/intro.webm", type: "video/webm" },
  { src: "/intro.mp4", type: "video/mp4" },
] as const;

/** The first clip the player says it can play, if any. */
export function pickClip<T extends { type: string }>(clips: readonly T[], canPlayType: (type: string) => string): T | undefined {
  return clips.find((clip) => canPlayType(clip.type) !== "");
}
