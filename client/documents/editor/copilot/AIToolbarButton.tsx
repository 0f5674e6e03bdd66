import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import * as Dialog from "@radix-ui/react-dialog";
import { Fragment, useEffect, useRef, useState } from "react";
import { Sparkles, Square } from "lucide-react";
import { aiActionGroups, aiCooldownMs } from "./aiActions";
import type { CopilotCommand } from "./useCopilot";

const item = "cursor-default rounded px-2 py-1.5 outline-none data-[highlighted]:bg-gray-100";

type Props = {
  hasSelection: boolean;
  running: boolean;
  run: (command: CopilotCommand) => void;
  generateContent: (prompt: string) => Promise<void>;
  stop: () => void;
};

export function AIToolbarButton({ hasSelection, running, run, generateContent, stop }: Props) {
  const [coolingDown, setCoolingDown] = useState(false);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [prompt, setPrompt] = useState("");
  const [generating, setGenerating] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const preset = (command: CopilotCommand) => {
    setCoolingDown(true);
    timer.current = setTimeout(() => setCoolingDown(false), aiCooldownMs);
    run(command);
  };

  const submit = () => {
    const text = prompt.trim();
    if (!text) return;
    setDialogOpen(false);
    setPrompt("");
    setGenerating(true);
    void generateContent(text).finally(() => setGenerating(false));
  };

  return (
    <>
      <DropdownMenu.Root modal={false}>
        <DropdownMenu.Trigger asChild>
          <button
            type="button"
            disabled={coolingDown}
            onMouseDown={(event) => event.preventDefault()}
            className="flex h-8 shrink-0 items-center gap-1 rounded px-2 text-sm font-medium text-purple-700 hover:bg-purple-50 disabled:opacity-40"
          >
            <Sparkles aria-hidden className="size-4" />
            AI
          </button>
        </DropdownMenu.Trigger>
        <DropdownMenu.Portal>
          <DropdownMenu.Content align="start" sideOffset={4} className="z-50 min-w-52 rounded-lg border border-gray-200 bg-white p-1 text-sm shadow-md" onCloseAutoFocus={(event) => event.preventDefault()}>
            {hasSelection &&
              aiActionGroups.map((group, index) => (
                <Fragment key={index}>
                  {group.map((action) => (
                    <DropdownMenu.Item key={action.label} className={item} onSelect={() => preset(action.command)}>
                      {action.label}
                    </DropdownMenu.Item>
                  ))}
                  <DropdownMenu.Separator className="my-1 h-px bg-gray-100" />
                </Fragment>
              ))}
            <DropdownMenu.Item className={item} onSelect={() => setDialogOpen(true)}>
              Prompt personalizzato...
            </DropdownMenu.Item>
          </DropdownMenu.Content>
        </DropdownMenu.Portal>
      </DropdownMenu.Root>
      {running && (
        <button
          type="button"
          title="Interrompi AI"
          aria-label="Interrompi AI"
          onMouseDown={(event) => event.preventDefault()}
          onClick={stop}
          className="flex size-8 shrink-0 items-center justify-center rounded text-red-600 hover:bg-red-50"
        >
          <Square aria-hidden className="size-4 fill-current" />
        </button>
      )}
      <Dialog.Root open={dialogOpen} onOpenChange={setDialogOpen}>
        <Dialog.Portal>
          <Dialog.Overlay className="fixed inset-0 z-50 bg-black/30" />
          <Dialog.Content onCloseAutoFocus={(event) => event.preventDefault()} className="fixed top-1/2 left-1/2 z-50 w-[28rem] max-w-[90vw] -translate-x-1/2 -translate-y-1/2 rounded-lg bg-white p-5 shadow-xl">
            <Dialog.Title className="text-lg font-semibold">Genera con AI</Dialog.Title>
            <Dialog.Description className="mt-1 text-sm text-gray-500">Descrivi cosa vuoi generare o come modificare il testo selezionato.</Dialog.Description>
            <textarea
              autoFocus
              value={prompt}
              onChange={(event) => setPrompt(event.target.value)}
              placeholder="Es: Scrivi un paragrafo su..."
              aria-label="Prompt"
              className="mt-3 h-28 w-full rounded-md border border-gray-300 p-2 text-sm"
            />
            <div className="mt-3 flex justify-end gap-2">
              <Dialog.Close asChild>
                <button type="button" className="rounded-md border border-gray-300 px-3 py-1.5 text-sm">
                  Annulla
                </button>
              </Dialog.Close>
              <button type="button" onClick={submit} disabled={!prompt.trim() || generating} className="rounded-md bg-purple-600 px-3 py-1.5 text-sm text-white disabled:opacity-50">
                {generating ? "Generando..." : "Genera"}
              </button>
            </div>
          </Dialog.Content>
        </Dialog.Portal>
      </Dialog.Root>
    </>
  );
}
