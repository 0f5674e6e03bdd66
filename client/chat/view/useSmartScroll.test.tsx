import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useSmartScroll } from "./useSmartScroll";

/** A scroller with a layout of its own: a content height, a 400 px window, a clamped position. */
function fakeLayout(element: HTMLElement, layout: { height: number; top: number }) {
  const client = 400;
  const clamp = () => (layout.top = Math.max(0, Math.min(layout.top, layout.height - client)));
  Object.defineProperties(element, {
    clientHeight: { get: () => client, configurable: true },
    scrollHeight: { get: () => layout.height, configurable: true },
    scrollTop: {
      configurable: true,
      get: () => clamp(),
      set: (value: number) => {
        layout.top = value;
        clamp();
      },
    },
  });
}

let resized: () => void = () => {};
const layout = { height: 1000, top: 0 };

function List() {
  const { containerRef, contentRef, isAtBottom } = useSmartScroll<HTMLDivElement, HTMLDivElement>();
  return (
    <div
      ref={(element) => {
        if (element) fakeLayout(element, layout);
        containerRef.current = element;
      }}
      data-testid="list"
      data-at-bottom={isAtBottom}
    >
      <div ref={contentRef} />
    </div>
  );
}

describe("smart scrolling", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    Object.assign(layout, { height: 1000, top: 0 });
    vi.stubGlobal(
      "ResizeObserver",
      class {
        constructor(callback: () => void) {
          resized = callback;
        }
        observe() {}
        disconnect() {}
      },
    );
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it("keeps following when shrinking content pulls the position up before it grows again", () => {
    const { getByTestId } = render(<List />);
    const list = getByTestId("list");
    expect(layout.top).toBe(600);

    layout.height = 920; // a part collapses: the browser clamps the position to 520
    act(() => resized());
    layout.height = 1100; // then the answer grows, before the clamp's scroll event arrives
    act(() => {
      resized();
      list.dispatchEvent(new Event("scroll"));
      vi.runAllTimers();
    });
    expect(list.dataset.atBottom).toBe("true");
    expect(layout.top).toBe(700);
  });

  it("stays where the user scrolled up to while content grows", () => {
    const { getByTestId } = render(<List />);
    const list = getByTestId("list");
    act(() => {
      layout.top = 300;
      list.dispatchEvent(new Event("scroll"));
    });
    expect(list.dataset.atBottom).toBe("false");
    layout.height = 1400;
    act(() => {
      resized();
      vi.runAllTimers();
    });
    expect(layout.top).toBe(300);
  });
});
