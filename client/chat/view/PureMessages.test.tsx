import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ChatMessage, MessagePart, ToolInvocation } from "../engine/types";
import { sameMessageItem, type MessageItemProps } from "./MessageItem";
import { PureMessages } from "./PureMessages";

const renders = new Map<string, number>();
vi.mock("../tools/ToolRenderer", () => ({
  ToolRenderer: ({ toolInvocation }: { toolInvocation: ToolInvocation }) => {
    renders.set(toolInvocation.toolCallId, (renders.get(toolInvocation.toolCallId) ?? 0) + 1);
    return <div data-testid={`tool-${toolInvocation.toolCallId}`}>{toolInvocation.state}</div>;
  },
}));

const tool = (toolCallId: string, invocation: Partial<ToolInvocation> = {}): MessagePart =>
  ({ type: "tool-invocation", toolInvocation: { toolCallId, toolName: "calculate", state: "call", args: {}, ...invocation } }) as MessagePart;
const text = (value: string): MessagePart => ({ type: "text", text: value });
const message = (id: string, role: ChatMessage["role"], parts: MessagePart[]): ChatMessage => ({
  id,
  role,
  content: "",
  parts,
});

/**
 * A layout for jsdom: the message list is a window of `viewport` px over rows 10 px tall per
 * character of their text, its height what the list draws (the header inset, the space kept for rows out of the window, the
 * drawn rows), its scroll position clamped to that height.
 */
const layout = { viewport: 100_000 };
const rowHeight = (row: Element) => 10 * (row.textContent?.length ?? 0);
const scrolled = new WeakMap<HTMLElement, number>();
const isList = (element: HTMLElement) => element.dataset.testid === "messages";
function listHeight(list: HTMLElement): number {
  const rows = list.querySelector<HTMLElement>('[role="list"]');
  if (!rows) return layout.viewport;
  const px = (value: string) => Number.parseFloat(value) || 0;
  const drawn = [...rows.querySelectorAll("[data-index]")].reduce((sum, row) => sum + rowHeight(row), 0);
  return px(list.style.paddingTop) + px(rows.style.paddingTop) + drawn + px(rows.style.paddingBottom);
}
const maxTop = (list: HTMLElement) => Math.max(0, listHeight(list) - layout.viewport);

beforeEach(() => {
  const proto = HTMLElement.prototype;
  vi.spyOn(proto, "clientHeight", "get").mockImplementation(function (this: HTMLElement) {
    return isList(this) ? layout.viewport : 0;
  });
  vi.spyOn(proto, "offsetHeight", "get").mockImplementation(function (this: HTMLElement) {
    return this.dataset.index === undefined ? 0 : rowHeight(this);
  });
  vi.spyOn(proto, "scrollHeight", "get").mockImplementation(function (this: HTMLElement) {
    return isList(this) ? Math.max(listHeight(this), layout.viewport) : 0;
  });
  vi.spyOn(Element.prototype, "scrollTop", "get").mockImplementation(function (this: Element) {
    return this instanceof HTMLElement ? Math.min(scrolled.get(this) ?? 0, maxTop(this)) : 0;
  });
  vi.spyOn(Element.prototype, "scrollTop", "set").mockImplementation(function (this: Element, top: number) {
    if (!(this instanceof HTMLElement)) return;
    scrolled.set(this, Math.max(0, Math.min(top, maxTop(this))));
    // Browsers report a moved position with a scroll event, on a later turn.
    setTimeout(() => this.dispatchEvent(new Event("scroll")), 0);
  });
  Element.prototype.scrollTo = function (this: Element, options?: ScrollToOptions | number) {
    if (typeof options === "object" && options.top !== undefined) this.scrollTop = options.top;
  };
});
afterEach(() => {
  vi.restoreAllMocks();
  Reflect.deleteProperty(Element.prototype, "scrollTo");
  layout.viewport = 100_000;
});

