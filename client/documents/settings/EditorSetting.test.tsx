import { act, fireEvent, render, screen } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import { Route, Routes } from "react-router";
import { deferred, fakeAppliance, withShellProviders } from "../../core/testing/fakeAppliance";
import { EditorSetting } from "./EditorSetting";

const record = { id: "e1", name: "Verbale", modelId: "veloce", createdAt: new Date(0), updatedAt: new Date(0) };

function open(read: () => unknown) {
  const fake = fakeAppliance({ "editor.get": read, "model.getViewer": () => [{ id: "veloce", name: "Veloce" }], "editor.setEditor": () => ({}) });
  const Wrapper = withShellProviders(fake.transport, "/inter/editor/e1/settings");
  render(
    <Wrapper>
      <Routes>
        <Route path="/inter/editor/:editorId/settings" element={<EditorSetting />} />
      </Routes>
    </Wrapper>,
  );
  return fake;
}

it("offers no Save over a record that never loaded, only the error and a retry that brings the form", async () => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  let fail = true;
  const fake = open(() => (fail ? Promise.reject(new Error("appliance down")) : record));
  await screen.findByRole("alert");
  expect(screen.getByRole("alert").textContent).toContain("appliance down");
  expect(screen.queryByRole("button", { name: /Save/ })).toBeNull();
  expect(screen.queryByLabelText("Name")).toBeNull();

  fail = false;
  fireEvent.click(screen.getByRole("button", { name: "Riprova" }));
  await screen.findByDisplayValue("Verbale");
  fireEvent.click(screen.getByRole("button", { name: /Save/ }));
  await act(async () => {});
  expect(fake.calls.find((c) => c.path === "editor.setEditor")?.input).toEqual({ name: "Verbale", modelId: "veloce", editorId: "e1" });
});

it("keeps Save and the fields off while the record is on its way, so no typing is replaced by it", async () => {
  const answer = deferred<typeof record>();
  const fake = open(() => answer.promise);
  const save = await screen.findByRole("button", { name: /Save/ });
  expect(save).toHaveProperty("disabled", true);
  expect(screen.getByLabelText("Name")).toHaveProperty("disabled", true);
  expect(screen.getByRole("button", { name: /Standard/ })).toHaveProperty("disabled", true);
  fireEvent.click(save);
  answer.resolve(record);
  await screen.findByDisplayValue("Verbale");
  expect(screen.getByRole("button", { name: /Save/ })).toHaveProperty("disabled", false);
  expect(screen.getByLabelText("Name")).toHaveProperty("disabled", false);
  expect(fake.count("editor.setEditor")).toBe(0);
});
