import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { io, type Socket } from "socket.io-client";
import { seedIds } from "../src/state/seed.ts";
import { applianceClient, control, mintToken, startSim, type Sim } from "./harness.ts";

/** The next occurrence of a socket event, with its arguments. */
function once(target: Socket, event: string): Promise<unknown[]> {
  return new Promise((resolve) => target.once(event, (...args: unknown[]) => resolve(args)));
}

let sim: Sim;
let token: string;
let socket: Socket;
const updates: Record<string, unknown>[] = [];
const processes: { id: string; status: string }[] = [];

before(async () => {
  sim = await startSim(["--manual-clock", "--upload-limit", "1024"]);
  token = await mintToken(sim);
  socket = io(sim.appliance, { transports: ["websocket"] });
  socket.on("process_update", (p: { id: string; status: string }) => processes.push(p));
  socket.on("task_update", (payload: unknown) => updates.push((typeof payload === "string" ? JSON.parse(payload) : payload) as Record<string, unknown>));
  await once(socket, "server_status");
});
after(async () => {
  socket.disconnect();
  await sim.stop();
});

function upload(fields: Record<string, string>, files: [string, string, string][]) {
  const form = new FormData();
  for (const [k, v] of Object.entries(fields)) form.append(k, v);
  for (const [field, name, text] of files) form.append(field, new Blob([text], { type: "application/pdf" }), name);
  return fetch(`${sim.appliance}/api/upload`, { method: "POST", headers: { "jwt-token": token }, body: form });
}

/** Steps the pipeline clock until no job runs, then waits for the message that ends the awaited task. */
async function stepUntil(last: (u: Record<string, unknown>) => boolean): Promise<void> {
  for (let i = 0; i < 50; i++) {
    const clock = (await control(sim, "/pipeline/step", { count: 1 })) as { running: number };
    if (clock.running === 0) break;
  }
  await arrived(() => updates.some(last));
}

async function arrived(check: () => boolean): Promise<void> {
  for (let waited = 0; !check(); waited += 20) {
    if (waited > 5000) assert.fail("the awaited socket message never arrived");
    await new Promise((r) => setTimeout(r, 20));
  }
}

