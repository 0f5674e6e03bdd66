import { fireEvent, render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { defaultBoxAddress } from "../../core/config";
import { Markdown } from "./Markdown";

const box = "http://10.0.0.7:3000";

function rendered(text: string) {
  return render(<Markdown text={text} boxAddress={box} />).container;
}

describe("markdown security", () => {
  it.each([
    ["javascript link", "[x](javascript:alert(1))"],
    ["upper-case javascript link", "[x](JaVaScRiPt:alert(1))"],
    ["data link", "[x](data:text/html;base64,PHNjcmlwdD4=)"],
    ["vbscript link", "[x](vbscript:msgbox)"],
    ["file link", "[x](file:///etc/passwd)"],
    ["autolink with a script scheme", "<javascript:alert(1)>"],
    ["reference link", "[x][r]\n\n[r]: javascript:alert(1)"],
  ])("empties a %s", (_name, text) => {
    const links = rendered(text).querySelectorAll("a");
    expect(links.length).toBe(1);
    expect(links[0].getAttribute("href")).toBeNull();
  });

  it.each([
    ["javascript image", "![x](javascript:alert(1))"],
    ["data image", "![x](data:image/png;base64,AAAA)"],
    ["blob image", "![x](blob:http://a/b)"],
  ])("drops the source of a %s", (_name, text) => {
    const image = rendered(text).querySelector("img");
    expect(image).not.toBeNull();
    expect(image?.getAttribute("src")).toBeNull();
  });

  it.each([
    ["https", "[x](https://a.example/p?q=1)", "https://a.example/p?q=1"],
    ["mailto", "[x](mailto:a@b.example)", "mailto:a@b.example"],
    ["xmpp", "[x](xmpp:a@b.example)", "xmpp:a@b.example"],
    ["ircs", "[x](ircs://irc.example/c)", "ircs://irc.example/c"],
    ["relative path", "[x](/files/a.pdf)", "/files/a.pdf"],
    ["colon after a slash", "[x](a/b:c)", "a/b:c"],
    ["file served over http", "[x](httpfile://host/a.pdf)", "http://host/a.pdf"],
    ["default appliance address", `[x](${defaultBoxAddress}/files/a.pdf)`, `${box}/files/a.pdf`],
    ["bare default appliance address", `[x](${defaultBoxAddress})`, box],
    ["default appliance address with a query", `[x](${defaultBoxAddress}?a=1)`, `${box}?a=1`],
    ["user part naming another host", `[x](${defaultBoxAddress}@evil.example/x)`, `${defaultBoxAddress}@evil.example/x`],
    ["longer port", `[x](${defaultBoxAddress}0/x)`, `${defaultBoxAddress}0/x`],
    ["longer host name", `[x](${defaultBoxAddress}.evil.example/x)`, `${defaultBoxAddress}.evil.example/x`],
    ["protocol-relative link", "[x](//evil.example/x)", "https://evil.example/x"],
  ])("keeps or rewrites a %s link", (_name, text, href) => {
    const link = rendered(text).querySelector("a");
    expect(link?.getAttribute("href")).toBe(href);
    expect(link?.getAttribute("target")).toBe("_blank");
    expect(link?.getAttribute("rel")).toContain("noreferrer");
  });

  it.each([
    ["an appliance picture", `![x](${box}/files/a.png)`, `${box}/files/a.png`],
    ["an app picture", "![x](/logo.svg)", "/logo.svg"],
  ])("loads %s at once", (_name, text, src) => {
    expect(rendered(text).querySelector("img")?.getAttribute("src")).toBe(src);
  });

  it.each([
    ["a foreign picture", "![x](https://evil.example/p.png?q=secret)", "evil.example"],
    ["a protocol-relative picture", "![x](//evil.example/p.png)", "evil.example"],
    ["a picture on the appliance's host under another port", "![x](http://10.0.0.7:9999/p.png)", "10.0.0.7:9999"],
  ])("shows %s as a placeholder naming its host until clicked", (_name, text, host) => {
    const container = rendered(text);
    expect(container.querySelector("img")).toBeNull();
    const placeholder = container.querySelector("button");
    expect(placeholder?.getAttribute("aria-label")).toBe(`Carica immagine da ${host}`);
    expect(placeholder?.textContent).toBe(host);
    fireEvent.click(placeholder!);
    expect(container.querySelector("img")?.getAttribute("src")).toMatch(/^https?:\/\//);
  });

  it("shows raw HTML as literal text instead of elements", () => {
    const container = rendered('<script>alert(1)</script>\n\nhi <img src=x onerror="alert(1)"> <b>bold</b>');
    expect(container.querySelector("script, b")).toBeNull();
    expect(container.querySelectorAll("img").length).toBe(0);
    expect(container.textContent).toContain("<script>alert(1)</script>");
    expect(container.textContent).toContain('<img src=x onerror="alert(1)">');
  });
});

describe("markdown extensions", () => {
  it("draws tables, strikethrough, task lists, footnotes and bare addresses", () => {
    const container = rendered(
      ["| a | b |", "|---|---|", "| 1 | 2 |", "", "~~gone~~", "", "- [x] done", "- [ ] open", "", "see[^1] www.example.com", "", "[^1]: note"].join("\n"),
    );
    expect(container.querySelectorAll("td").length).toBe(2);
    expect(container.querySelector("del")?.textContent).toBe("gone");
    expect(container.querySelectorAll('input[type="checkbox"]').length).toBe(2);
    expect(container.querySelector("section[data-footnotes]")).not.toBeNull();
    const footnoteRef = container.querySelector("sup a");
    expect(footnoteRef?.getAttribute("target")).toBeNull();
    expect(container.querySelector('a[href="http://www.example.com"]')).not.toBeNull();
  });

  it("draws fenced code as one plain panel and inline code as a chip", () => {
    const container = rendered("use `x`\n\n```ts\nconst a = 1;\nconst b = 2;\n```");
    const pre = container.querySelectorAll("pre");
    expect(pre.length).toBe(1);
    expect(pre[0].textContent).toBe("const a = 1;\nconst b = 2;");
    expect(pre[0].querySelector("span")).toBeNull();
    expect(container.querySelector("p code")?.textContent).toBe("x");
  });
});
