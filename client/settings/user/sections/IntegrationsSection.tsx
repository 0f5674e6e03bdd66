import { Database } from "lucide-react";
import { SectionHeading } from "../parts";

export function IntegrationsSection() {
  return (
    <>
      <SectionHeading title="Integrations" subtitle="Connect Veltrium with other services" />
      <div className="flex flex-col items-center gap-2 rounded-xl border border-dashed border-gray-300 p-10 text-center">
        <Database aria-hidden className="size-8 text-gray-400" />
        <p className="font-medium">No integrations yet</p>
        <p className="text-sm text-gray-500">Integrations will be available soon</p>
      </div>
    </>
  );
}
