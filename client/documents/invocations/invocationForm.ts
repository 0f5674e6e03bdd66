// The generation screen's form: answers, key point choices and the document name, what the
// appliance is sent, and whether the form may be saved or sent.
import type { InvocationAnswers } from "../../core/transport/catalogue";

export type InvocationForm = { name: string; answers: Record<string, string>; choices: Record<string, boolean> };

type StoredInvocation = {
  name?: string | null;
  response?: { id: string; response: string }[];
  argumentation?: { id: string; checked: boolean }[];
} | null | undefined;

export function formFromRecord(record: StoredInvocation, topSectionName: string): InvocationForm {
  return {
    name: record?.name || `New ${topSectionName}`,
    answers: Object.fromEntries((record?.response ?? []).map((answer) => [answer.id, answer.response])),
    choices: Object.fromEntries((record?.argumentation ?? []).map((choice) => [choice.id, choice.checked])),
  };
}

export function invocationInput(form: InvocationForm, templateId: string | undefined, generationId: string): InvocationAnswers {
  return {
    name: form.name,
    docTemplateId: templateId ?? "new",
    generationId,
    argument: Object.entries(form.choices).map(([id, checked]) => ({ checked, id })),
    response: Object.entries(form.answers).map(([id, response]) => ({ response, id })),
  };
}

/** Something worth storing: a written answer, a checked key point, or an invocation the appliance already holds. */
export function worthSaving(form: InvocationForm, stored: boolean): boolean {
  return stored || Object.values(form.answers).some((answer) => answer.trim() !== "") || Object.values(form.choices).some(Boolean);
}

/** Why the form cannot be sent yet, or null. */
export function sendProblem(form: InvocationForm, filesLoading: boolean): string | null {
  if (!form.name.trim()) return "Dai un nome al documento prima di generarlo";
  if (filesLoading) return "Attendi che i file di contesto siano caricati";
  return null;
}
