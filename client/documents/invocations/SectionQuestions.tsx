// A template's sections as questions to answer and key points to choose.
import { Wand2 } from "lucide-react";
import { memo } from "react";
import { orderItems, sectionNumbers, type Section } from "../templates/sections";

type Props = {
  sections: Section[];
  answers: Record<string, string>;
  choices: Record<string, boolean>;
  onAnswer: (id: string, text: string) => void;
  onChoose: (id: string, checked: boolean) => void;
};

export const SectionQuestions = memo(function SectionQuestions({ sections, answers, choices, onAnswer, onChoose }: Props) {
  const numbers = sectionNumbers(sections);
  return (
    <div className="space-y-4">
      {sections.map((section) => {
        const number = numbers.get(section.id);
        const fields = orderItems(section.integration);
        const points = orderItems(section.argumentation);
        return (
          <section key={section.id} aria-label={section.top ? "Top Level Section" : `Section ${number}`} className="space-y-3 rounded-xl border border-gray-200 bg-white p-5 [contain-intrinsic-size:auto_320px] [content-visibility:auto]">
            <header>
              <h3 className="font-semibold">
                {section.top ? section.name || "Top Level Section" : `${number}. ${section.name || `Section ${number}`}`}
              </h3>
              <p className="text-xs text-gray-500">{section.top ? "Base configuration for document generation" : "Document content section"}</p>
            </header>
            {fields.length > 0 && (
              <div className="space-y-2">
                <div className="flex justify-between text-sm font-semibold">
                  <span>User Integration Questions</span>
                  <span className="text-xs font-normal text-gray-500">{fields.length} questions</span>
                </div>
                {fields.map((field, index) => (
                  <label key={field.id} className="block space-y-1">
                    <span className="text-sm">
                      {index + 1}. {field.name}
                    </span>
                    <textarea
                      rows={3}
                      value={answers[field.id] ?? ""}
                      onChange={(event) => onAnswer(field.id, event.target.value)}
                      placeholder="Enter your response here..."
                      className="w-full rounded-md border border-gray-300 px-2 py-1 text-sm"
                    />
                  </label>
                ))}
              </div>
            )}
            {points.length > 0 && (
              <div className="space-y-2">
                <div className="flex justify-between text-sm font-semibold">
                  <span>Arguments</span>
                  <span className="text-xs font-normal text-gray-500">{points.length} arguments</span>
                </div>
                <p className="text-xs text-gray-500">Select arguments to include in the generation</p>
                {points.map((point, index) => (
                  <label key={point.id} className="flex items-center gap-2 text-sm">
                    <input type="checkbox" checked={choices[point.id] === true} onChange={(event) => onChoose(point.id, event.target.checked)} />
                    <span className="text-gray-500">{index + 1}.</span>
                    {point.name || (
                      <span className="flex items-center gap-1 italic text-gray-600">
                        <Wand2 aria-hidden className="size-4" /> AI Generated Argument
                      </span>
                    )}
                  </label>
                ))}
              </div>
            )}
            {section.top && <div className="border-t pt-2 text-center text-xs uppercase tracking-wide text-gray-500">Content Sections</div>}
          </section>
        );
      })}
    </div>
  );
});
