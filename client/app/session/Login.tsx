import { CircleAlert, Cpu, Plug, ShieldCheck, X } from "lucide-react";
import { useCallback, useState, type FormEvent, type ReactNode } from "react";
import { accountUrl } from "../../core/config";
import { openUrl } from "../../core/host/bridge";
import { Spinner } from "../../core/ui/Spinner";
import { useDeepLink } from "../../core/session/useDeepLink";
import { useIntroClip } from "./intro/useIntroClip";
import { useSignInCountdown } from "./useSignInCountdown";

const features: { icon: ReactNode; title: string; line: string }[] = [
  {
    icon: <ShieldCheck className="size-6 text-green-600" aria-hidden />,
    title: "GDPR by Design",
    line: "Privacy e sicurezza integrate dalla progettazione, conforme alle normative europee.",
  },
  {
    icon: <Cpu className="size-6 text-blue-600" aria-hidden />,
    title: "AI Generativa Locale",
    line: "Intelligenza artificiale che funziona direttamente sul tuo dispositivo, senza invio di dati esterni.",
  },
  {
    icon: <Plug className="size-6 text-orange-500" aria-hidden />,
    title: "Plug and Play",
    line: "Facile da usare e configurare, pronto all'uso senza setup complessi o competenze tecniche.",
  },
];

function copySignInUrl() {
  navigator.clipboard.writeText(accountUrl).catch((error) => console.error("Clipboard write failed:", error));
}

function LinkButton({ onClick, children }: { onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" className="text-sm text-blue-600 underline hover:text-blue-800" onClick={onClick}>
      {children}
    </button>
  );
}

const tokenRefused = "Token invalido. Verifica e tenta novamente.";

/** The sign-in screen: sign in through the browser, or paste the authorisation token. */
export function Login() {
  const { setToken, refusedLinks } = useDeepLink();
  const [formOpen, setFormOpen] = useState(false);
  const [text, setText] = useState("");
  const [ownError, setOwnError] = useState<string | null>(null);
  // A sign-in link refused while this screen is shown is reported until dismissed.
  const [reportedLinks, setReportedLinks] = useState(refusedLinks);
  const error = ownError ?? (refusedLinks !== reportedLinks ? tokenRefused : null);
  const setError = (next: string | null) => {
    setOwnError(next);
    setReportedLinks(refusedLinks);
  };
  const countdown = useSignInCountdown(useCallback(() => setFormOpen(true), []));
  const clipUrl = useIntroClip();

  const openBrowser = () => {
    setError(null);
    countdown.start();
    openUrl(accountUrl).catch(() => {
      setError("Erro ao abrir o navegador. Tente novamente.");
      countdown.stop();
    });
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
      setError(tokenRefused);
    }
  };
  const cancel = () => {
    setFormOpen(false);
    setText("");
    setError(null);
  };

  return (
    <main className="flex min-h-screen flex-col items-center justify-center gap-6 bg-gradient-to-b from-gray-100 to-white p-6 text-center">
      {error && (
        <div role="alert" className="flex w-full max-w-xl items-center gap-2 rounded-lg border border-red-300 bg-red-50 px-4 py-2 text-left text-red-700">
          <CircleAlert className="size-5 shrink-0" aria-hidden />
          <span className="flex-1">{error}</span>
          <button type="button" aria-label="Chiudi" onClick={() => setError(null)}>
            <X className="size-4" aria-hidden />
          </button>
        </div>
      )}
      <video className="w-[280px] rounded-2xl shadow-lg" src={clipUrl} autoPlay loop muted playsInline width={280}>
        Your browser does not support the video tag.
      </video>
      <div>
        <h1 className="text-3xl font-semibold">Benvenuto su Veltrium</h1>
        <p className="mt-1 text-gray-600">Il tuo assistente intelligente e sicuro</p>
      </div>
      <ul className="grid w-full max-w-3xl gap-3 sm:grid-cols-3">
        {features.map(({ icon, title, line }) => (
          <li key={title} className="flex flex-col items-center gap-2 rounded-xl border bg-white p-4 shadow-sm">
            {icon}
            <h2 className="font-semibold">{title}</h2>
            <p className="text-sm text-gray-600">{line}</p>
          </li>
        ))}
      </ul>
      {!countdown.waiting && !formOpen && (
        <div className="flex w-full max-w-sm flex-col items-center gap-2">
          <button type="button" className="w-full rounded-lg bg-black py-3 text-white" onClick={openBrowser}>
            Accedi gratis
          </button>
          <p className="text-sm text-gray-500">Si aprirà nel tuo browser per l'autenticazione</p>
          <LinkButton onClick={() => setFormOpen(true)}>Il browser non si è aperto?</LinkButton>
        </div>
      )}
      {countdown.waiting && (
        <div className="flex w-full max-w-sm flex-col items-center gap-2">
          <div className="flex w-full items-center gap-3 rounded-lg border border-blue-200 bg-blue-50 p-3 text-left text-blue-800">
            <Spinner className="size-5 text-blue-600" />
            <div>
              <p className="font-medium">Creazione account tramite browser web</p>
              <p className="text-sm">{`Attendi il reindirizzamento (${countdown.seconds}s)`}</p>
            </div>
          </div>
          <LinkButton onClick={copySignInUrl}>copia l'URL</LinkButton>
          <LinkButton onClick={() => setFormOpen(true)}>Inserisci token di autorizzazione per accedere</LinkButton>
        </div>
      )}
      {formOpen && (
        <form onSubmit={submit} className="flex w-full max-w-sm flex-col gap-3 rounded-xl border bg-white p-5 text-left shadow-sm">
          <h2 className="font-semibold">Inserisci token di autorizzazione</h2>
          <p className="text-sm text-gray-600">
            Se il tuo browser non si è aperto automaticamente per il login,{" "}
            <LinkButton onClick={copySignInUrl}>apri manualmente il link</LinkButton> o <LinkButton onClick={copySignInUrl}>copia l'URL</LinkButton> e
            incolla qui il token di autorizzazione.
          </p>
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
            <button type="button" className="flex-1 rounded border py-2" onClick={cancel}>
              Annulla
            </button>
          </div>
        </form>
      )}
    </main>
  );
}
