import { afterEach, describe, expect, it, vi } from "vitest";
import { Editor } from "@tiptap/core";
import { documentExtensions } from "../schema/documentSchema";
import { copilotBody, copilotSystem, streamCopilot } from "./copilotRequest";
import { copilotPlaceholder, generateInto, type CopilotStream } from "./copilotInsertion";
import { runningCommands, settledDocument } from "./commandRanges";
import { DOMSerializer, type Node as ProseMirrorNode } from "@tiptap/pm/model";

function answer(chunks: string[], status = 200): Response {
  const encoder = new TextEncoder();
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      for (const chunk of chunks) controller.enqueue(encoder.encode(chunk));
      controller.close();
    },
  });
  return new Response(body, { status });
}

describe("copilot request", () => {
  it("sends the prompt, with the selected text quoted after it", () => {
    expect(JSON.parse(copilotBody("Simplify", "due parole"))).toEqual({
      system: copilotSystem,
      prompt: 'Simplify\n\nText to modify: "due parole"',
      stream: true,
    });
    expect(JSON.parse(copilotBody("Scrivi", "")).prompt).toBe("Scrivi");
  });

  it("reads whole lines across network reads, skips what is not a piece and stops at [DONE]", async () => {
    const pieces: string[] = [];
    const result = await streamCopilot({
      url: "http://box/api/ai/copilot",
      prompt: "p",
      selectedText: "",
      send: async () => answer(['data: {"te', 'xt":"Ciao"}\n\ndata: not json\n', 'data: {}\nevent: x\ndata: {"text":" mondo"}\r\n', 'data: [DONE]\ndata: {"text":"late"}\n']),
      onPiece: (piece) => pieces.push(piece),
    });
    expect(pieces).toEqual(["Ciao", " mondo"]);
    expect(result).toBe("Ciao mondo");
  });

  it("ends with the connection, last line included, and fails on an error status", async () => {
    const send = vi.fn(async () => answer(['data: {"text":"a"}\ndata: {"text":"b"}']));
    await expect(streamCopilot({ url: "u", prompt: "p", selectedText: "", send, onPiece: () => undefined })).resolves.toBe("ab");
    await expect(
      streamCopilot({ url: "u", prompt: "p", selectedText: "", send: async () => answer([], 500), onPiece: () => undefined }),
    ).rejects.toThrow("AI generation failed: 500");
  });
});

