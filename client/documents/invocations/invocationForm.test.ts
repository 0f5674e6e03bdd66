import { describe, expect, test } from "vitest";
import { formFromRecord, invocationInput, sendProblem, worthSaving, type InvocationForm } from "./invocationForm";

const form = (changes: Partial<InvocationForm> = {}): InvocationForm => ({ name: "Doc", answers: {}, choices: {}, ...changes });

describe("invocation form", () => {
  test("opens from the record, or as a new document named after the top section", () => {
    expect(formFromRecord(null, "Relazione")).toEqual({ name: "New Relazione", answers: {}, choices: {} });
    expect(
      formFromRecord({ name: "Q4", response: [{ id: "f1", response: "Demo" }], argumentation: [{ id: "k1", checked: true }] }, "Relazione"),
    ).toEqual({ name: "Q4", answers: { f1: "Demo" }, choices: { k1: true } });
  });

  test("sends choices and answers as lists, and \"new\" without a template", () => {
    expect(invocationInput(form({ answers: { f1: "a" }, choices: { k1: false } }), undefined, "g1")).toEqual({
      name: "Doc", docTemplateId: "new", generationId: "g1", argument: [{ checked: false, id: "k1" }], response: [{ response: "a", id: "f1" }],
    });
  });

  test.each([
    ["nothing typed, renamed", form({ name: "Altro" }), false, false],
    ["only blank answers and unchecked points", form({ answers: { f1: "  " }, choices: { k1: false } }), false, false],
    ["one checked point", form({ choices: { k1: true } }), false, true],
    ["one answer", form({ answers: { f1: "x" } }), false, true],
    ["an emptied invocation the appliance holds", form({ answers: { f1: "" } }), true, true],
  ])("worth saving: %s", (_, value, stored, expected) => {
    expect(worthSaving(value, stored)).toBe(expected);
  });

  test.each([
    [form(), false, null],
    [form({ name: "  " }), false, "Dai un nome al documento prima di generarlo"],
    [form(), true, "Attendi che i file di contesto siano caricati"],
  ])("send problem %#", (value, loading, expected) => {
    expect(sendProblem(value, loading)).toBe(expected);
  });
});
