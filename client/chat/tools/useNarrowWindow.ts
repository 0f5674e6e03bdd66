import { useEffect, useState } from "react";

const WIDE_FROM_PX = 768;

function isNarrow(): boolean {
  return window.innerWidth < WIDE_FROM_PX;
}

/** True while the window is narrower than 768 px; follows resizing. */
export function useNarrowWindow(): boolean {
  const [narrow, setNarrow] = useState(isNarrow);
  useEffect(() => {
    const onResize = () => setNarrow(isNarrow());
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  return narrow;
}
