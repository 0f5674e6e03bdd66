import type { CopilotCommand } from "./useCopilot";

export type AiAction = { label: string; command: CopilotCommand };

export const aiActionGroups: AiAction[][] = [
  [
    { label: "Migliora testo", command: "improveText" },
    { label: "Correggi ortografia", command: "fixSpelling" },
  ],
  [
    { label: "Rendi più breve", command: "makeShorter" },
    { label: "Rendi più lungo", command: "makeLonger" },
    { label: "Semplifica", command: "simplify" },
  ],
  [
    { label: "Tono professionale", command: { tone: "professional" } },
    { label: "Tono informale", command: { tone: "casual" } },
    { label: "Tono amichevole", command: { tone: "friendly" } },
  ],
];

/** The right-click menu offers the first six. */
export const contextMenuActions: AiAction[] = aiActionGroups.flat().slice(0, 6);

export const aiCooldownMs = 3000;
