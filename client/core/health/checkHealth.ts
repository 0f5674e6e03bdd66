// One health check of an appliance: GET {address}/health, answered within 5 s.

export type ServiceStatus = Record<string, string>;
export type HealthAnswer = { healthy: boolean; services: ServiceStatus | null; server: unknown };

const healthyTexts = new Set(["ok", "not_configured"]);

export function servicesHealthy(services: ServiceStatus | null | undefined): boolean {
  return !!services && Object.values(services).every((status) => healthyTexts.has(status));
}

export async function fetchHealth(address: string, fetchImpl: typeof fetch = fetch, timeoutMs = 5000): Promise<HealthAnswer> {
  const response = await fetchImpl(`${address}/health`, { mode: "cors", signal: AbortSignal.timeout(timeoutMs) });
  if (!response.ok) return { healthy: false, services: null, server: null };
  const body = (await response.json()) as { services?: ServiceStatus; server?: unknown } | null;
  const services = body && typeof body.services === "object" ? body.services : null;
  return { healthy: servicesHealthy(services), services, server: body?.server ?? null };
}
