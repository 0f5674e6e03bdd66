import { describe, expect, it } from "vitest";
import { applyTaskUpdate, emptyTaskUpdateState } from "../status/taskUpdate";
import type { FolderEntry } from "./folderEntries";
import { calculateUnifiedFileStats } from "./fileStats";
import type { DisplayEntry } from "./fileState";
import { breadcrumbTarget, listingFolder, showsInFolder } from "./folderPath";
import { filterByName, mergeFileList, sortFileList } from "./mergedList";
import type { UploadItem } from "./uploadState";

const COLLECTION = "col1";

function server(name: string, fields: Partial<FolderEntry> = {}): FolderEntry {
  return { id: `id-${name}`, name, absolutePath: `/dataai/${COLLECTION}/${name}`, sizeMB: 1, isDir: false, fileCount: 0, status: "completed", ...fields };
}

function local(id: string, uploadStatus: UploadItem["uploadStatus"], webkitRelativePath = ""): UploadItem {
  return { id, name: `${id}.pdf`, size: 1024 * 1024 * 1.5, type: "application/pdf", lastModified: 0, webkitRelativePath, uploadStatus, uploadProgress: 25 };
}

function merge(localItems: UploadItem[], serverEntries: FolderEntry[], folder = "") {
  const seen = new Map<string, number>();
  let clock = 100;
  return mergeFileList({
    collectionId: COLLECTION,
    folder,
    localItems,
    serverEntries,
    firstSeen: (id) => seen.get(id) ?? (seen.set(id, ++clock), clock),
  });
}

describe("folder paths", () => {
  it("asks for the root or the root and the folder", () => {
    expect(listingFolder(COLLECTION, "")).toEqual(["/dataai/col1"]);
    expect(listingFolder(COLLECTION, "/")).toEqual(["/dataai/col1"]);
    expect(listingFolder(COLLECTION, "/docs/2024")).toEqual(["/dataai/col1", "/docs/2024"]);
  });

  it("breadcrumb segment i opens segments 0..i", () => {
    expect(breadcrumbTarget(["docs", "2024", "q1"], 0)).toBe("/docs");
    expect(breadcrumbTarget(["docs", "2024", "q1"], 1)).toBe("/docs/2024");
  });

  it.each([
    ["", "", true],
    ["docs/a.pdf", "/", true],
    ["docs/a.pdf", "/docs", true],
    ["docs/deep/a.pdf", "/docs", true],
    ["docs/a.pdf", "/dataai/col1/docs", true],
    ["docs2/a.pdf", "/docs", false],
    ["", "/docs", false],
    ["other/a.pdf", "/docs", false],
  ])("upload %j shows in folder %j: %s", (path, folder, shows) => {
    expect(showsInFolder(path, COLLECTION, folder)).toBe(shows);
  });
});

describe("merged file list", () => {
  it("puts local uploads first, drops those the server lists, and keeps failures with their error", () => {
    const failed = { ...local("u3", "error"), error: "Upload failed: 413 Payload Too Large - too big" };
    const list = merge([local("u1", "uploading"), local("u2", "completed"), failed], [server("x.pdf", { client_id: "u2" }), server("y.pdf")]);
    expect(list.map((e) => [e.name, e.status, e.local])).toEqual([
      ["u1.pdf", "uploading", "uploading"],
      ["u3.pdf", "failed", "failed"],
      ["x.pdf", "completed", undefined],
      ["y.pdf", "completed", undefined],
    ]);
    expect(list[0]).toMatchObject({ sizeMB: 1.5, client_id: "u1", serverIndex: -1, colpaliStatus: "none" });
    expect(list[1].error).toMatch(/413/);
    expect(list[2].firstSeen).toBeGreaterThan(0);
  });

  it("shows a sub-folder's uploads only there, single files only at the root", () => {
    const items = [local("single", "uploading"), local("deep", "uploading", "docs/a.pdf")];
    expect(merge(items, [], "/docs").map((e) => e.client_id)).toEqual(["deep"]);
    expect(merge(items, [], "").map((e) => e.client_id)).toEqual(["single", "deep"]);
  });


  it("orders newer uploads first, then folders, then the server's order from position 0", () => {
    const entry = (name: string, fields: Partial<DisplayEntry>): DisplayEntry => ({
      name, sizeMB: 0, isDir: false, fileCount: 0, status: "queued", colpaliStatus: "", graphragStatus: "", serverIndex: -1, firstSeen: 0, ...fields,
    });
    const sorted = sortFileList([
      entry("server1", { serverIndex: 1 }),
      entry("server0", { serverIndex: 0 }),
      entry("folder", { serverIndex: 2, isDir: true }),
      entry("older", { firstSeen: 10 }),
      entry("newer", { firstSeen: 20, serverIndex: 5 }),
      entry("unseenLocal", {}),
    ]);
    expect(sorted.map((e) => e.name)).toEqual(["newer", "older", "folder", "server0", "server1", "unseenLocal"]);
  });

  it("filters by name ignoring case", () => {
    const list = merge([], [server("Contratto.pdf"), server("fattura.pdf")]);
    expect(filterByName(list, "CONTR").map((e) => e.name)).toEqual(["Contratto.pdf"]);
    expect(filterByName(list, "")).toHaveLength(2);
  });
});

