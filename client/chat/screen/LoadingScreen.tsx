import { useEffect, useState } from "react";
import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import { Logo } from "../../core/ui/Logo";

const DOTS = [".", "..", "..."];

function AnimatedDots() {
  const [step, setStep] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => setStep((current) => (current + 1) % DOTS.length), 400);
    return () => clearInterval(timer);
  }, []);
  return <span className="inline-block w-4 text-left">{DOTS[step]}</span>;
}

function ServerAddressCard({ onClose }: { onClose: () => void }) {
  const { boxAddress, setBoxAddress } = useBoxAddress();
  const [address, setAddress] = useState(boxAddress);
  const apply = () => {
    const trimmed = address.trim();
    if (trimmed === "") return;
    setBoxAddress(trimmed);
    onClose();
  };
  return (
    <div className="mt-4 w-full max-w-sm rounded-lg border border-gray-200 bg-white p-4 shadow-sm">
      <label className="flex flex-col gap-1 text-sm font-medium">
        Indirizzo Server
        <input
          className="rounded-md border border-gray-300 px-3 py-2 font-normal"
          value={address}
          placeholder="https://veltrium.example.com:3000"
          onChange={(event) => setAddress(event.target.value)}
        />
      </label>
      <div className="mt-3 flex gap-2">
        <button type="button" className="rounded-md bg-black px-3 py-1.5 text-sm text-white" onClick={apply}>
          Applica
        </button>
        <button type="button" className="rounded-md border border-gray-300 px-3 py-1.5 text-sm" onClick={onClose}>
          Annulla
        </button>
      </div>
      <p className="mt-2 text-xs text-gray-500">Inserisci l'URL completo incluso http:// o https://</p>
    </div>
  );
}

/** What route "/" shows while it waits for a fresh chat id, with a way to change the server address. */
export function LoadingScreen() {
  const [editing, setEditing] = useState(false);
  return (
    <div className="flex h-full min-h-96 w-full flex-col items-center justify-center bg-white p-6">
      <Logo size={2} />
      <h1 className="mt-4 text-2xl font-semibold">Veltrium</h1>
      <p className="mt-2 text-gray-500">
        Cerco veltrium nell'aria
        <AnimatedDots />
      </p>
      <button type="button" className="mt-6 rounded-md border border-gray-300 px-4 py-2 text-sm hover:bg-gray-50" onClick={() => setEditing(true)}>
        Cambia posizione server
      </button>
      {editing && <ServerAddressCard onClose={() => setEditing(false)} />}
    </div>
  );
}
