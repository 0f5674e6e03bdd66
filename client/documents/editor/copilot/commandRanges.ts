// Where each running copilot command stands in the page. Every transaction (the command's own
// writes, other commands' writes, the user's edits) moves each command's ranges, so several
// commands can stream at once without writing into one another's text.
import { Extension } from "@tiptap/core";
import type { Node as ProseMirrorNode, Slice } from "@tiptap/pm/model";
import { Plugin, PluginKey, type EditorState, type Transaction } from "@tiptap/pm/state";
import { ReplaceStep, type Mappable } from "@tiptap/pm/transform";

type Range = { from: number; to: number };

export type RunningCommand = {
  /** The command's text so far: its placeholder, then the answer as it arrives. */
  text: Range;
  /** Everything the command replaced in the page; `original` goes back here on failure. */
  region: Range;
  original: Slice;
  /** The user (or something else) removed the command's text: it writes nothing more. */
  lost: boolean;
};

export type CommandMeta = { id: number; command: RunningCommand | null };

export const commandRangesKey = new PluginKey<ReadonlyMap<number, RunningCommand>>("copilotCommands");

/** Edits at a command's edges stay outside it; a command whose text was removed is lost. */
export function mapCommand(command: RunningCommand, mapping: Mappable): RunningCommand {
  const text = { from: mapping.map(command.text.from, 1), to: mapping.map(command.text.to, -1) };
  const region = { from: mapping.map(command.region.from, 1), to: mapping.map(command.region.to, -1) };
  return { ...command, text, region, lost: command.lost || text.to <= text.from };
}

export const runningCommands = (state: EditorState): ReadonlyMap<number, RunningCommand> => commandRangesKey.getState(state) ?? new Map();

/** Whether `from..to` reaches into the region of a running command (its edges are free). */
export function overlapsRunning(state: EditorState, from: number, to: number): boolean {
  return [...runningCommands(state).values()].some(({ region, lost }) => !lost && from < region.to && to > region.from);
}

/**
 * The command that replaced `before` by `after`: the changed region (placeholder included) and
 * the slice it held. Both documents share everything outside that region.
 */
export function startedCommand(before: ProseMirrorNode, after: ProseMirrorNode, text: Range): RunningCommand {
  const start = Math.min(before.content.findDiffStart(after.content) ?? text.from, text.from);
  const end = before.content.findDiffEnd(after.content) ?? { a: text.to, b: text.to };
  let { a: oldTo, b: newTo } = end;
  const overlap = start - Math.min(oldTo, newTo);
  if (overlap > 0) {
    oldTo += overlap;
    newTo += overlap;
  }
  const tail = Math.max(0, text.to - newTo);
  return { text, region: { from: start, to: newTo + tail }, original: before.slice(start, oldTo + tail), lost: false };
}

/** Puts the command's original content back in `tr`; false when the page no longer allows it. */
export function restoreOriginal(tr: Transaction, command: RunningCommand): boolean {
  const exact = tr.maybeStep(new ReplaceStep(command.region.from, command.region.to, command.original));
  if (!exact.failed) return true;
  try {
    tr.replace(command.region.from, command.region.to, command.original);
    return true;
  } catch (error) {
    console.error("Copilot: the original text could not be put back:", error);
    return false;
  }
}

/** The page as it will stand if every running command fails: what may be saved while they run. */
export function settledDocument(state: EditorState): ProseMirrorNode {
  const running = [...runningCommands(state).values()].filter((command) => !command.lost);
  if (running.length === 0) return state.doc;
  const tr = state.tr;
  for (const command of running.sort((a, b) => b.region.from - a.region.from)) restoreOriginal(tr, command);
  return tr.doc;
}

export const CopilotCommandRanges = Extension.create({
  name: "copilotCommandRanges",
  addProseMirrorPlugins: () => [
    new Plugin<ReadonlyMap<number, RunningCommand>>({
      key: commandRangesKey,
      state: {
        init: () => new Map(),
        apply(tr, commands) {
          const meta = tr.getMeta(commandRangesKey) as CommandMeta | undefined;
          if (!meta && (!tr.docChanged || commands.size === 0)) return commands;
          const next = new Map(commands);
          if (tr.docChanged) for (const [id, command] of commands) if (id !== meta?.id) next.set(id, mapCommand(command, tr.mapping));
          if (meta?.command) next.set(meta.id, meta.command);
          else if (meta) next.delete(meta.id);
          return next;
        },
      },
    }),
  ],
});