describe("uploads and processing status", () => {
  test("a knowledge-base upload walks both phases over task_update and ends completed in the listing", async () => {
    const res = await upload({ collection: seedIds.vectorContracts, file_id: "upload-1-0-abc" }, [["files", "rapporti/q1.pdf", "%PDF-1.4 demo"]]);
    assert.equal(res.status, 200);
    const mine = () => updates.filter((u) => (u.task_data as { file_id?: string }).file_id === "upload-1-0-abc");
    await stepUntil((u) => mine().includes(u) && u.status === "graphrag_completed");

    const statuses = mine().map((u) => u.status);
    assert.equal(statuses[0], "uploading");
    assert.ok(statuses.includes("processing") && statuses.includes("colpali_completed"));
    assert.equal(statuses.at(-1), "graphrag_completed");
    const pages = mine().map((u) => u.task_data as { current_page?: number; total_pages?: number }).filter((d) => d.current_page);
    assert.deepEqual(pages.map((d) => d.current_page), [1, 2, 3]);
    const [started] = processes.filter((p) => p.status === "running");
    await arrived(() => processes.some((p) => p.id === started.id && p.status === "completed"));

    const client = applianceClient(sim, () => ({ "jwt-token": token }));
    const root = await client.vector.getFolderAndFile.query({ collection: seedIds.vectorContracts, folder: [`/dataai/${seedIds.vectorContracts}`] });
    assert.ok(root.some((e) => e.isDir && e.name === "rapporti"));
    const folder = root.find((e) => e.isDir)?.absolutePath ?? "";
    const inside = await client.vector.getFolderAndFile.query({ collection: seedIds.vectorContracts, folder: [`/dataai/${seedIds.vectorContracts}`, folder] });
    const fromCrumb = await client.vector.getFolderAndFile.query({ collection: seedIds.vectorContracts, folder: [`/dataai/${seedIds.vectorContracts}`, "/rapporti"] });
    assert.deepEqual(fromCrumb, inside);
    const file = inside.find((e) => e.name === "q1.pdf");
    assert.equal(file?.status, "completed");
    assert.equal(file?.client_id, "upload-1-0-abc");
    assert.equal(await (await fetch(`${sim.appliance}/files${file?.absolutePath}`, { headers: { "jwt-token": token } })).text(), "%PDF-1.4 demo");
  });

  test("a chat upload is keyed by its client id; a file named to fail ends in an error", async () => {
    const res = await upload({ collection: seedIds.vectorContracts, client_id: "att-1", is_chat_upload: "true" }, [["files", "fail.pdf", "x"]]);
    assert.equal(res.status, 200);
    // The client id travels at the top, in task_data, or both.
    const clientOf = (u: Record<string, unknown>) => u.client_id ?? (u.task_data as { client_id?: string }).client_id;
    await stepUntil((u) => clientOf(u) === "att-1" && u.status === "failed");
    const last = updates.filter((u) => clientOf(u) === "att-1").at(-1);
    assert.equal(last?.status, "failed");
    assert.match((last?.task_data as { error: string }).error, /Cannot read page/);
  });

  test("bad uploads get clear errors and store nothing", async () => {
    const cases: [string, Promise<Response>, number, RegExp][] = [
      ["oversize", upload({ collection: seedIds.vectorContracts }, [["files", "big.pdf", "x".repeat(2048)]]), 413, /too large/],
      ["no collection", upload({}, [["files", "a.pdf", "x"]]), 400, /collection/],
      ["unknown collection", upload({ collection: "nope" }, [["files", "a.pdf", "x"]]), 404, /not found/],
      ["path climbing out", upload({ collection: seedIds.vectorContracts }, [["files", "../../etc/passwd", "x"]]), 400, /Invalid file path/],
      ["not multipart", fetch(`${sim.appliance}/api/upload`, { method: "POST", headers: { "jwt-token": token, "content-type": "application/json" }, body: "{}" }), 400, /multipart/],
    ];
    for (const [name, response, status, message] of cases) {
      const res = await response;
      assert.equal(res.status, status, name);
      assert.match(((await res.json()) as { error: string }).error, message, name);
    }
    const stats = await applianceClient(sim, () => ({ "jwt-token": token })).vector.getStats.query(seedIds.vectorContracts);
    assert.equal(stats.fileInTotal, 2);
  });

  test("signed-URL upload: the returned address takes a PUT of the signed type only, and the icon is read through its signed link", async () => {
    const client = applianceClient(sim, () => ({ "jwt-token": token }));
    const id = seedIds.vectorContracts;
    const signed = await client.storage.generateV4UploadSignedUrl.mutate({ name: id, path: "vectorImage/", contentType: "image/png" });
    assert.equal(signed.method, "PUT");
    assert.equal((await fetch(signed.url, { method: "PUT", headers: { "content-type": "text/plain" }, body: "png" })).status, 403);
    assert.equal((await fetch(signed.url.replace(id, seedIds.vectorManuals), { method: "PUT", headers: { "content-type": "image/png" }, body: "png" })).status, 403);
    assert.equal((await fetch(signed.url, { method: "PUT", headers: { "content-type": "image/png" }, body: "png" })).status, 200);
    const { imageLink } = await client.vector.update.mutate({ id, image: `vectorImage/${id}` });
    assert.equal(await (await fetch(imageLink)).text(), "png");
    assert.equal((await fetch(imageLink.replace(/sig=./, "sig=0"))).status, 403);
  });

  test("storage signs and serves a key only for callers with access to what it belongs to", async () => {
    await control(sim, "/reset", {});
    const bruno = await mintToken(sim, { email: "bruno@example.com" });
    const dario = await mintToken(sim, { email: "dario@example.com" });
    const as = (t: string) => applianceClient(sim, () => ({ "jwt-token": t }));
    const contracts = seedIds.vectorContracts;
    const sign = (t: string, path: string, name: string) => as(t).storage.generateV4UploadSignedUrl.mutate({ path, name, contentType: "image/png" });
    const signing: [string, string, string, string, boolean][] = [
      ["owner, collection icon", token, "vectorImage/", contracts, true],
      ["owner, context file", token, "pdfs/", `${contracts}-f1-a.pdf`, true],
      ["own picture", bruno, "userImage/", `${seedIds.bruno}-me.png`, true],
      ["someone else's picture", bruno, "userImage/", `${seedIds.ada}-me.png`, false],
      ["no grant, collection icon", bruno, "vectorImage/", contracts, false],
      ["no grant, context file", bruno, "pdfs/", `${contracts}-f1-a.pdf`, false],
      ["no grant, template icon", bruno, "docImage/", seedIds.template, false],
      ["a key of no item", token, "other/", "x.png", false],
    ];
    for (const [name, t, path, key, allowed] of signing) {
      const outcome = await sign(t, path, key).then(() => true, () => false);
      assert.equal(outcome, allowed, name);
    }
    await as(token).user.createUserPermission.mutate({ id: contracts, table: "vector", userId: seedIds.bruno, editor: false, owner: false });
    assert.equal(await sign(bruno, "vectorImage/", contracts).then(() => true, () => false), false, "a viewer signs an upload");

    await fetch((await sign(token, "vectorImage/", contracts)).url, { method: "PUT", headers: { "content-type": "image/png" }, body: "png" });
    const reads: [string, Record<string, string>, string, number][] = [
      ["no token", {}, `/storage/vectorImage/${contracts}`, 401],
      ["bad token", { "jwt-token": "x" }, `/storage/vectorImage/${contracts}`, 401],
      ["viewer", { "jwt-token": bruno }, `/storage/vectorImage/${contracts}`, 200],
      ["no grant", { "jwt-token": dario }, `/storage/vectorImage/${contracts}`, 403],
      ["a file address opened by a web browser, without a token", {}, `/files/dataai/${seedIds.vectorManuals}/installazione.pdf`, 200],
    ];
    for (const [name, headers, path, status] of reads) assert.equal((await fetch(`${sim.appliance}${path}`, { headers })).status, status, name);

    const form = new FormData();
    form.append("file", new Blob(["hi"], { type: "text/plain" }), "note.txt");
    const chatFile = (await (await fetch(`${sim.appliance}/api/files/upload`, { method: "POST", headers: { "jwt-token": token }, body: form })).json()) as { url: string };
    assert.equal(await (await fetch(`${sim.appliance}${chatFile.url}`)).text(), "hi");
    await control(sim, "/reset", {});
  });
});

