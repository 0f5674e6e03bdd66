import { useState, type FormEvent, type ReactNode } from "react";
import { defaultBoxHost } from "../config";
import { useBoxAddress } from "../boxAddress/BoxAddressProvider";
import { Logo } from "../ui/Logo";
import { Spinner } from "../ui/Spinner";
import { useHealthCheck } from "./HealthCheckProvider";

/** The typed address as an URL: used as is when it starts with "http", else behind "http://". */
export function addressFromInput(text: string): string {
  return text.startsWith("http") ? text : `http://${text}`;
}

/** Shows the connection screen instead of the application until the appliance answers as healthy. */
export function HealthCheckGate({ children }: { children: ReactNode }) {
  const { healthStatus, isHealthy, serviceStatus, checkHealth } = useHealthCheck();
  const { boxAddress, setBoxAddress } = useBoxAddress();
  const [typed, setTyped] = useState("");
  const [connecting, setConnecting] = useState(false);

  if (isHealthy) return <>{children}</>;

  const failed = serviceStatus ? Object.keys(serviceStatus).filter((name) => serviceStatus[name] === "error") : [];
  const connect = async (event: FormEvent) => {
    event.preventDefault();
    if (!typed.trim() || connecting) return;
    setConnecting(true);
    const address = addressFromInput(typed);
    setBoxAddress(address);
    await checkHealth(address);
    setConnecting(false);
  };

  return (
    <main className="flex min-h-screen items-center justify-center bg-gray-50 p-4">
      <div className="w-full max-w-md space-y-4 rounded-2xl bg-white p-6 text-center shadow">
        <div className="flex justify-center">
          <Logo size={1.5} />
        </div>
        <h1 className="text-lg font-semibold">{healthStatus === "loading" ? "Connessione in corso..." : "Configura la connessione"}</h1>
        {healthStatus === "loading" ? (
          <div className="flex flex-col items-center gap-2 text-sm text-gray-600">
            <Spinner className="size-6 text-blue-500" />
            <p>Tentativo di connessione al server...</p>
            <code className="text-xs">{boxAddress}</code>
          </div>
        ) : (
          <form onSubmit={connect} className="space-y-3">
            <div role="alert" className="rounded border border-red-200 bg-red-50 p-3 text-sm text-red-700">
              <p className="font-medium">⚠️ Errore di Connessione</p>
              {boxAddress ? (
                <>
                  <p>
                    Impossibile connettersi a: <code>{boxAddress}</code>
                  </p>
                  <p>{failed.length ? `Servizi non disponibili: ${failed.join(", ")}` : "Il server non risponde o l'indirizzo non è corretto."}</p>
                </>
              ) : (
                <p>Nessun indirizzo server configurato.</p>
              )}
            </div>
            <label htmlFor="box-address" className="block text-sm">
              Inserisci un nuovo indirizzo da testare:
            </label>
            <input
              id="box-address"
              className="w-full rounded border px-3 py-2"
              placeholder={`es: 192.168.1.100 o ${defaultBoxHost}`}
              value={typed}
              onChange={(e) => setTyped(e.target.value)}
            />
            <button type="submit" className="w-full rounded bg-gray-900 py-2 text-white disabled:opacity-50" disabled={!typed.trim() || connecting}>
              {connecting ? "Connessione..." : "Connetti"}
            </button>
            <p className="text-xs text-gray-500">Chiedi all'amministratore di sistema l'indirizzo del server</p>
          </form>
        )}
      </div>
    </main>
  );
}
