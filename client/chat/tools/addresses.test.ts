import { describe, expect, it } from "vitest";
import { citationAddress, hostNameOf, safeWebAddress } from "./addresses";
import { readCitations, readFetchResult, webSearchUrls } from "./searchResults";

describe("addresses from tool results", () => {
  it.each([
    ["https://example.com/a", "https://example.com/a"],
    [" HTTP://Example.com ", "HTTP://Example.com"],
    ["javascript:alert(1)", undefined],
    ["  javascript:alert(1)", undefined],
    ["data:text/html,<script>alert(1)</script>", undefined],
    ["//evil.test/x", undefined],
    ["/files/a.pdf", undefined],
    [42, undefined],
  ])("link target of %j is %j", (address, safe) => {
    expect(safeWebAddress(address)).toBe(safe);
  });

  it.each([
    ["/files/a.pdf", "http://box:8787/", "http://box:8787/files/a.pdf"],
    ["files/a.pdf", "http://box:8787", "http://box:8787/files/a.pdf"],
    ["https://example.com/m.pdf", "http://box:8787", "https://example.com/m.pdf"],
    ["javascript:alert(1)", "http://box:8787", "http://box:8787/javascript:alert(1)"],
  ])("citation %s on %s opens %s", (citation, box, address) => {
    expect(citationAddress(citation, box)).toBe(address);
  });

  it("names a host, or keeps an address that does not parse", () => {
    expect(hostNameOf("https://www.example.com:8443/a?b")).toBe("www.example.com");
    expect(hostNameOf("not an address")).toBe("not an address");
  });
});

describe("search and fetch results", () => {
  it.each([
    ['[{"url":"https://a.test"},{"title":"no url"},{"url":7}]', ["https://a.test"]],
    [[{ url: "https://b.test" }], ["https://b.test"]],
    ['{"url":"https://a.test"}', []],
    ["not json", []],
  ])("web search %j lists %j", (result, urls) => {
    expect(webSearchUrls(result)).toEqual(urls);
  });

  it("reads a fetch result from JSON text, with its metadata description", () => {
    expect(readFetchResult('{"success":true,"url":"https://e.test","metadata":{"description":"d"}}')).toEqual({
      success: true,
      url: "https://e.test",
      title: undefined,
      description: "d",
      error: undefined,
    });
    expect(readFetchResult('{"success":"yes"}').success).toBe(false);
  });

  it.each([
    ["{", { kind: "invalid" }],
    ['{"citation": "a.pdf"}', { kind: "missing" }],
    ['"text"', { kind: "missing" }],
    ['{"citation": ["a.pdf", 3]}', { kind: "found", citations: ["a.pdf"] }],
    [{ citation: [] }, { kind: "found", citations: [] }],
  ])("document search %j", (result, read) => {
    expect(readCitations(result)).toEqual(read);
  });
});
