import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { LoadingScreen } from "./LoadingScreen";

const setBoxAddress = vi.hoisted(() => vi.fn());
vi.mock("../../core/boxAddress/useBoxAddress", () => ({ useBoxAddress: () => ({ boxAddress: "http://old.box:3000", setBoxAddress }) }));

describe("loading screen", () => {
  it("changes the server address only to a non-empty trimmed value", () => {
    render(<LoadingScreen />);
    expect(screen.getByText("Cerco veltrium nell'aria")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Cambia posizione server" }));
    const field = screen.getByLabelText("Indirizzo Server") as HTMLInputElement;
    expect(field.value).toBe("http://old.box:3000");

    fireEvent.change(field, { target: { value: "   " } });
    fireEvent.click(screen.getByRole("button", { name: "Applica" }));
    expect(setBoxAddress).not.toHaveBeenCalled();
    expect(screen.getByLabelText("Indirizzo Server")).toBeTruthy();

    fireEvent.change(field, { target: { value: "  https://new.box:3000 " } });
    fireEvent.click(screen.getByRole("button", { name: "Applica" }));
    expect(setBoxAddress).toHaveBeenCalledWith("https://new.box:3000");
    expect(screen.queryByLabelText("Indirizzo Server")).toBeNull();
  });
});
