// What the plugin's metadata says about it.
import type { ReactNode } from "react";
import { openUrl } from "../../core/host/bridge";
import type { PluginDetails } from "../model/records";

function Row({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="grid grid-cols-[9rem_1fr] gap-2 py-1 text-sm">
      <dt className="font-medium text-gray-600">{label}</dt>
      <dd className="min-w-0 break-words">{children}</dd>
    </div>
  );
}

const isWebAddress = (url: string) => /^https?:\/\//i.test(url);

function openOutside(url: string) {
  openUrl(url).catch(() => window.open(url, "_blank", "noopener,noreferrer"));
}

export function InfoTab({ details }: { details: PluginDetails }) {
  const { requirements } = details;
  const hasRequirements = requirements && (requirements.minMemory || requirements.minCpu || requirements.capabilities?.length);
  return (
    <dl>
      <Row label="Versione">{details.version ?? "N/A"}</Row>
      <Row label="Autore">{details.author ?? "Unknown"}</Row>
      <Row label="Categoria">{details.category ?? "general"}</Row>
      {details.dockerImage && (
        <Row label="Docker Image">
          <code className="font-mono text-xs">{details.dockerImage}</code>
        </Row>
      )}
      {details.entrypoint && (
        <Row label="Entrypoint">
          <code className="font-mono text-xs">{details.entrypoint}</code>
        </Row>
      )}
      {details.tags && details.tags.length > 0 && <Row label="Tags">{details.tags.join(", ")}</Row>}
      {hasRequirements && (
        <Row label="Requisiti">
          {requirements.minMemory && <div>Memoria minima: {requirements.minMemory}</div>}
          {requirements.minCpu && <div>CPU minima: {requirements.minCpu}</div>}
          {requirements.capabilities?.length ? <div>Capabilities: {requirements.capabilities.join(", ")}</div> : null}
        </Row>
      )}
      {details.features && details.features.length > 0 && (
        <Row label="Funzionalità">
          <ul className="list-disc pl-5">
            {details.features.map((feature, index) => (
              <li key={index}>{feature}</li>
            ))}
          </ul>
        </Row>
      )}
      {details.documentationUrl && isWebAddress(details.documentationUrl) && (
        <div className="pt-2">
          <button type="button" onClick={() => openOutside(details.documentationUrl!)} className="text-sm text-blue-600 underline">
            📚 Documentazione
          </button>
        </div>
      )}
    </dl>
  );
}
