// What the connection screen shows, driven by the health state and the user's connect attempts.
import type { HealthStatus } from "./HealthCheckProvider";

export type GateState = {
  configShown: boolean;
  attempts: number;
  connecting: boolean;
  /** The health state last taken into account. */
  seen: HealthStatus;
};

export type GateEvent =
  | { type: "health"; status: HealthStatus; hasAddress: boolean }
  | { type: "reveal" }
  | { type: "connect" }
  | { type: "connected"; ok: boolean };

export const initialGateState: GateState = { configShown: false, attempts: 0, connecting: false, seen: "idle" };

export const revealDelayMs = 5000;

/** Checks started on their own after a failure, before only the user can start one. */
export const maxAutomaticRetries = 3;

export function gateReducer(state: GateState, event: GateEvent): GateState {
  switch (event.type) {
    case "health": {
      if (event.status === state.seen) return state;
      const next = { ...state, seen: event.status };
      if (event.status === "error") {
        const attempts = state.attempts + 1;
        return { ...next, attempts, configShown: state.configShown || attempts >= 2 || !event.hasAddress };
      }
      if (event.status === "success") return { ...next, attempts: 0, configShown: false };
      return next;
    }
    case "reveal":
      return { ...state, configShown: true };
    case "connect":
      return { ...state, connecting: true };
    case "connected":
      return { ...state, connecting: false, configShown: state.configShown || !event.ok };
  }
}

export function showsApplication(state: GateState, status: HealthStatus): boolean {
  return status === "success" && !state.configShown;
}

/** The line under the spinner while a check runs with the form hidden. */
export function attemptLine(attempts: number): string {
  if (attempts === 0) return "Tentativo di connessione al server...";
  if (attempts === 1) return "Secondo tentativo di connessione...";
  return "Ulteriore tentativo di connessione...";
}

/** The typed address as an URL: used as is when it starts with "http", else behind "http://". */
export function addressFromInput(text: string): string {
  return text.startsWith("http") ? text : `http://${text}`;
}
