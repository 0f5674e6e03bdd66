import { useState, type FormEvent } from "react";
import { accountUrl } from "../config";
import { openUrl } from "../host/bridge";
import { useDeepLink } from "./DeepLinkProvider";

/** The sign-in screen: sign in through the browser, or paste the authorisation token. */
export function Login() {
  const { setToken } = useDeepLink();
  const [formOpen, setFormOpen] = useState(false);
  const [text, setText] = useState("");
  const [error, setError] = useState<string | null>(null);

  const openBrowser = () => {
    setError(null);
    openUrl(accountUrl).catch(() => setError("Erro ao abrir o navegador. Tente novamente."));
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    const token = text.trim();
    if (!token) return;
    try {
      setToken(token);
      setText("");
      setFormOpen(false);
      setError(null);
    } catch {
      setError("Token invalido. Verifica e tenta novamente.");
    }
  };

  return (
    <main className="flex min-h-screen flex-col items-center justify-center gap-6 bg-gradient-to-b from-gray-100 to-white p-6 text-center">
      {error && (
        <div role="alert" className="rounded border border-red-300 bg-red-50 px-4 py-2 text-red-700">
          {error}
          <button type="button" className="ml-3" aria-label="Chiudi" onClick={() => setError(null)}>
            ×
          </button>
        </div>
      )}
      <h1 className="text-3xl font-semibold">Benvenuto su Veltrium</h1>
      <p className="text-gray-600">Il tuo assistente intelligente e sicuro</p>
      {!formOpen && (
        <div className="flex w-full max-w-sm flex-col gap-2">
          <button type="button" className="w-full rounded-lg bg-black py-3 text-white" onClick={openBrowser}>
            Accedi gratis
          </button>
          <p className="text-sm text-gray-500">Si aprirà nel tuo browser per l'autenticazione</p>
          <button type="button" className="text-sm text-blue-600 underline" onClick={() => setFormOpen(true)}>
            Il browser non si è aperto?
          </button>
        </div>
      )}
      {formOpen && (
        <form onSubmit={submit} className="flex w-full max-w-sm flex-col gap-3 rounded-xl border bg-white p-5 text-left">
          <h2 className="font-semibold">Inserisci token di autorizzazione</h2>
          <label className="sr-only" htmlFor="login-token">
            Token di autorizzazione
          </label>
          <input
            id="login-token"
            className="rounded border px-3 py-2"
            placeholder="Incolla il tuo token di autorizzazione qui"
            value={text}
            onChange={(e) => setText(e.target.value)}
          />
          <div className="flex gap-2">
            <button type="submit" className="flex-1 rounded bg-orange-500 py-2 text-white disabled:opacity-50" disabled={!text.trim()}>
              Accedi
            </button>
            <button
              type="button"
              className="flex-1 rounded border py-2"
              onClick={() => {
                setFormOpen(false);
                setText("");
                setError(null);
              }}
            >
              Annulla
            </button>
          </div>
        </form>
      )}
    </main>
  );
}
