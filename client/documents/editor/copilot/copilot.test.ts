import { afterEach, describe, expect, it, vi } from "vitest";
import { Editor } from "@tiptap/core";
import { documentExtensions } from "../schema/documentSchema";
import { copilotBody, copilotSystem, streamCopilot } from "./copilotRequest";
import { copilotPlaceholder, generateInto, type CopilotStream } from "./copilotInsertion";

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

  function open(html: string, select?: string) {
    editor = new Editor({ extensions: documentExtensions(), content: html });
    if (select) {
      let from = 0;
      editor.state.doc.descendants((node, pos) => {
        const at = node.isText ? node.text!.indexOf(select) : -1;
        if (at >= 0 && !from) from = pos + at;
      });
      editor.commands.setTextSelection({ from, to: from + select.length });
    } else editor.commands.setTextSelection(editor.state.doc.content.size - 1);
  }

  /** A stream the test drives piece by piece. */
  function scripted() {
    let emit!: (piece: string) => void;
    let finish!: (result: string) => void;
    let fail!: (error: Error) => void;
    const seen: string[] = [];
    const stream: CopilotStream = (selected, onPiece) => {
      seen.push(selected);
      emit = onPiece;
      return new Promise<string>((resolve, reject) => {
        finish = resolve;
        fail = reject;
      });
    };
    return { stream, seen, emit: (p: string) => emit(p), finish: (r: string) => finish(r), fail: (e: Error) => fail(e) };
  }

  it("replaces only the selected word, piece by piece, and undoes as one step", async () => {
    open("<p>uno due tre</p>", "due");
    const s = scripted();
    const done = generateInto(editor, s.stream, new AbortController().signal);
    expect(s.seen).toEqual(["due"]);
    expect(editor.getText()).toBe(`uno ${copilotPlaceholder} tre`);
    s.emit("DUE");
    s.emit(" bis");
    expect(editor.getText()).toBe("uno DUE bis tre");
    s.finish("DUE bis");
    await done;
    expect(editor.getText()).toBe("uno DUE bis tre");
    editor.commands.undo();
    expect(editor.getText()).toBe("uno due tre");
  });

  it("follows the user's typing elsewhere while it streams", async () => {
    open("<p>inizio</p><p>fine</p>", "fine");
    const s = scripted();
    const done = generateInto(editor, s.stream, new AbortController().signal);
    s.emit("A");
    editor.commands.insertContentAt(1, "xx ");
    s.emit("B");
    s.finish("AB");
    await done;
    expect(editor.getText({ blockSeparator: "|" })).toBe("xx inizio|AB");
  });

  it.each([
    ["a failure with a selection puts the text back", "due", "uno due tre"],
    ["a failure without a selection leaves nothing", undefined, "uno due tre"],
  ])("%s", async (_, select, text) => {
    open("<p>uno due tre</p>", select);
    const s = scripted();
    const done = generateInto(editor, s.stream, new AbortController().signal);
    s.fail(new Error("AI generation failed: 500"));
    await done;
    expect(editor.getText()).toBe(text);
  });

  it("stopped midway keeps what arrived; an answer with no pieces is written whole", async () => {
    open("<p>uno</p>");
    const controller = new AbortController();
    const s = scripted();
    const stopped = generateInto(editor, s.stream, controller.signal);
    s.emit(" parziale");
    controller.abort();
    s.fail(new DOMException("stopped", "AbortError"));
    await stopped;
    expect(editor.getText()).toBe("uno parziale");

    const whole = scripted();
    const done = generateInto(editor, whole.stream, new AbortController().signal);
    whole.finish(" intero");
    await done;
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