describe("message item redraw rule", () => {
  const base: MessageItemProps = { chatId: "c", isLoading: false, boxAddress: "", message: message("a", "assistant", [text("hi"), tool("t1")]) };
  const withParts = (parts: MessagePart[]) => ({ ...base, message: { ...base.message, parts } });
  const [hi, t1] = base.message.parts;

  it.each([
    ["a new snapshot sharing every part", withParts([hi, t1]), true],
    ["an equal text in a new part object", withParts([text("hi"), t1]), true],
    ["a longer text", withParts([text("hi there"), t1]), false],
    ["one more part", withParts([hi, t1, text("x")]), false],
    ["new partial arguments of a call in the same state", withParts([hi, tool("t1", { args: { a: 1 } })]), true],
    ["a call turned into a result", withParts([hi, tool("t1", { state: "result", result: 1 })]), false],
    ["the loading flag", { ...base, isLoading: true }, false],
    ["the message id", { ...base, message: { ...base.message, id: "b" } }, false],
  ])("%s", (_name, next, same) => {
    expect(sameMessageItem(base, next)).toBe(same);
  });

  it("compares results by value, not identity", () => {
    const before = withParts([hi, tool("t1", { state: "result", result: { list: [1, { a: "x" }] } })]);
    expect(sameMessageItem(before, withParts([hi, tool("t1", { state: "result", result: { list: [1, { a: "x" }] } })]))).toBe(true);
    expect(sameMessageItem(before, withParts([hi, tool("t1", { state: "result", result: { list: [1, { a: "y" }] } })]))).toBe(false);
  });
});

