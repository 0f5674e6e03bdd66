import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MemoryRouter, Route, Routes, useNavigate } from "react-router";
import { ActiveGenerationProvider } from "../../app/ActiveGenerationProvider";
import { useActiveGeneration } from "../../core/generation/useActiveGeneration";
import type { ProcedureClient } from "../../core/transport/procedureClient";
import { TransportContext, type Transport } from "../../core/transport/transportContext";
import type { ChatEngine } from "../engine/chatEngine";
import { resetChatContextLists } from "../composer/chatContextList";
import { chatEndpoint, chatStore } from "./chatEngines";
import { ChatHeader } from "./ChatHeader";
import { ChatWrapper } from "./ChatWrapper";

const BOX = "http://box.test";
const request = vi.hoisted(() => vi.fn());
vi.mock("../../core/transport/authenticatedRequest", () => ({ authenticatedRequest: request }));
vi.mock("../../core/boxAddress/useBoxAddress", () => ({ useBoxAddress: () => ({ boxAddress: "http://box.test", setBoxAddress: () => {} }) }));
vi.mock("../../core/session/useDeepLink", () => ({ useDeepLink: () => ({ token: "token-1", setToken: () => {}, lastDeepLink: [] }) }));
vi.mock("../composer/MessageComposer", () => ({
  MessageComposer: ({ engine }: { engine: ChatEngine }) => (
    <button
      type="button"
      onClick={() => engine.send("hello", [], { boxAddress: BOX, enabledTools: {} as never, vector: [], chatVectors: [] })}
    >
      send
    </button>
  ),
}));

afterEach(resetChatContextLists);

type Procedures = Record<string, (input: unknown) => unknown>;

function harness(procedures: Procedures, path: string) {
  const calls: { path: string; input: unknown }[] = [];
  const client = {
    call: async (_kind: string, name: string, input: unknown) => {
      calls.push({ path: name, input });
      const answer = procedures[name];
      if (!answer) throw new Error(`no answer for ${name}`);
      return answer(input);
    },
  } as unknown as ProcedureClient;
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const transport: Transport = { queryClient, getClient: () => client };
  let go: (to: string) => void = () => {};
  function Probe() {
    const navigate = useNavigate();
    go = (to) => void navigate(to);
    return <div data-testid="active">{useActiveGeneration().activeChatId ?? "none"}</div>;
  }
  render(
    <TransportContext.Provider value={transport}>
      <QueryClientProvider client={queryClient}>
        <ActiveGenerationProvider>
          <MemoryRouter initialEntries={[path]}>
            <Probe />
            <Routes>
              <Route path="/" element={<ChatWrapper />} />
              <Route path="/inter/chat/:chatId" element={<ChatWrapper />} />
            </Routes>
          </MemoryRouter>
        </ActiveGenerationProvider>
      </QueryClientProvider>
    </TransportContext.Provider>,
  );
  return { calls, navigate: (to: string) => act(() => go(to)) };
}

/** An answer stream the test writes frames into. */
function openStream() {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const body = new ReadableStream<Uint8Array>({ start: (c) => void (controller = c) });
  const encoder = new TextEncoder();
  return {
    response: new Response(body, { status: 200 }),
    write: (line: string) => act(async () => controller.enqueue(encoder.encode(`${line}\n`))),
    close: () => act(async () => controller.close()),
  };
}

const emptyChat: Procedures = { "chat.getMessage": () => [], "chat.getChat": () => null, "vector.getAll": () => [] };
const engineOf = (chatId: string) => chatStore.attach(chatEndpoint(BOX), chatId, []);