describe("status events", () => {
  test("a second connection is announced and its departure too; status is answered on request", async () => {
    const joined = once(socket, "user_connected");
    const other = io(sim.appliance, { transports: ["websocket"] });
    const [status] = (await once(other, "server_status")) as [{ connectedUsers: number }];
    assert.equal(status.connectedUsers, 2);
    await joined;
    const left = once(socket, "user_disconnected");
    other.disconnect();
    await left;
    socket.emit("get_server_status");
    const [again] = (await once(socket, "server_status")) as [{ connectedUsers: number }];
    assert.equal(again.connectedUsers, 1);
  });

  test("the control endpoint drops every socket", async () => {
    const dropped = once(socket, "disconnect");
    await control(sim, "/sockets/drop", {});
    assert.deepEqual((await dropped)[0], "io server disconnect");
  });

  test("refused connections fail with connect_error until accepted again", async () => {
    await control(sim, "/config", { refuseSockets: true });
    const refused = io(sim.appliance, { transports: ["websocket"], reconnection: false });
    const [error] = (await once(refused, "connect_error")) as [Error];
    assert.match(error.message, /not accepting/);
    await control(sim, "/config", { refuseSockets: false });
    refused.connect();
    await once(refused, "server_status");
    refused.disconnect();
  });
});
