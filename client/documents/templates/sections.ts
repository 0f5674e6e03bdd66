// A template's sections: their order, the new ones, and the questions a prompt may mention.
import type { TemplateSection } from "../../core/transport/catalogue";

export type Section = TemplateSection;
export type Item = Section["integration"][number];

const millis = (time: unknown): number => {
  if (time instanceof Date) return time.getTime();
  if (typeof time === "number") return time;
  if (typeof time === "string") {
    const parsed = Date.parse(time);
    return Number.isNaN(parsed) ? Number(time) || 0 : parsed;
  }
  return 0;
};

/** The top section first, then by time ascending (a missing time counts as 0). */
export function orderSections<S extends { top: boolean; time?: unknown }>(sections: readonly S[]): S[] {
  return [...sections].sort((a, b) => Number(b.top) - Number(a.top) || millis(a.time) - millis(b.time));
}

/** Key points and input fields are shown by time ascending. */
export function orderItems<I extends { time?: unknown }>(items: readonly I[]): I[] {
  return [...items].sort((a, b) => millis(a.time) - millis(b.time));
}

/** 1-based numbers of the content sections, counting only those in order. */
export function sectionNumbers(sections: readonly Section[]): Map<string, number> {
  const numbers = new Map<string, number>();
  for (const section of sections) if (!section.top) numbers.set(section.id, numbers.size + 1);
  return numbers;
}

const blank = { modelId: null, name: "", maxCaracter: 1000, prompt: "", argumentation: [], integration: [] } as const;

export function newTopSection(id: string, templateId: string, now = new Date()): Section {
  return { ...blank, argumentation: [], integration: [], id, documentTemplateId: templateId, position: 0, top: true, time: now.toISOString() };
}

/** A content section appended after `count` existing sections. */
export function newContentSection(id: string, templateId: string, count: number, now = Date.now()): Section {
  return { ...blank, argumentation: [], integration: [], id, documentTemplateId: templateId, position: count, top: false, time: now };
}

export function newItem(id: string, now = new Date()): Item {
  return { id, time: now.toISOString(), name: "" };
}

export type Mentionable = { id: string; name: string };

/** The section's own input fields, then the top section's not already listed; each needs id and name. */
export function mentionableFields(section: Section, top: Section | undefined): Mentionable[] {
  const fields: Mentionable[] = [];
  const seen = new Set<string>();
  for (const field of [...orderItems(section.integration), ...(top && top !== section ? orderItems(top.integration) : [])]) {
    if (!field.id || !field.name || seen.has(field.id)) continue;
    seen.add(field.id);
    fields.push({ id: field.id, name: field.name });
  }
  return fields;
}

/** Fields whose name contains the text typed after "@", ignoring case. */
export function matchMentions(fields: readonly Mentionable[], query: string): Mentionable[] {
  const wanted = query.toLowerCase();
  return fields.filter((field) => field.name.toLowerCase().includes(wanted));
}

/** Moves a section one place up or down among the content sections (the top section stays first). */
export function moveSection(sections: readonly Section[], id: string, step: -1 | 1): Section[] {
  const ordered = [...sections];
  const from = ordered.findIndex((section) => section.id === id);
  const to = from + step;
  if (from < 0 || ordered[from].top || to < 0 || to >= ordered.length || ordered[to].top) return ordered;
  [ordered[from], ordered[to]] = [ordered[to], ordered[from]];
  // Order is kept by time: the two swap theirs so the move survives a reload.
  const [a, b] = [ordered[from], ordered[to]];
  ordered[from] = { ...a, time: b.time, position: b.position };
  ordered[to] = { ...b, time: a.time, position: a.position };
  return ordered;
}

/**
 * Edits the appliance had not saved yet, laid over a template it changed meanwhile (an
 * extraction): sections edited or added here win, sections deleted here stay deleted, the rest
 * is the appliance's. Without a base every section held here counts as edited.
 */
export function carryEdits(fresh: readonly Section[], edit: readonly Section[], base: readonly Section[] | null): Section[] {
  const baseText = new Map(base?.map((section) => [section.id, JSON.stringify(section)]));
  const edited = new Map(edit.filter((section) => baseText.get(section.id) !== JSON.stringify(section)).map((section) => [section.id, section]));
  const held = new Set(edit.map((section) => section.id));
  const freshIds = new Set(fresh.map((section) => section.id));
  const kept = fresh.filter((section) => held.has(section.id) || !baseText.has(section.id)).map((section) => edited.get(section.id) ?? section);
  const added = edit.filter((section) => !freshIds.has(section.id) && !baseText.has(section.id));
  return orderSections([...kept, ...added]);
}
