import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useBoxAddress } from "../boxAddress/BoxAddressProvider";
import { fetchHealth, type ServiceStatus } from "./checkHealth";

export type HealthStatus = "idle" | "loading" | "success" | "error";
export type HealthState = {
  healthStatus: HealthStatus;
  serviceStatus: ServiceStatus | null;
  serverInfo: unknown;
  isHealthy: boolean;
  checkHealth: (address?: string) => Promise<boolean>;
};

const HealthCheckContext = createContext<HealthState | null>(null);

/** Checks the appliance at the box address whenever the address changes. */
export function HealthCheckProvider({ children }: { children: ReactNode }) {
  const { boxAddress, setBoxAddress } = useBoxAddress();
  const [healthStatus, setHealthStatus] = useState<HealthStatus>("idle");
  const [serviceStatus, setServiceStatus] = useState<ServiceStatus | null>(null);
  const [serverInfo, setServerInfo] = useState<unknown>(null);

  const checkHealth = useCallback(
    async (address?: string) => {
      const target = address ?? boxAddress;
      if (!target) {
        setHealthStatus("idle");
        return false;
      }
      setHealthStatus("loading");
      try {
        const answer = await fetchHealth(target);
        if (answer.services) {
          setServiceStatus(answer.services);
          setServerInfo(answer.server);
        }
        if (!answer.healthy) {
          console.warn("Some services are not healthy:", answer.services);
          setHealthStatus("error");
          return false;
        }
        setHealthStatus("success");
        if (address !== undefined) setBoxAddress(address);
        return true;
      } catch (error) {
        console.error("Health check error:", error);
        setHealthStatus("error");
        return false;
      }
    },
    [boxAddress, setBoxAddress],
  );

  const lastChecked = useRef<string | null>(null);
  useEffect(() => {
    if (lastChecked.current === boxAddress) return;
    lastChecked.current = boxAddress;
    void checkHealth();
  }, [boxAddress, checkHealth]);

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