describe("copilot answer in the page", () => {
  let editor: Editor;
  afterEach(() => editor.destroy());

  /** Position of the first `text` in the page (inside one text node). */
  function find(text: string): number {
    let at = -1;
    editor.state.doc.descendants((node, pos) => {
      const index = node.isText ? node.text!.indexOf(text) : -1;
      if (index >= 0 && at < 0) at = pos + index;
    });
    if (at < 0) throw new Error(`no ${text} in ${editor.getText()}`);
    return at;
  }

  /** "word" selects it, "@word" puts the cursor after it, nothing puts it at the end. */
  function place(where?: string) {
    if (!where) editor.commands.setTextSelection(editor.state.doc.content.size - 1);
    else if (where.startsWith("@")) editor.commands.setTextSelection(find(where.slice(1)) + where.length - 1);
    else editor.commands.setTextSelection({ from: find(where), to: find(where) + where.length });
  }

  function open(html: string, where?: string) {
    editor = new Editor({ extensions: documentExtensions(), content: html });
    place(where);
  }

  /** A command whose stream the test drives piece by piece. */
  function command(where?: string) {
    if (where !== undefined) place(where);
    let emit!: (piece: string) => void;
    let finish!: (result: string) => void;
    let fail!: (error: Error) => void;
    let selected = "";
    const controller = new AbortController();
    const stream: CopilotStream = (text, onPiece) => {
      selected = text;
      emit = onPiece;
      return new Promise<string>((resolve, reject) => {
        finish = resolve;
        fail = reject;
      });
    };
    const outcome = generateInto(editor, stream, controller.signal);
    return {
      outcome,
      selected: () => selected,
      emit: (piece: string) => emit(piece),
      finish: (result: string) => finish(result),
      fail: (error: Error) => fail(error),
      stop: () => {
        controller.abort();
        fail(new DOMException("stopped", "AbortError"));
      },
    };
  }

  it("replaces only the selected word, piece by piece, and undoes as one step", async () => {
    open("<p>uno due tre</p>", "due");
    const c = command();
    expect(c.selected()).toBe("due");
    expect(editor.getText()).toBe(`uno ${copilotPlaceholder} tre`);
    c.emit("DUE");
    c.emit(" bis");
    expect(editor.getText()).toBe("uno DUE bis tre");
    c.finish("DUE bis");
    expect(await c.outcome).toEqual({ kind: "written" });
    expect(editor.getText()).toBe("uno DUE bis tre");
    editor.commands.undo();
    expect(editor.getText()).toBe("uno due tre");
  });

  type Step = [who: "A" | "B", what: "start" | "piece" | "done" | "fail" | "stop", arg?: string] | ["type", before: string, text: string] | ["delete", text: string];

  it.each<[string, Step[], string]>([
    [
      "B after A in the same paragraph, pieces interleaved",
      [["A", "start", "due"], ["B", "start", "quattro"], ["A", "piece", "DUE"], ["B", "piece", "QUATTRO"], ["A", "piece", " bis"], ["B", "piece", " ter"], ["A", "done"], ["B", "done"]],
      "uno DUE bis tre QUATTRO ter",
    ],
    [
      "B before A, A's first piece after B's",
      [["A", "start", "quattro"], ["B", "start", "due"], ["B", "piece", "DUE"], ["A", "piece", "QUATTRO"], ["B", "piece", " bis"], ["A", "piece", " ter"], ["B", "done"], ["A", "done"]],
      "uno DUE bis tre QUATTRO ter",
    ],
    [
      "B at the cursor right after A's text: A keeps growing before B",
      [["A", "start", "due"], ["A", "piece", "DUE"], ["B", "start", "@DUE"], ["A", "piece", " bis"], ["B", "piece", "[B]"], ["A", "done"], ["B", "piece", "[B2]"], ["B", "done"]],
      "uno DUE bis[B][B2] tre quattro",
    ],
    [
      "the user types before, between and right after the commands",
      [["A", "start", "due"], ["B", "start", "quattro"], ["type", "uno", "X "], ["A", "piece", "DUE"], ["type", "tre", "Y"], ["B", "piece", "Q"], ["type", "Q", "Z"], ["A", "piece", "!"], ["B", "piece", "!"], ["A", "done"], ["B", "done"]],
      "X uno DUE! Ytre ZQ!",
    ],
    [
      "A fails while B streams: A's selection comes back, B's answer stays",
      [["A", "start", "due"], ["B", "start", "quattro"], ["B", "piece", "Q"], ["A", "piece", "D"], ["A", "fail"], ["B", "piece", " bis"], ["B", "done"]],
      "uno due tre Q bis",
    ],
    [
      "the user removes A's answer: A writes nothing more, B goes on",
      [["A", "start", "due"], ["A", "piece", "DUE"], ["B", "start", "quattro"], ["delete", "DUE"], ["A", "piece", " bis"], ["B", "piece", "Q"], ["A", "done"], ["B", "done"]],
      "uno  tre Q",
    ],
    [
      "both fail: the page is as it was",
      [["A", "start", "due"], ["B", "start", "tre"], ["A", "piece", "x"], ["B", "fail"], ["A", "fail"]],
      "uno due tre quattro",
    ],
  ])("%s", async (_, steps, text) => {
    await play(steps);
    expect(editor.getText()).toBe(text);
  });

  /** Runs `steps` on "uno due tre quattro" until every command has ended. */
  async function play(steps: Step[]) {
    open("<p>uno due tre quattro</p>");
    const commands: Record<string, ReturnType<typeof command>> = {};
    for (const step of steps) {
      if (step[0] === "type") editor.commands.insertContentAt(find(step[1]), step[2]);
      else if (step[0] === "delete") editor.commands.deleteRange({ from: find(step[1]), to: find(step[1]) + step[1].length });
      else {
        const [who, what, arg = ""] = step;
        if (what === "start") commands[who] = command(arg);
        else if (what === "piece") commands[who].emit(arg);
        else {
          if (what === "done") commands[who].finish("");
          else if (what === "stop") commands[who].stop();
          else commands[who].fail(new Error("AI generation failed: 500"));
          // The command settles before the next step, as it would before the user's next key.
          await commands[who].outcome;
        }
      }
    }
  }

  // Each row: what happens, the page then, and the page after each undo or redo in turn.
  it.each<[string, Step[], string, ["undo" | "redo", string][]]>([
    [
      "the user types while both stream: the last finished command, the other, then the user's edit",
      [["A", "start", "due"], ["B", "start", "quattro"], ["A", "piece", "DUE"], ["type", "uno", "X "], ["B", "piece", "QUATTRO"], ["A", "piece", " bis"], ["A", "done"], ["B", "done"]],
      "X uno DUE bis tre QUATTRO",
      [["undo", "X uno DUE bis tre quattro"], ["undo", "X uno due tre quattro"], ["undo", "uno due tre quattro"], ["redo", "X uno due tre quattro"], ["redo", "X uno DUE bis tre quattro"], ["redo", "X uno DUE bis tre QUATTRO"]],
    ],
    [
      "B ends first and the user types before A ends: undo goes back in that order",
      [["A", "start", "due"], ["B", "start", "quattro"], ["B", "piece", "Q"], ["A", "piece", "D"], ["B", "done"], ["type", "tre", "Y"], ["A", "piece", "!"], ["A", "done"]],
      "uno D! Ytre Q",
      [["undo", "uno due Ytre Q"], ["undo", "uno due tre Q"], ["undo", "uno due tre quattro"], ["redo", "uno due tre Q"]],
    ],
    [
      "the user types right after A's growing text: the typing stays its own step",
      [["A", "start", "due"], ["A", "piece", "DUE"], ["type", " tre", "!"], ["A", "piece", " bis"], ["B", "start", "quattro"], ["B", "piece", "Q"], ["B", "done"], ["A", "done"]],
      "uno DUE bis! tre Q",
      [["undo", "uno due! tre Q"], ["undo", "uno due! tre quattro"], ["undo", "uno due tre quattro"]],
    ],
    [
      "A fails and B answers nothing: only the user's edit is a step",
      [["A", "start", "due"], ["B", "start", "quattro"], ["A", "piece", "D"], ["type", "uno", "X "], ["A", "fail"], ["B", "done"]],
      "X uno due tre quattro",
      [["undo", "uno due tre quattro"]],
    ],
    [
      "a command stopped midway keeps a step for what it wrote",
      [["A", "start", "due"], ["A", "piece", "DUE"], ["B", "start", "quattro"], ["B", "piece", "Q"], ["A", "stop"], ["B", "done"]],
      "uno DUE tre Q",
      [["undo", "uno DUE tre quattro"], ["undo", "uno due tre quattro"]],
    ],
    [
      "a word the user typed and had rewritten: undo brings the word back, then removes it",
      [["type", "tre", "nuovo "], ["A", "start", "nuovo"], ["A", "piece", "NUOVO"], ["A", "done"]],
      "uno due NUOVO tre quattro",
      [["undo", "uno due nuovo tre quattro"], ["undo", "uno due tre quattro"]],
    ],
  ])("undo: %s", async (_, steps, text, history) => {
    await play(steps);
    expect(editor.getText()).toBe(text);
    for (const [how, after] of history) {
      editor.commands[how]();
      expect(editor.getText(), how).toBe(after);
    }
    // Back at the start, nothing more to undo: no command left a step of its own.
    if (history.at(-1)?.[0] === "undo") expect(editor.can().undo()).toBe(false);
  });

  it("refuses a command over the text another one is writing", async () => {
    open("<p>uno due tre</p>", "due");
    const a = command();
    expect(await command(copilotPlaceholder).outcome).toEqual({ kind: "busy" });
    a.emit("DUE");
    a.finish("DUE");
    await a.outcome;
    expect(editor.getText()).toBe("uno DUE tre");
  });

  const rich =
    '<p>prima <strong>grassetto</strong> e <a href="https://x.it">link</a> poi</p>' +
    '<table><tbody><tr><th><p>h1</p></th><th><p>h2</p></th></tr><tr><td><p>c1</p></td><td><p>c2 <img src="https://x.it/a.png"></p></td></tr></tbody></table><p>dopo</p>';

  it.each([
    ["fails after a piece, selection to the end of the table", "c2", "fail"],
    ["fails, selection ending in the middle of the table", "h2", "fail"],
    ["answers nothing, selection ending in the middle of the table", "h2", "empty"],
    ["answers nothing, selection to the end of the table", "c2", "empty"],
  ])("a command that %s puts the rich selection back exactly", async (_, last, how) => {
    open(rich);
    const original = editor.getHTML();
    const image = (() => {
      let at = 0;
      editor.state.doc.descendants((node, pos) => void (node.type.name === "image" && (at = pos + 1)));
      return at;
    })();
    editor.commands.setTextSelection({ from: find("grassetto") + 3, to: last === "c2" ? image : find(last) + 1 });
    const c = command();
    if (how === "fail") c.emit("nuovo testo");
    // What would be saved meanwhile: the user's edit elsewhere, the selection untouched.
    editor.commands.insertContentAt(editor.state.doc.content.size - 1, " scritto");
    const edited = original.replace("dopo</p>", "dopo scritto</p>");
    expect(editor.getHTML()).not.toBe(edited);
    expect(serialize(settledDocument(editor.state))).toBe(edited);
    if (how === "fail") c.fail(new Error("AI generation failed: 500"));
    else c.finish("");
    expect(await c.outcome).toEqual(how === "fail" ? { kind: "failed", reason: "AI generation failed: 500" } : { kind: "empty" });
    expect(editor.getHTML()).toBe(edited);
    expect(runningCommands(editor.state).size).toBe(0);
  });

  it("undoing a finished command over a rich selection gives it back exactly, in one step", async () => {
    open(rich);
    const original = editor.getHTML();
    editor.commands.setTextSelection({ from: find("grassetto") + 3, to: find("h2") + 1 });
    const c = command();
    c.emit("nuovo");
    c.emit(" testo");
    c.finish("nuovo testo");
    expect(await c.outcome).toEqual({ kind: "written" });
    const written = editor.getHTML();
    expect(written).toContain("granuovo testo");
    editor.commands.undo();
    expect(editor.getHTML()).toBe(original);
    expect(editor.can().undo()).toBe(false);
    editor.commands.redo();
    expect(editor.getHTML()).toBe(written);
  });

  function serialize(doc: ProseMirrorNode) {
    const holder = document.createElement("div");
    holder.appendChild(DOMSerializer.fromSchema(editor.schema).serializeFragment(doc.content));
    return holder.innerHTML;
  }

  it.each([
    ["a failure without a selection leaves nothing", undefined],
    ["a stop before any piece leaves nothing", "stop"],
  ])("%s", async (_, how) => {
    open("<p>uno due tre</p>");
    const c = command();
    if (how === "stop") c.stop();
    else c.fail(new Error("network"));
    await c.outcome;
    expect(editor.getText()).toBe("uno due tre");
  });

  it("stopped midway keeps what arrived; an answer with no pieces is written whole", async () => {
    open("<p>uno</p>");
    const stopped = command();
    stopped.emit(" parziale");
    stopped.stop();
    expect(await stopped.outcome).toEqual({ kind: "stopped" });
    expect(editor.getText()).toBe("uno parziale");

    const whole = command();
    whole.finish(" intero");
    await whole.outcome;
    expect(editor.getText()).toBe("uno parziale intero");
    editor.commands.undo();
    expect(editor.getText()).toBe("uno parziale");
  });
});

describe("stopping a copilot stream", () => {
  it("ends the read of a body that is still streaming", async () => {
    const controller = new AbortController();
    const body = new ReadableStream<Uint8Array>({
      start(stream) {
        stream.enqueue(new TextEncoder().encode('data: {"text":"a"}\n'));
      },
    });
    const pieces: string[] = [];
    const reading = streamCopilot({
      url: "u",
      prompt: "p",
      selectedText: "",
      send: async () => new Response(body),
      onPiece: (piece) => {
        pieces.push(piece);
        controller.abort();
      },
      signal: controller.signal,
    });
    await expect(reading).rejects.toThrow();
    expect(pieces).toEqual(["a"]);
  });
});
