import { Brain, Calculator, Cloud, Globe, Link, Sparkles, type LucideIcon } from "lucide-react";
import { memo } from "react";
import type { BuiltinTool, ToolIcon } from "../model/builtinTools";
import { Toggle } from "./Toggle";

const icons: Record<ToolIcon, LucideIcon> = { calculator: Calculator, globe: Globe, link: Link, cloud: Cloud, brain: Brain, sparkles: Sparkles };

/** One built-in tool with its switch. */
export const ToolCard = memo(function ToolCard({ tool, on, onChange }: { tool: BuiltinTool; on: boolean; onChange: (on: boolean) => void }) {
  const Icon = icons[tool.icon];
  return (
    <li data-testid="tool-card" data-tool={tool.id} className="flex items-start gap-3 rounded-xl border border-gray-200 bg-white p-4">
      <span aria-hidden className={`flex size-10 shrink-0 items-center justify-center rounded-lg ${on ? "bg-blue-100 text-blue-600" : "bg-gray-100 text-gray-400"}`}>
        <Icon className="size-5" />
      </span>
      <div className="min-w-0 flex-1">
        <h3 className="font-medium">{tool.name}</h3>
        <p className="line-clamp-2 text-sm text-gray-500">{tool.description}</p>
      </div>
      <div className="flex flex-col items-end gap-1">
        <Toggle label={tool.name} checked={on} onChange={onChange} />
        <span className="text-xs text-gray-500">{on ? "Attivo" : "Disattivo"}</span>
      </div>
    </li>
  );
});
