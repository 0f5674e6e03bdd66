// Procedure calls that must not hold a control busy forever: a call the appliance does not answer
// in time fails with a message of its own.
import { useCallback } from "react";
import type { InputOf, MutationPath, OutputOf } from "../../core/transport/catalogue";
import { gaveUpWaiting } from "../../core/transport/answerLimit";
import { ProcedureError } from "../../core/transport/errors";
import { useTransport } from "../../core/transport/transportContext";

export const CONTAINER_CALL_LIMIT_MS = 120_000;

export const noAnswerMessage = (ms: number) => `Nessuna risposta dall'appliance entro ${Math.round(ms / 1000)} secondi`;

export function useLimitedCall(limitMs = CONTAINER_CALL_LIMIT_MS) {
  const transport = useTransport();
  return useCallback(
    async <P extends MutationPath>(path: P, input: InputOf<P>): Promise<OutputOf<P>> => {
      try {
        return (await transport.getClient().call("mutation", path, input, { answerLimitMs: limitMs })) as OutputOf<P>;
      } catch (error) {
        if (gaveUpWaiting(error)) throw new ProcedureError(noAnswerMessage(limitMs), { cause: error });
        throw error;
      }
    },
    [transport, limitMs],
  );
}
