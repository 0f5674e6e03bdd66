import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { MemoryRouter, Route, Routes } from "react-router";
import type { ReactNode } from "react";
import { useRouter } from "./useRouter";

const wrapper = ({ children }: { children: ReactNode }) => (
  <MemoryRouter initialEntries={["/inter/chat/c1?tab=files&x=1"]}>
    <Routes>
      <Route path="/inter/chat/:chatId" element={children} />
      <Route path="*" element={children} />
    </Routes>
  </MemoryRouter>
);

describe("useRouter", () => {
  it("reads the location and navigates with push, replace and back", () => {
    const { result } = renderHook(useRouter, { wrapper });
    expect(result.current.pathname).toBe("/inter/chat/c1");
    expect(result.current.query).toEqual({ tab: "files", x: "1" });
    expect(result.current.asPath).toBe("/inter/chat/c1?tab=files&x=1");
    expect(result.current.params).toEqual({ chatId: "c1" });
    act(() => result.current.push("/dc"));
    act(() => result.current.replace("/userpage"));
    expect(result.current.pathname).toBe("/userpage");
    act(() => result.current.back());
    expect(result.current.pathname).toBe("/inter/chat/c1");
  });
});
