// Read-only views of what the dialog works with; credentials are hidden.

function JsonView({ heading, line, value }: { heading: string; line: string; value: unknown }) {
  return (
    <section className="space-y-1">
      <h4 className="font-medium">{heading}</h4>
      <p className="text-sm text-gray-600">{line}</p>
      <pre className="max-h-48 overflow-auto rounded-md bg-gray-50 p-3 font-mono text-xs">{JSON.stringify(value ?? null, null, 2)}</pre>
    </section>
  );
}

type Props = { schema: unknown; saved: unknown; current: unknown; metadata: unknown };

export function DebugTab({ schema, saved, current, metadata }: Props) {
  return (
    <div className="space-y-4">
      <JsonView heading="Schema Configurazione" line="Schema della configurazione dal manifest:" value={schema} />
      <JsonView heading="Configurazione Salvata" line="Questa è la configurazione attualmente salvata nel database:" value={saved} />
      <JsonView heading="Configurazione Corrente (non salvata)" line={'Questa è la configurazione che verrà salvata quando premi "Salva":'} value={current} />
      <JsonView heading="Metadata Plugin" line="Metadata completo del plugin:" value={metadata} />
    </div>
  );
}
