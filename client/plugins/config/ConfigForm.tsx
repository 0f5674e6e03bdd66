// The configuration form of both dialogs: one field per schema entry.
import { useId, useState } from "react";
import { fieldText, readFieldText, shownValue, type FormField, type FormValues } from "./formFields";
import { hiddenTextClass, Masked } from "./Masked";

type FieldProps = { field: FormField; value: unknown; id: string; helpId: string; onChange: (value: unknown) => void; hidden: boolean };

const inputClass = "w-full rounded-md border border-gray-300 px-3 py-2 text-sm outline-none focus:ring-2 focus:ring-blue-300";

/** Lists and objects are edited as text; the text stays as typed while the value follows it. */
function TextAreaField({ field, value, id, helpId, onChange, hidden }: FieldProps) {
  const [text, setText] = useState(() => fieldText(field, value));
  return (
    <textarea
      id={id}
      aria-describedby={helpId}
      rows={4}
      spellCheck={false}
      placeholder={field.description}
      value={text}
      onChange={(event) => {
        setText(event.target.value);
        onChange(readFieldText(field, event.target.value));
      }}
      className={`${inputClass} font-mono ${hidden ? hiddenTextClass : ""}`}
    />
  );
}

function InputField(props: FieldProps) {
  const { field, value, id, helpId, onChange, hidden } = props;
  if (field.kind === "boolean") {
    return <input id={id} aria-describedby={helpId} type="checkbox" checked={value === true} onChange={(event) => onChange(event.target.checked)} className="size-4" />;
  }
  if (field.kind === "array" || field.kind === "object") return <TextAreaField {...props} />;
  const type = hidden ? "password" : field.kind === "number" ? "number" : "text";
  return (
    <input
      id={id}
      aria-describedby={helpId}
      type={type}
      autoComplete={hidden ? "new-password" : "off"}
      spellCheck={false}
      placeholder={field.description}
      value={fieldText(field, value)}
      onChange={(event) => onChange(readFieldText(field, event.target.value))}
      className={inputClass}
    />
  );
}

export function ConfigForm({ fields, values, onChange }: { fields: readonly FormField[]; values: FormValues; onChange: (name: string, value: unknown) => void }) {
  const formId = useId();
  return (
    <div className="space-y-4">
      {fields.map((field, index) => {
        const id = `${formId}-${index}`;
        return (
          <div key={field.name} className="space-y-1" data-testid="config-field" data-field={field.name}>
            <label htmlFor={id} className="block font-mono text-sm font-medium">
              {field.name}
              {field.required && (
                <span className="ml-0.5 text-red-500" title="obbligatorio">
                  *
                </span>
              )}
            </label>
            <Masked masked={field.masked}>
              {(hidden) => (
                <InputField field={field} value={shownValue(field, values)} id={id} helpId={`${id}-help`} onChange={(value) => onChange(field.name, value)} hidden={hidden} />
              )}
            </Masked>
            <p id={`${id}-help`} className="text-xs text-gray-500">
              {field.description}
            </p>
          </div>
        );
      })}
    </div>
  );
}
