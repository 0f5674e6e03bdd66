import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { MessageReasoning } from "./MessageReasoning";

describe("reasoning block", () => {
  it("spins while the answer streams, then folds and unfolds its body", async () => {
    const { rerender } = render(<MessageReasoning isLoading reasoning="**step** one" boxAddress="" />);
    expect(screen.getByText("Reasoning")).toBeTruthy();
    expect(screen.queryByRole("button")).toBeNull();
    expect(screen.getByTestId("message-reasoning").querySelector("strong")?.textContent).toBe("step");

    rerender(<MessageReasoning isLoading={false} reasoning="**step** one" boxAddress="" />);
    expect(screen.getByText("Reasoned for a few seconds")).toBeTruthy();
    const toggle = screen.getByRole("button");
    expect(toggle.getAttribute("aria-expanded")).toBe("true");
    fireEvent.click(toggle);
    expect(toggle.getAttribute("aria-expanded")).toBe("false");
    await screen.findByText("Reasoned for a few seconds");
    fireEvent.click(toggle);
    expect(screen.getByTestId("message-reasoning")).toBeTruthy();
  });
});
