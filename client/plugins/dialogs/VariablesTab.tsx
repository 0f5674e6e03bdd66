// Custom environment variables passed to the plugin's container, and the start command override.
import { Plus, X } from "lucide-react";
import { useId } from "react";
import { Masked } from "../config/Masked";
import { mcpCommand, newVariable, withMcpCommand, type CustomVariable } from "../config/savedSettings";

const inputClass = "rounded-md border border-gray-300 px-3 py-2 text-sm outline-none focus:ring-2 focus:ring-blue-300";

function AddButton({ onClick, children }: { onClick: () => void; children: string }) {
  return (
    <button type="button" onClick={onClick} className="inline-flex items-center gap-1 rounded-md border border-gray-300 px-3 py-1.5 text-sm hover:bg-gray-50">
      <Plus aria-hidden className="size-4" />
      {children}
    </button>
  );
}

type Props = { variables: CustomVariable[]; onChange: (variables: CustomVariable[]) => void; showCommand: boolean };

export function VariablesTab({ variables, onChange, showCommand }: Props) {
  const commandId = useId();
  const add = () => onChange([...variables, newVariable()]);
  const edit = (id: number, change: Partial<CustomVariable>) => onChange(variables.map((variable) => (variable.id === id ? { ...variable, ...change } : variable)));
  return (
    <div className="space-y-4">
      <div className="text-sm text-gray-600">
        <p>Aggiungi variabili d&apos;ambiente personalizzate per configurare il container:</p>
        <p>Queste variabili verranno passate al container Docker come variabili d&apos;ambiente.</p>
      </div>
      {variables.length === 0 ? (
        <div className="flex flex-col items-center gap-3 rounded-lg border-2 border-dashed border-gray-200 p-6 text-sm text-gray-500">
          Nessuna variabile personalizzata configurata
          <AddButton onClick={add}>Aggiungi variabile</AddButton>
        </div>
      ) : (
        <>
          <ul className="space-y-2">
            {variables.map((variable, index) => (
              <li key={variable.id} data-testid="custom-variable" className="flex items-center gap-2">
                <input
                  aria-label={`Nome variabile ${index + 1}`}
                  placeholder="Nome variabile (es. API_KEY)"
                  spellCheck={false}
                  value={variable.key}
                  onChange={(event) => edit(variable.id, { key: event.target.value })}
                  className={`${inputClass} w-2/5 font-mono`}
                />
                <Masked masked>
                  {(hidden) => (
                    <input
                      aria-label={`Valore variabile ${index + 1}`}
                      placeholder="Valore"
                      type={hidden ? "password" : "text"}
                      autoComplete={hidden ? "new-password" : "off"}
                      spellCheck={false}
                      value={variable.value}
                      onChange={(event) => edit(variable.id, { value: event.target.value })}
                      className={`${inputClass} min-w-0 flex-1`}
                    />
                  )}
                </Masked>
                <button
                  type="button"
                  aria-label={`Rimuovi variabile ${index + 1}`}
                  onClick={() => onChange(variables.filter((other) => other.id !== variable.id))}
                  className="flex size-8 items-center justify-center rounded-md text-gray-500 hover:bg-gray-100"
                >
                  <X aria-hidden className="size-4" />
                </button>
              </li>
            ))}
          </ul>
          <AddButton onClick={add}>Aggiungi altra variabile</AddButton>
        </>
      )}
      {showCommand && (
        <section className="space-y-1 rounded-lg border border-gray-200 p-4">
          <h4 className="font-medium">Impostazioni Avanzate MCP</h4>
          <label htmlFor={commandId} className="block text-sm font-medium">
            Comando MCP
          </label>
          <Masked masked>
            {(hidden) => (
              <input
                id={commandId}
                aria-describedby={`${commandId}-help`}
                placeholder="Lascia vuoto per usare il default"
                type={hidden ? "password" : "text"}
                autoComplete={hidden ? "new-password" : "off"}
                spellCheck={false}
                value={mcpCommand(variables)}
                onChange={(event) => onChange(withMcpCommand(variables, event.target.value))}
                className={`${inputClass} w-full font-mono`}
              />
            )}
          </Masked>
          <p id={`${commandId}-help`} className="text-xs text-gray-500">
            Sovrascrivi il comando di avvio del server MCP (es. node /app/build/index.js)
          </p>
        </section>
      )}
    </div>
  );
}
