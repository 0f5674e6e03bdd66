// One health check of an appliance: GET {address}/health, answered within 5 s.

export type ServiceStatus = Record<string, string>;
export type HealthAnswer =
  | { answered: false }
  | { answered: true; healthy: boolean; services: ServiceStatus | null; server: unknown };

export const healthTimeoutMs = 5000;

const healthyTexts = new Set(["ok", "not_configured"]);

export function servicesHealthy(services: ServiceStatus | null | undefined): boolean {
  return !!services && Object.values(services).every((status) => healthyTexts.has(status));
}

/** Names of the services reported as failed ("error"); other unhealthy texts are not listed. */
export function failedServices(services: ServiceStatus | null | undefined): string[] {
  return services ? Object.keys(services).filter((name) => services[name] === "error") : [];
}

function servicesOf(body: unknown): ServiceStatus | null {
  const services = (body as { services?: unknown } | null)?.services;
  return services && typeof services === "object" && !Array.isArray(services) ? (services as ServiceStatus) : null;
}

/** `answered: false` for a non-2xx status; throws on a network failure, the time-out or a body that is not JSON. */
export async function fetchHealth(address: string, fetchImpl: typeof fetch = fetch, timeoutMs = healthTimeoutMs): Promise<HealthAnswer> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(new DOMException("No health answer within the time limit", "TimeoutError")), timeoutMs);
  try {
    const response = await fetchImpl(`${address}/health`, { mode: "cors", signal: controller.signal });
    if (!response.ok) return { answered: false };
    const body: unknown = await response.json();
    const services = servicesOf(body);
    return { answered: true, healthy: servicesHealthy(services), services, server: (body as { server?: unknown } | null)?.server ?? null };
  } finally {
    clearTimeout(timer);
  }
}
