import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { TeamSwitcher } from "./TeamSwitcher";

describe("TeamSwitcher", () => {
  it.each([
    ["abigail", "AB"],
    ["Zoë Ørsted", "ZO"],
    ["é", "É"],
    ["", ""],
  ])("without a picture, %j shows %j in the avatar", (name, expected) => {
    render(<TeamSwitcher teams={[{ name, logo: "", plan: "Personal" }]} />);
    expect(screen.getByTestId("team-initials").textContent).toBe(expected);
    expect(screen.getByText("Personal")).toBeTruthy();
  });

  it("shows the picture instead of initials when there is one", () => {
    const { container } = render(<TeamSwitcher teams={[{ name: "abigail", logo: "http://box.test/me.png", plan: "Personal" }]} />);
    expect(container.querySelector("img")?.getAttribute("src")).toBe("http://box.test/me.png");
    expect(screen.queryByTestId("team-initials")).toBeNull();
  });
});
