// A local update server for tests and demos: HTTPS on loopback with a
// certificate made on the spot, manifests in both forms, packages signed with
// the minisign tool, and switches for the server behaviours the updater must
// survive (compressing, redirecting, chunking and silent hosts among them).
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import https from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

/** A throw-away directory with a self-signed loopback certificate and a minisign key without password. */
export function makeTrust(dir = mkdtempSync(join(tmpdir(), "veltrium-update-"))) {
  const cert = join(dir, "cert.pem");
  const key = join(dir, "key.pem");
  execFileSync("openssl", [
    "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
    "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
    "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
  ], { stdio: "ignore" });
  const pub = join(dir, "minisign.pub");
  const sec = join(dir, "minisign.key");
  execFileSync("minisign", ["-G", "-W", "-f", "-p", pub, "-s", sec], { stdio: "ignore" });
  return {
    dir, cert, key, secretKey: sec,
    /** What the updater is configured with: base64 of the public key file. */
    pubkey: readFileSync(pub).toString("base64"),
  };
}

/**
 * Signs a release file with minisign as releases are signed: the trusted comment carries
 * "version:<version>" (`version: null` leaves it out, as older signatures did). Returns base64 of
 * the signature file, as manifests carry it.
 */
export function sign(trust, file, { version, legacy = false } = {}) {
  if (version === undefined) throw new Error("sign: name the release's version (or null for none)");
  const sig = `${file}.minisig`;
  const digest = createHash("sha256").update(readFileSync(file)).digest("hex").slice(0, 16);
  const comment = [version === null ? null : `version:${version}`, "veltrium update", digest].filter(Boolean).join(" ");
  execFileSync("minisign", ["-S", "-s", trust.secretKey, "-m", file, "-x", sig, ...(legacy ? ["-l"] : []),
    "-t", comment], { stdio: "ignore" });
  return readFileSync(sig).toString("base64");
}

/** Sends `body` gzip-compressed, with the compressed length as Content-Length. */
function sendGzip(res, type, body) {
  const packed = gzipSync(body);
  res.writeHead(200, { "content-type": type, "content-encoding": "gzip", "content-length": packed.length });
  res.end(packed);
}

/** Sends `body` with chunked transfer encoding, in three chunks. */
function sendChunked(res, type, body) {
  res.writeHead(200, { "content-type": type, "transfer-encoding": "chunked" });
  const third = Math.ceil(body.length / 3);
  for (let at = 0; at < body.length; at += third) res.write(body.subarray(at, at + third));
  res.end();
}

/**
 * Behaviours: "ok", "204", "404", "bad-manifest", "no-platform", "flat" (single-platform form),
 * "download-404", "no-length" (no Content-Length), "cut" (closes half-way), "tampered" (one byte
 * changed after signing), "gzip" (manifest and package gzip-compressed with a Content-Length),
 * "redirect" (manifest and package answered by a 302 to where they are), "chunked" (both sent with
 * chunked transfer encoding), "silent" (accepts connections and never answers), "stall" (the
 * package stops half-way and the connection stays open). `pieces` sends the package in pieces of
 * those sizes, awaiting `gate(index)` before each piece after the first.
 */
export async function startUpdateServer(trust, options) {
  let state = { mode: "ok", notes: "Bug fixes", pubDate: "2026-12-01T10:00:00Z", ...options };
  const server = https.createServer({ cert: readFileSync(trust.cert), key: readFileSync(trust.key) });
  server.on("request", async (req, res) => {
    const { mode } = state;
    const base = `https://127.0.0.1:${server.address().port}`;
    if (mode === "silent") return undefined;
    if (mode === "redirect" && !req.url.startsWith("/moved/")) {
      return res.writeHead(302, { location: `${base}/moved${req.url}` }).end();
    }
    if (req.url.startsWith("/moved/")) req.url = req.url.slice("/moved".length);
    if (req.url === "/update/linux/x86_64/latest.json") {
      if (mode === "204" || mode === "404") return res.writeHead(Number(mode)).end();
      if (mode === "bad-manifest") return res.writeHead(200, { "content-type": "application/json" }).end("{\"version\":");
      const pkg = { url: `${base}/packages/veltrium-${state.version}`, signature: state.signature };
      const manifest = { version: state.version };
      if (state.notes !== undefined) manifest.notes = state.notes;
      if (state.pubDate !== undefined) manifest.pub_date = state.pubDate;
      if (mode === "flat") Object.assign(manifest, pkg);
      else manifest.platforms = mode === "no-platform" ? { "linux-aarch64": pkg } : { "linux-x86_64": pkg };
      const text = Buffer.from(JSON.stringify(manifest));
      if (mode === "gzip") return sendGzip(res, "application/json", text);
      if (mode === "chunked") return sendChunked(res, "application/json", text);
      return res.writeHead(200, { "content-type": "application/json" }).end(text);
    }
    if (req.url.startsWith("/packages/")) {
      res.on("error", () => {}); // the client may be gone mid-download
      if (mode === "download-404") return res.writeHead(404).end();
      let body = readFileSync(state.package);
      if (mode === "tampered") {
        body = Buffer.from(body);
        body[body.length >> 1] ^= 0xff;
      }
      if (mode === "gzip") return sendGzip(res, "application/octet-stream", body);
      if (mode === "chunked") return sendChunked(res, "application/octet-stream", body);
      if (mode === "stall") {
        res.writeHead(200, { "content-length": body.length });
        return res.write(body.subarray(0, body.length >> 1));
      }
      if (mode === "cut") {
        res.writeHead(200, { "content-length": body.length });
        res.write(body.subarray(0, body.length >> 1));
        return setImmediate(() => res.socket.destroy());
      }
      res.writeHead(200, mode === "no-length" ? {} : { "content-length": body.length });
      if (!state.pieces) return res.end(body);
      let at = 0;
      for (const [index, size] of state.pieces.entries()) {
        if (index > 0 && state.gate) await state.gate(index);
        res.write(body.subarray(at, at + size));
        at += size;
      }
      return res.end(body.subarray(at));
    }
    res.writeHead(404).end();
  });
  await new Promise((resolve) => server.listen(state.port ?? 0, "127.0.0.1", resolve));
  const port = server.address().port;
  return {
    port,
    endpoint: `https://127.0.0.1:${port}/update/{{target}}/{{arch}}/latest.json`,
    /** Changes behaviour, version, package or signature for the next requests. */
    set(changes) { state = { ...state, ...changes }; },
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

// Stand-alone: node scripts/update-server/server.mjs --package FILE --version V [--port N] [--mode M]
if (import.meta.url === `file://${process.argv[1]}`) {
  const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) =>
    (arg.startsWith("--") ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs), []));
  if (!args.package || !args.version) {
    console.error("usage: server.mjs --package FILE --version V [--port N] [--mode M]");
    process.exit(2);
  }
  const trust = makeTrust();
  const server = await startUpdateServer(trust, {
    package: args.package, version: args.version, signature: sign(trust, args.package, { version: args.version }),
    mode: args.mode ?? "ok", port: args.port ? Number(args.port) : 0,
  });
  writeFileSync(join(trust.dir, "pubkey"), trust.pubkey);
  console.log(JSON.stringify({ endpoint: server.endpoint, pubkey: trust.pubkey, ca: trust.cert }));
  process.on("SIGTERM", () => server.close().then(() => process.exit(0)));
}
