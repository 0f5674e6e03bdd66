import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { InlineNameEdit } from "./InlineNameEdit";

function setup(name = "Manuali") {
  const onSave = vi.fn();
  render(<InlineNameEdit name={name} saving={false} onSave={onSave} />);
  return { onSave, user: userEvent.setup() };
}

async function edit(user: ReturnType<typeof userEvent.setup>, text: string) {
  await user.click(screen.getByRole("button", { name: "Edit name" }));
  const field = screen.getByRole("textbox", { name: "Collection name" });
  await user.clear(field);
  if (text) await user.type(field, text);
  return field;
}

describe("inline name editor", () => {
  it.each([
    ["Enter saves the trimmed text", "  Nuovo nome ", "{Enter}", ["Nuovo nome"]],
    ["leaving the field saves", "Altro", "{Tab}", ["Altro"]],
    ["Escape cancels", "Altro", "{Escape}", []],
    ["an unchanged name is not saved", "Manuali", "{Enter}", []],
    ["an empty name is not saved", "   ", "{Enter}", []],
  ])("%s", async (_name, text, key, saved) => {
    const { onSave, user } = setup();
    await edit(user, text);
    await user.keyboard(key);
    expect(onSave.mock.calls.map(([name]) => name)).toEqual(saved);
  });

  it("the Save button saves once, without the field's blur saving a second time", async () => {
    const { onSave, user } = setup();
    await edit(user, "Nuovo");
    await user.dblClick(screen.getByRole("button", { name: "Save" }));
    expect(onSave).toHaveBeenCalledTimes(1);
  });

  it("Save is disabled for an empty text and Cancel keeps the name", async () => {
    const { onSave, user } = setup();
    await edit(user, "");
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Save" }).disabled).toBe(true);
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onSave).not.toHaveBeenCalled();
    expect(screen.getByTestId("collection-name").textContent).toBe("Manuali");
  });

  it("a new folder's name carries a rename hint for five seconds", () => {
    vi.useFakeTimers();
    render(<InlineNameEdit name="New Folder Dec 15, 11:42 PM" saving={false} onSave={() => {}} />);
    screen.getByText("Click to rename your folder");
    act(() => vi.advanceTimersByTime(5000));
    expect(screen.queryByText("Click to rename your folder")).toBeNull();
    vi.useRealTimers();
  });
});
