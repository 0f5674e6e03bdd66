import { act, render, screen } from "@testing-library/react";
import { expect, it } from "vitest";
import { Toaster, toast } from "./toast";

it("toasts raised before the lazily loaded list mounted are shown once it has, with their kind", async () => {
  toast.error("Impossibile salvare");
  toast.success("Salvato");
  render(<Toaster />);
  await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
  expect(screen.getByText("Impossibile salvare").closest("[data-type]")?.getAttribute("data-type")).toBe("error");
  expect(screen.getByText("Salvato").closest("[data-type]")?.getAttribute("data-type")).toBe("success");
});