describe("PureMessages", () => {
  it("redraws only the message whose parts changed while an answer streams", () => {
    renders.clear();
    const first = message("a1", "assistant", [tool("old"), text("first answer")]);
    const user = message("u2", "user", [text("again")]);
    let answer = message("a2", "assistant", [tool("new"), text("par")]);
    const view = (messages: ChatMessage[]) => (
      <PureMessages chatId="c" messages={messages} status="streaming" boxAddress="" />
    );
    const { rerender } = render(view([first, user, answer]));
    expect(renders.get("old")).toBe(1);
    expect(renders.get("new")).toBe(1);

    // What the engine publishes: new list and message objects, unchanged parts shared.
    for (const more of ["tial", " answer"]) {
      const [call, partial] = answer.parts as [MessagePart, { type: "text"; text: string }];
      answer = { ...answer, parts: [call, { type: "text", text: partial.text + more }] };
      rerender(view([{ ...first }, { ...user }, answer]));
    }
    expect(screen.getAllByTestId("message-content").at(-1)?.textContent).toBe("partial answer");
    expect(renders.get("old")).toBe(1);
    expect(renders.get("new")).toBe(1);

    answer = { ...answer, parts: [tool("new", { state: "result", result: 42 }), answer.parts[1]] };
    rerender(view([first, user, answer]));
    expect(screen.getByTestId("tool-new").textContent).toBe("result");
    expect(renders.get("old")).toBe(1);
  });

  it("shows the greeting for an empty chat, and the waiting row only after a second without an answer", () => {
    vi.useFakeTimers();
    try {
      const { rerender } = render(<PureMessages chatId="c" messages={[]} status="ready" boxAddress="" />);
      expect(screen.getByText("Ciao da Veltrium!")).toBeTruthy();
      expect(screen.queryByTestId("thinking-message")).toBeNull();

      const sent = [message("u1", "user", [text("hello")])];
      rerender(<PureMessages chatId="c" messages={sent} status="submitted" boxAddress="" />);
      act(() => vi.advanceTimersByTime(999));
      expect(screen.queryByTestId("thinking-message")).toBeNull();
      act(() => vi.advanceTimersByTime(1));
      expect(screen.getByText("Fammi pensare ...")).toBeTruthy();

      rerender(<PureMessages chatId="c" messages={[...sent, message("a1", "assistant", [text("h")])]} status="streaming" boxAddress="" />);
      expect(screen.queryByTestId("thinking-message")).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it("slides in only the messages that arrive after the chat was drawn, and starts afresh in another chat", () => {
    const sliding = () => [...document.querySelectorAll("[data-role]")].map((item) => item.classList.contains("animate-message-enter"));
    const loaded = [message("u1", "user", [text("q")]), message("a1", "assistant", [text("a")])];
    const { rerender } = render(<PureMessages chatId="c" messages={loaded} status="ready" boxAddress="" />);
    expect(sliding()).toEqual([false, false]);

    const sent = [...loaded, message("u2", "user", [text("again")])];
    rerender(<PureMessages chatId="c" messages={sent} status="submitted" boxAddress="" />);
    rerender(<PureMessages chatId="c" messages={[...sent, message("a2", "assistant", [text("b")])]} status="streaming" boxAddress="" />);
    expect(sliding()).toEqual([false, false, true, true]);

    rerender(<PureMessages chatId="other" messages={loaded} status="ready" boxAddress="" />);
    expect(sliding()).toEqual([false, false]);
  });

  it("keeps every message in order and in place across a long chat as answers arrive", () => {
    const chat = Array.from({ length: 99 }, (_, i) => message(`m${i}`, i % 2 ? "assistant" : "user", [text(`text ${i}`)]));
    const items = () => [...document.querySelectorAll("[data-role]")];
    const { rerender } = render(<PureMessages chatId="c" messages={chat} status="streaming" boxAddress="" />);
    const answered = items()[98];

    const next = [...chat, message("u99", "user", [text("text 99")]), message("a100", "assistant", [text("text 100")])];
    rerender(<PureMessages chatId="c" messages={next} status="streaming" boxAddress="" />);
    expect(items().map((item) => item.textContent)).toEqual(next.map((_, i) => `text ${i}`));
    expect(items()[98]).toBe(answered);
  });

  describe("in a long chat", () => {
    const chat = Array.from({ length: 150 }, (_, i) => message(`m${i}`, i % 2 ? "assistant" : "user", [text(`text ${i}`)]));
    const drawnTexts = () => [...document.querySelectorAll("[data-role]")].map((item) => item.textContent);
    const list = () => screen.getByTestId("messages");
    const scrollTo = (top: number) =>
      act(() => {
        list().scrollTop = top;
        fireEvent.scroll(list());
      });
    // Timers and the observers' callbacks in between, then the scroll event a browser sends once
    // its layout has moved the position; again while that left timers behind (updates made in a
    // timer are drawn only when act ends), such as the rows added beyond the window after opening.
    const settle = async () => {
      for (let round = 0; round === 0 || (vi.getTimerCount() > 0 && round < 20); round++) {
        await act(async () => {
          await vi.runAllTimersAsync();
          fireEvent.scroll(list());
          await vi.runAllTimersAsync();
        });
      }
    };
    beforeEach(() => {
      vi.useFakeTimers();
      layout.viewport = 400;
    });
    afterEach(() => vi.useRealTimers());

    it("draws only the rows around the window, and every message is reachable, in order, scrolling up to the top", async () => {
      render(<PureMessages chatId="c" messages={chat} status="ready" boxAddress="" />);
      await settle();
      const atOpen = drawnTexts();
      expect(atOpen.at(-1)).toBe("text 149");
      expect(atOpen.length).toBeLessThan(chat.length / 3);

      const seen = new Map<number, string | null>();
      const collect = () =>
        document.querySelectorAll<HTMLElement>("[data-index]").forEach((row) => seen.set(Number(row.dataset.index), row.textContent));
      collect();
      while (list().scrollTop > 0) {
        scrollTo(list().scrollTop - layout.viewport);
        collect();
      }
      expect(drawnTexts()[0]).toBe("text 0");
      expect([...seen.keys()].sort((a, b) => a - b)).toEqual(chat.map((_, i) => i));
      expect([...seen].every(([index, content]) => content === `text ${index}`)).toBe(true);
      expect(screen.getAllByRole("listitem")[0].getAttribute("aria-setsize")).toBe("150");
    });

    it("opens with only the rows in the window, and draws ten more beyond it once the page is idle", async () => {
      render(<PureMessages chatId="c" messages={chat} status="ready" boxAddress="" />);
      const atOpen = drawnTexts();
      // 400 px of rows 80 px tall.
      expect(atOpen.length).toBeLessThanOrEqual(6);
      expect(atOpen.at(-1)).toBe("text 149");
      await settle();
      const first = chat.length - atOpen.length - 10;
      expect(drawnTexts()).toEqual(chat.slice(first).map((_, i) => `text ${first + i}`));
    });

    it("follows a streaming answer at the bottom, stays put once scrolled up, and follows again from the button", async () => {
      let answer = message("a", "assistant", [text("a")]);
      const view = () => <PureMessages chatId="c" messages={[...chat, answer]} status="streaming" boxAddress="" />;
      const { rerender } = render(view());
      await settle();
      const grow = async (more: string) => {
        answer = { ...answer, parts: [text((answer.parts[0] as { text: string }).text + more)] };
        rerender(view());
        await settle();
      };
      const gap = () => list().scrollHeight - list().scrollTop - layout.viewport;

      const long = " and then some more words".repeat(3);
      await grow(long);
      expect(gap()).toBeLessThanOrEqual(10);

      scrollTo(list().scrollTop - 2000);
      const held = list().scrollTop;
      await grow(long);
      expect(list().scrollTop).toBe(held);
      const button = screen.getByRole("button", { name: "Scroll to bottom" });

      act(() => button.click());
      await settle();
      await grow(long);
      expect(gap()).toBeLessThanOrEqual(10);
    });

    it("keeps following when a row above the window changes size before following's scroll event, and holds the messages in place once scrolled up", async () => {
      // Resize observers that report when told to.
      const observed = new Map<Element, ResizeObserverCallback>();
      vi.stubGlobal(
        "ResizeObserver",
        class {
          constructor(private readonly callback: ResizeObserverCallback) {}
          observe(target: Element) {
            observed.set(target, this.callback);
          }
          unobserve(target: Element) {
            observed.delete(target);
          }
          disconnect() {}
        },
      );
      let answer = message("a", "assistant", [text("a")]);
      const view = () => <PureMessages chatId="c" messages={[...chat, answer]} status="streaming" boxAddress="" />;
      const { rerender } = render(view());
      await settle();
      const gap = () => list().scrollHeight - list().scrollTop - layout.viewport;
      const long = " and then some more words".repeat(3);

      for (const round of [1, 2]) {
        answer = { ...answer, parts: [text((answer.parts[0] as { text: string }).text + long)] };
        rerender(view());
        // Following moves the list to the new end; its scroll event is still to come.
        await act(async () => vi.runOnlyPendingTimersAsync());
        expect(gap()).toBeLessThanOrEqual(10);
        // Meanwhile a row above the window grows, like a picture arriving, and reports its size.
        const above = document.querySelector<HTMLElement>(`[data-index="${chat.length - 5 - round}"]`);
        expect(above).not.toBeNull();
        act(() => {
          above?.querySelector('[data-testid="message-content"]')?.append(" grown".repeat(4));
          observed.get(above as HTMLElement)?.([{ target: above } as unknown as ResizeObserverEntry], {} as ResizeObserver);
        });
        await settle();
        expect(gap()).toBeLessThanOrEqual(10);
      }

      // Scrolled up, the messages on screen keep their place as a row above them grows.
      scrollTo(list().scrollTop - 2000);
      await settle();
      const held = list().scrollTop;
      const first = Number(document.querySelector<HTMLElement>("[data-index]")?.dataset.index);
      const above = document.querySelector<HTMLElement>(`[data-index="${first + 1}"]`) as HTMLElement;
      act(() => {
        above.querySelector('[data-testid="message-content"]')?.append(" grown".repeat(4));
        observed.get(above)?.([{ target: above } as unknown as ResizeObserverEntry], {} as ResizeObserver);
      });
      await settle();
      expect(list().scrollTop).toBe(held + 240);
      vi.unstubAllGlobals();
    });
  });
});
