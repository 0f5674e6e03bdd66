import { LoaderCircle } from "lucide-react";
import { useEffect, useReducer, useState, type FormEvent, type ReactNode } from "react";
import { defaultBoxHost } from "../../core/config";
import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import { failedServices } from "./checkHealth";
import { addressFromInput, gateReducer, initialGateState, revealDelayMs, showsApplication } from "./gateState";
import { CheckingStatus, checkingTitle, GateCard } from "./GateScreen";
import { useHealthCheck } from "./HealthCheckProvider";

/** Shows the connection screen instead of the application until the appliance answers as healthy. */
export function HealthCheckGate({ children }: { children: ReactNode }) {
  const { healthStatus, serviceStatus, checkHealth } = useHealthCheck();
  const { boxAddress, setBoxAddress } = useBoxAddress();
  const [typed, setTyped] = useState("");
  const [gate, dispatch] = useReducer(gateReducer, initialGateState);
  if (gate.seen !== healthStatus) dispatch({ type: "health", status: healthStatus, hasAddress: !!boxAddress });

  const revealPending = healthStatus === "loading" && !gate.configShown;
  useEffect(() => {
    if (!revealPending) return;
    const timer = setTimeout(() => dispatch({ type: "reveal" }), revealDelayMs);
    return () => clearTimeout(timer);
  }, [revealPending]);

  if (showsApplication(gate, healthStatus)) return <>{children}</>;

  const canConnect = typed.trim() !== "" && !gate.connecting;
  const connect = async (event: FormEvent) => {
    event.preventDefault();
    if (!canConnect) return;
    dispatch({ type: "connect" });
    const address = addressFromInput(typed);
    setBoxAddress(address);
    const ok = await checkHealth(address);
    dispatch({ type: "connected", ok });
  };
  const failed = failedServices(serviceStatus);

  return (
    <GateCard title={gate.configShown ? "Configura la connessione" : checkingTitle}>
      {gate.configShown || healthStatus !== "loading" ? (
        <form onSubmit={connect} className="space-y-3">
          <div role="alert" className="space-y-1 rounded-lg border border-red-200 bg-red-50 p-3 text-sm text-red-700">
            <p className="font-medium">⚠️ Errore di Connessione</p>
            {boxAddress ? (
              <>
                <p>
                  Impossibile connettersi a: <code className="font-mono">{boxAddress}</code>
                </p>
                <p>{failed.length ? `Servizi non disponibili: ${failed.join(", ")}` : "Il server non risponde o l'indirizzo non è corretto."}</p>
              </>
            ) : (
              <p>Nessun indirizzo server configurato.</p>
            )}
          </div>
          <label htmlFor="box-address" className="block text-sm text-gray-700">
            Inserisci un nuovo indirizzo da testare:
          </label>
          <input
            id="box-address"
            className="w-full rounded-lg border px-3 py-2"
            placeholder={`es: 192.168.1.100 o ${defaultBoxHost}`}
            value={typed}
            onChange={(e) => setTyped(e.target.value)}
          />
          <button
            type="submit"
            className="flex w-full items-center justify-center gap-2 rounded-lg bg-gray-900 py-2 text-white disabled:opacity-50"
            disabled={!canConnect}
          >
            {gate.connecting ? (
              <>
                <LoaderCircle className="size-4 animate-spin" aria-hidden />
                Connessione...
              </>
            ) : (
              "Connetti"
            )}
          </button>
          <p className="text-xs text-gray-500">Chiedi all'amministratore di sistema l'indirizzo del server</p>
        </form>
      ) : (
        <CheckingStatus attempts={gate.attempts} boxAddress={boxAddress} />
      )}
    </GateCard>
  );
}
