import { AlertCircle, CheckCircle2, Mail, MailCheck, Send, XCircle } from "lucide-react";
import { useState, type ReactNode } from "react";
import { Spinner } from "../../core/ui/Spinner";
import type { ToolInvocation } from "../engine/types";
import { JsonPanel } from "./JsonPanel";
import { prettyJson } from "./jsonValue";
import { describePluginCall, hasArgs, mailFields, pluginResultView, resultError, type PluginCall } from "./pluginCall";

function CallIcon({ call, invocation }: { call: PluginCall; invocation: ToolInvocation }) {
  const failed = invocation.state === "result" && resultError(invocation.result) !== undefined;
  const className = "size-4 shrink-0";
  if (call.isMail) {
    if (invocation.state === "call") return <Send aria-label="sending" className={`${className} animate-pulse text-blue-600`} />;
    if (failed) return <XCircle aria-label="failed" className={`${className} text-red-600`} />;
    if (invocation.state === "result") return <MailCheck aria-label="sent" className={`${className} text-green-600`} />;
    return <Mail aria-hidden className={className} />;
  }
  if (invocation.state === "call") return <Spinner className={`${className} text-gray-500`} />;
  if (failed) return <XCircle aria-label="failed" className={`${className} text-red-600`} />;
  if (invocation.state === "result") return <CheckCircle2 aria-label="done" className={`${className} text-green-600`} />;
  return <AlertCircle aria-hidden className={className} />;
}

function Field({ label, value }: { label: string; value?: string }) {
  if (!value) return null;
  return (
    <div>
      <span className="font-medium">{label}</span> {value}
    </div>
  );
}

function MailLines({ args }: { args: unknown }) {
  const { to, subject } = mailFields(args);
  return (
    <>
      <Field label="To:" value={to} />
      <Field label="Subject:" value={subject} />
    </>
  );
}

function Reveal({ showLabel, hideLabel, value, fallback }: { showLabel: string; hideLabel: string; value: unknown; fallback?: ReactNode }) {
  const [open, setOpen] = useState(false);
  if (open) return <JsonPanel value={value} hideLabel={hideLabel} onHide={() => setOpen(false)} />;
  return (
    <div>
      {fallback}
      <button type="button" className="text-xs text-blue-600 underline" onClick={() => setOpen(true)}>
        {showLabel}
      </button>
    </div>
  );
}

function ResultBody({ call, invocation }: { call: PluginCall; invocation: ToolInvocation & { state: "result" } }) {
  const view = pluginResultView(call, invocation.result);
  switch (view.kind) {
    case "error":
      return (
        <div className="text-red-600">
          <span className="font-medium">Error:</span> {view.error}
        </div>
      );
    case "confirmation":
      return (
        <div className="flex flex-col gap-2 text-amber-700">
          <div className="font-medium">Email confirmation required</div>
          <MailLines args={invocation.args} />
          <div className="rounded-md border border-amber-300 bg-amber-50 p-2">{view.message}</div>
          <div className="flex gap-2">
            <button type="button" className="rounded-md bg-amber-600 px-3 py-1 text-white">
              Confirm & Send
            </button>
            <button type="button" className="rounded-md border border-amber-300 px-3 py-1">
              Cancel
            </button>
          </div>
        </div>
      );
    case "mail":
      if (!view.details) return <MailLines args={invocation.args} />;
      return (
        <Reveal
          showLabel="Show details"
          hideLabel="Hide details"
          value={{ args: invocation.args, result: invocation.result }}
          fallback={<MailLines args={invocation.args} />}
        />
      );
    case "text":
      return <div className="whitespace-pre-wrap break-words">{view.text}</div>;
    case "json":
      return <Reveal showLabel="Show result" hideLabel="Hide result" value={view.value} />;
  }
}

function CallBody({ call, args }: { call: PluginCall; args: unknown }) {
  if (call.isMail) {
    return (
      <div>
        <div>Sending email...</div>
        <MailLines args={args} />
      </div>
    );
  }
  return (
    <div className="flex items-center gap-2">
      <Spinner className="size-4 text-gray-500" />
      <span>Executing...</span>
    </div>
  );
}

/** A call of a tool that a plugin offers: what it was asked and what it answered. */
export function MCPPlugin({ invocation }: { invocation: ToolInvocation }) {
  const call = describePluginCall(invocation.toolName);
  const [parametersOpen, setParametersOpen] = useState(false);
  const showParameters = !call.isMail && hasArgs(invocation.args);
  return (
    <div className="flex flex-col gap-2 rounded-lg border border-gray-200 p-3 text-sm" data-testid="plugin-card">
      <div className="flex items-center gap-2">
        <CallIcon call={call} invocation={invocation} />
        <span className="font-medium">{call.title}</span>
        <span className="rounded bg-gray-100 px-1.5 text-xs text-gray-600">MCP</span>
        {showParameters && (
          <button type="button" className="ml-auto rounded border px-2 text-xs" onClick={() => setParametersOpen(true)}>
            Parameters
          </button>
        )}
      </div>
      {parametersOpen && (
        <div className="rounded-md bg-gray-900 p-2 text-xs text-gray-100" role="dialog" aria-label="Parameters">
          <div className="mb-1 flex items-center justify-between">
            <span className="font-medium">Parameters</span>
            <button type="button" aria-label="Close" onClick={() => setParametersOpen(false)}>
              ×
            </button>
          </div>
          <pre className="overflow-auto">{prettyJson(invocation.args)}</pre>
        </div>
      )}
      {invocation.state === "call" && <CallBody call={call} args={invocation.args} />}
      {invocation.state === "result" && <ResultBody call={call} invocation={invocation} />}
    </div>
  );
}
