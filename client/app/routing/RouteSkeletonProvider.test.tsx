import { render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { MemoryRouter } from "react-router";
import { Router } from "./routes";

vi.mock("../../knowledge/settings/PageVectorSettings", () => ({ PageVectorSettings: () => <section data-screen="PageVectorSettings" /> }));

describe("RouteSkeletonProvider", () => {
  it("shows the path's placeholder until the screen's code has loaded", async () => {
    const { container } = render(
      <MemoryRouter initialEntries={["/dc/vector/v1/settings"]}>
        <Router />
      </MemoryRouter>,
    );
    expect(container.querySelector('[data-skeleton="DCSettingsSkeleton"]')).not.toBeNull();
    expect(screen.getByLabelText("Caricamento").getAttribute("aria-busy")).toBe("true");
    await waitFor(() => expect(container.querySelector('[data-screen="PageVectorSettings"]')).not.toBeNull());
    expect(container.querySelector("[data-skeleton]")).toBeNull();
  });
});
