// @vitest-environment node
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { uploadWithSignedUrl, type GenerateSignedUrl, type SignedUploadRequest } from "./signedUrlUpload";
import { startTestServer, text, type TestServer } from "./testServer";

let server: TestServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
afterEach(() => {
  server.received.length = 0;
});

const icon = () => new File([new Uint8Array([0x89, 0x50, 0x4e, 0x47])], "icon.png", { type: "image/png" });

function signer(answer: Awaited<ReturnType<GenerateSignedUrl>>) {
  const asked: SignedUploadRequest[] = [];
  const generate: GenerateSignedUrl = async (input) => {
    asked.push(input);
    return answer;
  };
  return { generate, asked };
}

describe("uploadWithSignedUrl", () => {
  it("PUTs the raw bytes without authentication when no method is given", async () => {
    server.reply("/bucket/vectorImage/col-1", text(200, ""));
    const { generate, asked } = signer({ url: `${server.url}/bucket/vectorImage/col-1?sig=abc` });

    expect(await uploadWithSignedUrl(generate, icon(), "col-1", "vectorImage/")).toEqual({ key: "vectorImage/col-1" });
    expect(asked).toEqual([{ name: "col-1", path: "vectorImage/", contentType: "image/png" }]);
    const [put] = server.received;
    expect(put.method).toBe("PUT");
    expect(put.headers["content-type"]).toBe("image/png");
    expect([...put.body]).toEqual([0x89, 0x50, 0x4e, 0x47]);
    expect(put.headers).not.toHaveProperty("jwt-token");
    expect(put.headers).not.toHaveProperty("authorization");
    expect(put.headers).not.toHaveProperty("cookie");
  });

  it("uses the method the signed address comes with", async () => {
    server.reply("/upload", text(201, ""));
    const { generate } = signer({ url: `${server.url}/upload`, method: "POST" });
    expect(await uploadWithSignedUrl(generate, icon(), "u1-me.png", "userImage/")).toEqual({ key: "userImage/u1-me.png" });
    expect(server.received[0].method).toBe("POST");
  });

  it.each([
    ["no address", () => signer(null).generate],
    ["an address without url", () => signer({ url: "" }).generate],
    ["a failing signing call", (): GenerateSignedUrl => () => Promise.reject(new Error("UNAUTHORIZED"))],
  ])("yields no key and sends nothing for %s", async (_case, generate) => {
    expect(await uploadWithSignedUrl(generate(), icon(), "t1", "docImage/")).toBeUndefined();
    expect(server.received).toHaveLength(0);
  });

  it.each([
    ["a refused transfer", () => `${server.url}/denied`],
    ["an unreachable storage", () => "http://127.0.0.1:1/x"],
  ])("yields no key for %s", async (_case, url) => {
    server.reply("/denied", text(403, "SignatureDoesNotMatch"));
    expect(await uploadWithSignedUrl(signer({ url: url() }).generate, icon(), "t1", "docImage/")).toBeUndefined();
  });
});
