import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import { useMutation } from "../../core/transport/hooks";
import { fetchHealth, type ServiceStatus } from "./checkHealth";
import { maxAutomaticRetries } from "./gateState";

export type HealthStatus = "idle" | "loading" | "success" | "error";
export type HealthState = {
  healthStatus: HealthStatus;
  serviceStatus: ServiceStatus | null;
  serverInfo: unknown;
  isHealthy: boolean;
  checkHealth: (address?: string) => Promise<boolean>;
};

export const retryDelayMs = 5000;

const HealthCheckContext = createContext<HealthState | null>(null);

/**
 * Checks the appliance whenever the box address changes, and after a failure again every 5 s,
 * at most 3 times until a check succeeds.
 */
export function HealthCheckProvider({ children }: { children: ReactNode }) {
  const { boxAddress, setBoxAddress } = useBoxAddress();
  // The check below starts as soon as the provider mounts: the first frame already shows it running
  // (or the missing address), never a connection error that nothing has reported.
  const [healthStatus, setHealthStatus] = useState<HealthStatus>(() => (boxAddress ? "loading" : "error"));
  const [serviceStatus, setServiceStatus] = useState<ServiceStatus | null>(null);
  const [serverInfo, setServerInfo] = useState<unknown>(null);
  const { mutate: reportAddress } = useMutation("auth.user.updateboxAdress");
  const retries = useRef(0);
  // Only the latest check decides the state; an earlier one still answers its caller.
  const latest = useRef(0);
  // Counts finished checks, so a failure that follows a failure still schedules the next retry.
  const [finished, setFinished] = useState(0);

  const checkHealth = useCallback(
    async (address?: string) => {
      const target = address ?? boxAddress;
      const mine = ++latest.current;
      const settle = (status: HealthStatus) => {
        if (mine !== latest.current) return;
        setHealthStatus(status);
        if (status === "error") setFinished((n) => n + 1);
      };
      if (!target) {
        settle("idle");
        return false;
      }
      settle("loading");
      try {
        const answer = await fetchHealth(target);
        if (!answer.answered) {
          settle("error");
          return false;
        }
        if (mine === latest.current) {
          setServiceStatus(answer.services);
          setServerInfo(answer.server);
        }
        if (!answer.healthy) {
          console.warn("Some services are not healthy:", answer.services);
          settle("error");
          return false;
        }
        if (mine === latest.current) {
          setHealthStatus("success");
          retries.current = 0;
          if (address !== undefined) setBoxAddress(address);
          reportAddress(target, { onError: () => {} });
        }
        return true;
      } catch (error) {
        console.error("Health check error:", error);
        settle("error");
        return false;
      }
    },
    [boxAddress, setBoxAddress, reportAddress],
  );

  const markNoAddress = useCallback(() => {
    latest.current += 1;
    setHealthStatus("error");
  }, []);

  const lastChecked = useRef<string | null>(null);
  useEffect(() => {
    if (lastChecked.current === boxAddress) return;
    lastChecked.current = boxAddress;
    // Starting a check is the point of this effect; its first state change ("loading") is immediate.
    // eslint-disable-next-line react-hooks/set-state-in-effect
    if (boxAddress) void checkHealth();
    else markNoAddress();
  }, [boxAddress, checkHealth, markNoAddress]);

  useEffect(() => {
    if (healthStatus !== "error" || !boxAddress || retries.current >= maxAutomaticRetries) return;
    const timer = setTimeout(() => {
      retries.current += 1;
      void checkHealth();
    }, retryDelayMs);
    return () => clearTimeout(timer);
  }, [healthStatus, boxAddress, checkHealth, finished]);

  const value = useMemo(
    () => ({ healthStatus, serviceStatus, serverInfo, isHealthy: healthStatus === "success", checkHealth }),
    [healthStatus, serviceStatus, serverInfo, checkHealth],
  );
  return <HealthCheckContext.Provider value={value}>{children}</HealthCheckContext.Provider>;
}

export function useHealthCheck(): HealthState {
  const state = useContext(HealthCheckContext);
  if (!state) throw new Error("useHealthCheck must be used within a HealthCheckProvider");
  return state;
}
