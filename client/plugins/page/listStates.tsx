// What a list shows when it cannot be read, or when the search leaves nothing.

export function ListError({ message, onRetry }: { message: string; onRetry: () => void }) {
  return (
    <div role="alert" className="flex items-center gap-3 rounded-lg border border-red-200 bg-red-50 p-3 text-sm text-red-700">
      <span className="flex-1">Impossibile caricare l&apos;elenco: {message}</span>
      <button type="button" onClick={onRetry} className="rounded-md border border-red-300 bg-white px-3 py-1 hover:bg-red-100">
        Riprova
      </button>
    </div>
  );
}

export const NoMatches = () => <p className="py-6 text-center text-sm text-gray-500">Nessuno strumento corrisponde alla ricerca</p>;