describe("aggregate progress", () => {
  const entries = (...files: Partial<FolderEntry>[]) => merge([], files.map((f, i) => server(`f${i}`, f)));

  it("counts files by state, folders left out", () => {
    const { figures, showProgress, showGraphCard } = calculateUnifiedFileStats(
      entries({ status: "completed" }, { status: "failed" }, { status: "in_progress" }, { status: "pending" }, { isDir: true }),
      {}, undefined, "none",
    );
    expect(figures).toEqual({ total: 4, completed: 1, error: 1, processing: 1, pending: 1 });
    expect([showProgress, showGraphCard]).toEqual([true, false]);
  });

  it("counts a file by its latest socket status, the same listing counted again after each message", () => {
    const listing = entries({ status: "processing", client_id: "u9" }, { status: "pending", client_id: "u8" });
    let state = emptyTaskUpdateState();
    const figuresAfter = (status: string) => {
      state = applyTaskUpdate(state, { status, task_data: { client_id: "u9" } });
      return calculateUnifiedFileStats(listing, state.entries, undefined, "none").figures;
    };
    expect(calculateUnifiedFileStats(listing, {}, undefined, "none").figures).toMatchObject({ total: 2, pending: 2 });
    expect(figuresAfter("processing")).toMatchObject({ processing: 1, pending: 1 });
    expect(figuresAfter("colpali_completed")).toMatchObject({ completed: 1, pending: 1 });
    expect(figuresAfter("error")).toMatchObject({ error: 1, completed: 0, pending: 1 });
  });

  it("falls back to the server's statistics for an empty listing", () => {
    const stats = { fileInTotal: 7, filePending: 2, fileProcessing: 1, fileCompleted: 4, fileError: 0 };
    expect(calculateUnifiedFileStats([], {}, stats, undefined).figures).toEqual({ total: 7, pending: 2, processing: 1, completed: 4, error: 0 });
  });

  it("switches to graph figures once the search phase is done everywhere", () => {
    const { figures, showProgress } = calculateUnifiedFileStats(
      entries(
        { status: "completed", colpaliStatus: "completed", graphragStatus: "pending" },
        { status: "completed", colpaliStatus: "completed", graphragStatus: "completed" },
        { status: "completed", colpaliStatus: "completed" },
      ),
      {}, undefined, "none",
    );
    expect(showProgress).toBe(true);
    expect(figures).toEqual({ total: 2, processing: 0, pending: 1, completed: 1, error: 0 });
  });

  it("a running analysis counts every file as processing and hides the graph card", () => {
    const running = calculateUnifiedFileStats(entries({ status: "completed" }, { status: "completed" }), {}, undefined, "in_progress");
    expect(running.figures).toMatchObject({ total: 2, processing: 2 });
    expect(running.showGraphCard).toBe(false);
    const done = calculateUnifiedFileStats(entries({ status: "completed" }, { status: "failed" }), {}, undefined, "completed");
    expect([done.showProgress, done.showGraphCard]).toEqual([false, true]);
  });
});
