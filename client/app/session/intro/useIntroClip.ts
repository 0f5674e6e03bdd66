import { useEffect, useState } from "react";
import { introClips, pickClip } from "./introClip";

/** A blob URL of the sign-in clip once it is loaded; undefined before, or when none can play. */
export function useIntroClip(): string | undefined {
  const [url, setUrl] = useState<string>();
  useEffect(() => {
    const probe = document.createElement("video");
    const clip = pickClip(introClips, (type) => probe.canPlayType(type));
    if (!clip) return;
    let objectUrl: string | undefined;
    let cancelled = false;
    fetch(clip.src)
      .then((response) => {
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        return response.blob();
      })
      .then((blob) => {
        if (cancelled) return;
        objectUrl = URL.createObjectURL(blob);
        setUrl(objectUrl);
      })
      .catch((error: unknown) => console.warn("Intro clip not loaded:", error));
    return () => {
      cancelled = true;
      if (objectUrl) URL.revokeObjectURL(objectUrl);
    };
  }, []);
  return url;
}
