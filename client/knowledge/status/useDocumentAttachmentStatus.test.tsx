import { EventEmitter } from "node:events";
import { act, renderHook } from "@testing-library/react";
import type { Socket } from "socket.io-client";
import { describe, expect, expectTypeOf, it } from "vitest";
import { useDocumentAttachmentStatus, type TaskUpdateSource } from "./useDocumentAttachmentStatus";
import type { AttachmentStatusEntry } from "./taskUpdate";

function update(clientId: string, status: string, progress?: number) {
  return { status, task_data: { client_id: clientId, progress } };
}

function fakeSocket() {
  const emitter = new EventEmitter();
  const emit = (payload: unknown) => act(() => void emitter.emit("task_update", payload));
  return { socket: emitter as TaskUpdateSource, emit, listeners: () => emitter.listenerCount("task_update") };
}

const manualEntry: AttachmentStatusEntry = {
  status: "uploading",
  progress: 10,
  message: "Uploading document...",
  wsStatus: "uploading",
  task_data: {},
  timestamp: 1,
};

describe("useDocumentAttachmentStatus", () => {
  it("accepts a Socket.IO client connection", () => {
    expectTypeOf<Socket>().toExtend<TaskUpdateSource>();
  });

  it("starts empty and applies messages from mount on, in order", () => {
    const { socket, emit } = fakeSocket();
    emit(update("early", "processing"));
    const { result } = renderHook(() => useDocumentAttachmentStatus(socket));
    expect(result.current.attachmentStatuses).toEqual({});

    emit(update("c1", "processing", 30));
    emit("not json");
    emit(JSON.stringify(update("c1", "processing", 60)));
    expect(result.current.getAttachmentStatus("c1")).toMatchObject({ status: "processing", progress: 60 });
    expect(Object.keys(result.current.attachmentStatuses)).toEqual(["c1"]);
  });

  it("gives each instance every message, and a later instance none of the earlier ones", () => {
    const { socket, emit } = fakeSocket();
    const first = renderHook(() => useDocumentAttachmentStatus(socket));
    emit(update("c1", "processing", 20));
    const second = renderHook(() => useDocumentAttachmentStatus(socket));
    emit(update("c2", "completed"));

    expect(Object.keys(first.result.current.attachmentStatuses).sort()).toEqual(["c1", "c2"]);
    expect(Object.keys(second.result.current.attachmentStatuses)).toEqual(["c2"]);
  });

  it("stops listening on unmount and moves to a new socket", () => {
    const a = fakeSocket();
    const b = fakeSocket();
    const { result, rerender, unmount } = renderHook(({ socket }) => useDocumentAttachmentStatus(socket), {
      initialProps: { socket: a.socket as TaskUpdateSource | null },
    });
    expect(a.listeners()).toBe(1);

    rerender({ socket: b.socket });
    expect(a.listeners()).toBe(0);
    a.emit(update("old", "processing"));
    b.emit(update("new", "processing"));
    expect(Object.keys(result.current.attachmentStatuses)).toEqual(["new"]);

    rerender({ socket: null });
    expect(b.listeners()).toBe(0);
    rerender({ socket: b.socket });
    unmount();
    expect(b.listeners()).toBe(0);
  });

  it("keeps the entries it had when the socket changes", () => {
    const a = fakeSocket();
    const { result, rerender } = renderHook(({ socket }) => useDocumentAttachmentStatus(socket), {
      initialProps: { socket: a.socket as TaskUpdateSource | null },
    });
    a.emit(update("c1", "processing"));
    rerender({ socket: null });
    expect(result.current.getAttachmentStatus("c1")).toBeDefined();
  });

  it("offers update, remove and clear, and a getter that reads the latest entries", () => {
    const { socket, emit } = fakeSocket();
    const { result } = renderHook(() => useDocumentAttachmentStatus(socket));
    const getEarly = result.current.getAttachmentStatus;

    act(() => result.current.updateAttachmentStatus("manual", manualEntry));
    emit(update("c1", "processing", 40));
    expect(getEarly("manual")).toEqual(manualEntry);
    expect(getEarly("c1")?.progress).toBe(40);
    expect(result.current.attachmentStatuses.manual).toEqual(manualEntry);

    act(() => result.current.removeAttachmentStatus("manual"));
    expect(result.current.getAttachmentStatus("manual")).toBeUndefined();
    expect(Object.keys(result.current.attachmentStatuses)).toEqual(["c1"]);

    act(() => result.current.clearAllStatuses());
    expect(result.current.attachmentStatuses).toEqual({});
    emit(update("c2", "pending"));
    expect(Object.keys(result.current.attachmentStatuses)).toEqual(["c2"]);
  });

  it("works without a socket", () => {
    const { result } = renderHook(() => useDocumentAttachmentStatus(null));
    act(() => result.current.updateAttachmentStatus("k", manualEntry));
    expect(result.current.getAttachmentStatus("k")).toEqual(manualEntry);
  });
});
