// One section of the template editor: title, maximum length, questions, prompt and key points.
import { ArrowDown, ArrowUp, Pin, Trash2 } from "lucide-react";
import { ItemList } from "./ItemList";
import { EditorSmall } from "./prompt/EditorSmall";
import type { Mentionable, Section } from "./sections";

export type SectionActions = {
  change: (changes: Partial<Section>) => void;
  addItem: (list: "integration" | "argumentation") => void;
  renameItem: (list: "integration" | "argumentation", id: string, name: string) => void;
  removeItem: (list: "integration" | "argumentation", id: string) => void;
  remove: () => void;
  move: (step: -1 | 1) => void;
};

type Props = {
  section: Section;
  number: number | undefined;
  mentionable: Mentionable[];
  actions: SectionActions;
  first: boolean;
  last: boolean;
  /** A viewer's card: every control disabled. */
  readOnly?: boolean;
};

export function SectionCard({ section, number, mentionable, actions, first, last, readOnly = false }: Props) {
  const top = section.top;
  const heading = top ? "Document Guidelines" : `Section ${number}`;
  return (
    <article aria-label={heading} className={`space-y-4 rounded-xl border p-5 ${top ? "border-blue-300 bg-blue-50/60" : "border-gray-200 bg-white"}`}>
      <header className="flex items-start gap-3">
        {top ? <Pin aria-hidden className="mt-1 size-4 text-blue-600" /> : <span className="flex size-7 items-center justify-center rounded-full bg-gray-100 text-sm font-semibold">{number}</span>}
        <div className="flex-1">
          <h3 className="font-semibold">{heading}</h3>
          <p className="text-xs text-gray-500">{top ? "Global settings and prompts that apply to all sections" : "Document content section"}</p>
        </div>
        {!top && (
          <div className="flex items-center gap-1">
            <button type="button" aria-label={`Move ${heading} up`} disabled={first} onClick={() => actions.move(-1)} className="rounded p-1 hover:bg-gray-100 disabled:opacity-30">
              <ArrowUp className="size-4" />
            </button>
            <button type="button" aria-label={`Move ${heading} down`} disabled={last} onClick={() => actions.move(1)} className="rounded p-1 hover:bg-gray-100 disabled:opacity-30">
              <ArrowDown className="size-4" />
            </button>
            <button type="button" onClick={actions.remove} className="flex items-center gap-1 rounded px-2 py-1 text-sm text-red-600 hover:bg-red-50">
              <Trash2 className="size-4" /> Delete Section
            </button>
          </div>
        )}
      </header>
      <label className="block space-y-1">
        <span className="text-sm font-semibold">Section Title</span>
        <input
          value={section.name}
          onChange={(event) => actions.change({ name: event.target.value })}
          placeholder={top ? "Enter the main document title" : "Enter section title"}
          className="w-full rounded-md border border-gray-300 px-2 py-1"
        />
      </label>
      <label className="block space-y-1">
        <span className="text-sm font-semibold">Maximum Characters</span>
        <span className="flex items-center gap-2">
          <input
            type="number"
            min={100}
            max={10000}
            value={section.maxCaracter}
            onChange={(event) => {
              const typed = Number.parseInt(event.target.value, 10);
              if (Number.isFinite(typed)) actions.change({ maxCaracter: typed });
            }}
            onBlur={() => actions.change({ maxCaracter: Math.min(10000, Math.max(100, section.maxCaracter)) })}
            placeholder="Maximum characters for this section"
            className="w-48 rounded-md border border-gray-300 px-2 py-1"
          />
          <span className="text-sm text-gray-500">chars</span>
        </span>
      </label>
      <ItemList
        title="User Input Fields"
        counter={`${section.integration.length} fields`}
        placeholder="Enter a question for user input"
        addLabel="Add User Input Field"
        items={section.integration}
        onAdd={() => actions.addItem("integration")}
        onRename={(id, name) => actions.renameItem("integration", id, name)}
        onRemove={(id) => actions.removeItem("integration", id)}
      />
      <div className="space-y-1">
        <h4 className="text-sm font-semibold">{top ? "Global AI Guidelines" : "Generation Prompt"}</h4>
        <p className="text-xs text-gray-500">{top ? "Define how AI should generate content for all document" : "Define how AI should generate content for this section"}</p>
        <EditorSmall value={section.prompt} fields={mentionable} onChange={(prompt) => actions.change({ prompt })} label={`${heading} prompt`} readOnly={readOnly} />
      </div>
      <ItemList
        title="Key Points"
        note="AI will expand on these points or generate them automatically if left empty"
        counter={`${section.argumentation.length} points`}
        placeholder="Enter an argument or key point"
        addLabel="Add Key Point"
        items={section.argumentation}
        onAdd={() => actions.addItem("argumentation")}
        onRename={(id, name) => actions.renameItem("argumentation", id, name)}
        onRemove={(id) => actions.removeItem("argumentation", id)}
      />
    </article>
  );
}