describe("chat routes", () => {
  it("opens route / on a fresh id and keeps answers of a chat the user moved away from", async () => {
    const streamA = openStream();
    request.mockResolvedValueOnce(streamA.response);
    const { calls, navigate } = harness({ ...emptyChat, "chat.bson": () => "chat-a" }, "/");
    await screen.findByText("Ciao da Veltrium!");
    fireEvent.click(screen.getByText("send"));
    await streamA.write('0:"first words"');
    await screen.findByText("first words");
    expect(request).toHaveBeenCalledWith(`${BOX}/api/ai/chat`, expect.objectContaining({ method: "POST" }));
    expect(JSON.parse(request.mock.calls[0][1].body as string).id).toBe("chat-a");
    expect(screen.getByTestId("active").textContent).toBe("chat-a");

    // Moving to another chat clears the registration but leaves the old answer running.
    navigate("/inter/chat/chat-b");
    await screen.findByText("Ciao da Veltrium!");
    expect(screen.getByTestId("active").textContent).toBe("none");
    expect(engineOf("chat-a").getState().status).toBe("streaming");

    const streamB = openStream();
    request.mockResolvedValueOnce(streamB.response);
    fireEvent.click(screen.getByText("send"));
    await waitFor(() => expect(screen.getByTestId("active").textContent).toBe("chat-b"));

    // The old answer ends in the background: its chat is refreshed, the new registration stays.
    await streamA.write('0:" and more"');
    await streamA.close();
    expect(engineOf("chat-a").getState().messages.at(-1)?.content).toBe("first words and more");
    expect(engineOf("chat-a").getState().status).toBe("ready");
    expect(screen.getByTestId("active").textContent).toBe("chat-b");
    await waitFor(() => expect(calls.filter((c) => c.path === "chat.getChat" && c.input === "chat-a").length).toBeGreaterThan(0));

    await streamB.close();
    await waitFor(() => expect(screen.getByTestId("active").textContent).toBe("none"));
  });

  it("says under a failed turn what went wrong, gives its text back to the composer, and Riprova sends it again", async () => {
    localStorage.clear();
    request.mockClear();
    request.mockRejectedValueOnce(new TypeError("Load failed"));
    harness(emptyChat, "/inter/chat/chat-f");
    fireEvent.click(await screen.findByText("send"));
    const row = await screen.findByTestId("failed-turn");
    expect(row.textContent).toContain("Impossibile raggiungere l'appliance");
    expect(JSON.parse(localStorage.getItem("input")!)).toBe("hello");

    const stream = openStream();
    request.mockResolvedValueOnce(stream.response);
    const retry = screen.getByRole("button", { name: "Riprova" });
    fireEvent.click(retry);
    fireEvent.click(retry);
    await waitFor(() => expect(request).toHaveBeenCalledTimes(2));
    expect(request.mock.calls[1][1].headers).toMatchObject({ "jwt-token": "token-1" });
    await stream.write('0:"eccomi"');
    await stream.close();
    await screen.findByText("eccomi");
    expect(screen.queryByTestId("failed-turn")).toBeNull();
    expect(screen.getAllByText("hello")).toHaveLength(1);
    expect(localStorage.getItem("input")).toBeNull();
  });

  it("shows what the store holds when a chat is reopened", async () => {
    chatStore.attach(chatEndpoint(BOX), "chat-r", [{ id: "m0", role: "user", content: "held in memory" }]);
    const { navigate } = harness({ ...emptyChat, "chat.getMessage": () => [{ id: "m1", role: "user", content: "stored" }] }, "/inter/chat/chat-r");
    await screen.findByText("held in memory");
    expect(screen.queryByText("stored")).toBeNull();
    navigate("/inter/chat/chat-c");
    await screen.findByText("stored");
  });
});

describe("chat header rename", () => {
  function renderHeader(isNew: boolean, procedures: Procedures) {
    const calls: { path: string; input: unknown }[] = [];
    const client = {
      call: async (_kind: string, name: string, input: unknown) => {
        calls.push({ path: name, input });
        return procedures[name](input);
      },
    } as unknown as ProcedureClient;
    const queryClient = new QueryClient({ defaultOptions: { mutations: { retry: false } } });
    const invalidated: unknown[] = [];
    vi.spyOn(queryClient, "invalidateQueries").mockImplementation(async (filters) => void invalidated.push(filters?.queryKey));
    render(
      <TransportContext.Provider value={{ queryClient, getClient: () => client }}>
        <QueryClientProvider client={queryClient}>
          <MemoryRouter>
            <ChatHeader chatId="c1" name={isNew ? undefined : "Old"} isNew={isNew} />
          </MemoryRouter>
        </QueryClientProvider>
      </TransportContext.Provider>,
    );
    return { calls, invalidated };
  }

  async function rename(to: string) {
    fireEvent.click(screen.getByRole("button", { name: "Rinomina" }));
    fireEvent.change(screen.getByLabelText("Nome della chat"), { target: { value: to } });
    fireEvent.submit(screen.getByLabelText("Nome della chat").closest("form")!);
  }

  it.each([
    [true, "chat.createCustomChat", { id: "c1", name: "Trip" }, [["chat", "getChat"], ["chat", "getLast"]]],
    [false, "chat.setChat", { chatId: "c1", name: "Trip" }, [["chat", "getChat"]]],
  ])("new chat %s saves through %s", async (isNew, path, input, refreshed) => {
    const { calls, invalidated } = renderHeader(isNew, { [path]: () => ({ id: "c1" }) });
    expect(screen.getByTestId("chat-title").textContent).toBe(isNew ? "Nuova chat" : "Old");
    await rename("Trip");
    await waitFor(() => expect(screen.queryByLabelText("Nome della chat")).toBeNull());
    expect(calls).toEqual([{ path, input }]);
    expect(invalidated.map((key) => (key as unknown[])[0])).toEqual(refreshed);
  });

  it("stays in edit mode when the save fails, and Escape restores the title", async () => {
    renderHeader(false, {
      "chat.setChat": () => {
        throw new Error("no record");
      },
    });
    await rename("Trip");
    await waitFor(() => expect(screen.getByRole("button", { name: "Salva nome" }).hasAttribute("disabled")).toBe(false));
    expect(screen.getByLabelText("Nome della chat")).toBeTruthy();
    fireEvent.keyDown(screen.getByLabelText("Nome della chat"), { key: "Escape" });
    expect(screen.getByTestId("chat-title").textContent).toBe("Old");
  });
});
