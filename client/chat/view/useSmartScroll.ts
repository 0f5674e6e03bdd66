import { useCallback, useEffect, useRef, useState } from "react";

/** Distance from the end, in px, that still counts as "at the bottom". */
export const BOTTOM_SLACK = 10;

function distanceToEnd(element: HTMLElement): number {
  return element.scrollHeight - element.scrollTop - element.clientHeight;
}

/**
 * Keeps a scrolling list at its end while the user is there: whenever its
 * content grows or shrinks and the list was at the bottom, it scrolls to the
 * end on the next turn of the event loop. Once the user scrolls up, new
 * content leaves the list where it is. The content is watched for added,
 * removed and changed nodes, and (through `contentRef`, the element holding
 * the items) for size changes that come without one: images, animations.
 */
export function useSmartScroll<T extends HTMLElement, C extends HTMLElement = HTMLElement>() {
  const containerRef = useRef<T>(null);
  const contentRef = useRef<C>(null);
  const atBottom = useRef(true);
  const [isAtBottom, setIsAtBottom] = useState(true);

  const scrollToBottom = useCallback(() => {
    const element = containerRef.current;
    if (!element) return;
    element.scrollTop = element.scrollHeight;
    atBottom.current = true;
    setIsAtBottom(true);
  }, []);

  useEffect(() => {
    const element = containerRef.current;
    if (!element) return;
    let height = element.scrollHeight;
    let lastTop = element.scrollTop;
    let timer: ReturnType<typeof setTimeout> | undefined;

    // Content may grow between our own scroll to the end and its scroll event:
    // a list that was at the bottom and has not moved up stays there.
    const measure = () => {
      const top = element.scrollTop;
      atBottom.current = distanceToEnd(element) <= BOTTOM_SLACK || (atBottom.current && top >= lastTop - 1);
      lastTop = top;
      setIsAtBottom(atBottom.current);
    };
    const follow = () => {
      timer = undefined;
      if (!atBottom.current) return;
      element.scrollTop = element.scrollHeight;
      lastTop = element.scrollTop;
    };
    const heightChanged = () => {
      const next = element.scrollHeight;
      if (next === height) return;
      height = next;
      if (!atBottom.current) return;
      // Shrinking content pulls the scroll position up with it; that move is not the user's.
      lastTop = Math.min(lastTop, element.scrollTop);
      if (timer === undefined) timer = setTimeout(follow, 0);
    };
    const observer = new MutationObserver(() => {
      // A scroll upwards whose event has not been delivered yet still counts.
      if (element.scrollTop < lastTop - 1) measure();
      heightChanged();
    });
    const resizes = typeof ResizeObserver === "undefined" ? undefined : new ResizeObserver(heightChanged);

    element.scrollTop = element.scrollHeight;
    measure();
    observer.observe(element, { childList: true, subtree: true, characterData: true });
    if (contentRef.current) resizes?.observe(contentRef.current);
    element.addEventListener("scroll", measure, { passive: true });
    return () => {
      observer.disconnect();
      resizes?.disconnect();
      element.removeEventListener("scroll", measure);
      if (timer !== undefined) clearTimeout(timer);
    };
  }, []);

  return { containerRef, contentRef, isAtBottom, scrollToBottom };
}
