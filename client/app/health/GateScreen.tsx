import type { ReactNode } from "react";
import { BuildInfo } from "../../core/ui/BuildInfo";
import { Logo } from "../../core/ui/Logo";
import { Spinner } from "../../core/ui/Spinner";
import { attemptLine, maxAutomaticRetries } from "./gateState";

/** The connection screen's card: logo, title, the given body and the build stamp (see `BuildInfo` for `dated`). */
export function GateCard({ title, children, dated = true }: { title: string; children: ReactNode; dated?: boolean }) {
  return (
    <main className="flex min-h-screen items-center justify-center bg-gray-50 p-4">
      <div className="w-full max-w-md space-y-4 rounded-2xl bg-white p-6 text-center shadow">
        <div className="flex justify-center">
          <Logo size={1.5} />
        </div>
        <h1 className="text-lg font-semibold">{title}</h1>
        {children}
        <BuildInfo dated={dated} />
      </div>
    </main>
  );
}

/** A check running with the form hidden: spinner, attempt line, the address tried and the attempt count. */
export function CheckingStatus({ attempts, boxAddress }: { attempts: number; boxAddress: string }) {
  return (
    <div className="flex flex-col items-center gap-2 text-sm text-gray-600">
      <Spinner className="size-6 text-blue-500" />
      <p>{attemptLine(attempts)}</p>
      {/* A blank line holds the address's place until it is known. */}
      <code className="font-mono text-xs">{boxAddress || "\u00a0"}</code>
      {attempts > 0 && <p className="text-xs">{`Tentativo ${attempts} di ${maxAutomaticRetries}`}</p>}
    </div>
  );
}

export const checkingTitle = "Connessione in corso...";

/**
 * The connection screen before the first check has answered, as the build writes it into the page so
 * it is drawn before any script has run; the scripts then draw the same screen with the address and
 * the build date, which depend on this machine.
 */
export function FirstConnectionScreen() {
  return (
    <GateCard title={checkingTitle} dated={false}>
      <CheckingStatus attempts={0} boxAddress="" />
    </GateCard>
  );
}
