import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { EditorContent, useEditor, type Editor } from "@tiptap/react";
import { describe, expect, it } from "vitest";
import { BoxAddressContext } from "../../../core/boxAddress/useBoxAddress";
import { documentExtensions } from "../schema/documentSchema";
import { guardedImageView } from "./GuardedImageView";

function Document({ html, onReady }: { html: string; onReady: (editor: Editor) => void }) {
  const editor = useEditor({ extensions: documentExtensions({ imageView: guardedImageView }), content: html, onCreate: ({ editor: created }) => onReady(created as Editor) });
  return <EditorContent editor={editor} />;
}

describe("pictures in the editor", () => {
  it("load from the appliance at once and from elsewhere only after a click, while the document keeps both", async () => {
    const html = '<p><img src="https://tracker.example/p.png?text=secret" alt="t"><img src="http://box.local/storage/a.png" alt="a"></p>';
    let shown: Editor | null = null;
    const { container } = render(
      <BoxAddressContext.Provider value={{ boxAddress: "http://box.local", setBoxAddress: () => {} }}>
        <Document html={html} onReady={(editor) => (shown = editor)} />
      </BoxAddressContext.Provider>,
    );
    const placeholder = await screen.findByRole("button", { name: "Carica immagine da tracker.example" });
    const sources = () => Array.from(container.querySelectorAll("img[src]"), (img) => img.getAttribute("src"));
    expect(sources()).toEqual(["http://box.local/storage/a.png"]);
    expect((shown as Editor | null)?.getHTML()).toContain("https://tracker.example/p.png?text=secret");

    act(() => fireEvent.click(placeholder));
    await waitFor(() => expect(sources()).toEqual(["https://tracker.example/p.png?text=secret", "http://box.local/storage/a.png"]));
  });
});
