import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Transport } from "../../core/transport/transportContext";
import { TransportContext } from "../../core/transport/transportContext";
import { toast } from "../../core/ui/toast";
import { ChatEngine } from "../engine/chatEngine";
import { resetChatContextLists } from "./chatContextList";
import type { ComposerEnvironment } from "./composerEnvironment";
import { PureMultimodalInput } from "./MessageComposer";
import { TOOLS_NOT_SAVED } from "./useToolSwitches";

vi.mock("../../core/boxAddress/useBoxAddress", () => ({ useBoxAddress: () => ({ boxAddress: "http://box", setBoxAddress: vi.fn() }) }));
vi.mock("../../core/ui/toast", () => ({ toast: { success: vi.fn(), error: vi.fn(), message: vi.fn(), loading: vi.fn(), dismiss: vi.fn() } }));

type Handler = (input: unknown) => unknown;

const image = { url: "http://box/files/cat.png", name: "cat.png", contentType: "image/png" };
const pdf = { url: "http://box/files/a.pdf", name: "a.pdf", contentType: "application/pdf", clientId: "upload-1-2" };

function fakeSocket() {
  const listeners = new Set<{ event: string; listener: (payload: unknown) => void }>();
  return {
    on: (event: string, listener: (payload: unknown) => void) => listeners.add({ event, listener }),
    off: (event: string, listener: (payload: unknown) => void) => {
      for (const entry of listeners) if (entry.event === event && entry.listener === listener) listeners.delete(entry);
    },
    emit: (payload: unknown) =>
      act(() => listeners.forEach(({ event, listener }) => event === "task_update" && listener(payload))),
  };
}

interface SetupOptions {
  handlers?: Record<string, Handler>;
  authHeader?: () => Promise<Record<string, string>>;
  /** Answers the appliance's upload endpoints. */
  uploads?: (url: string, init?: RequestInit) => Promise<Response>;
  token?: string | null;
}

function setup(options: SetupOptions = {}) {
  const calls: { path: string; input: unknown }[] = [];
  const handlers: Record<string, Handler> = {
    "chat.getChat": () => null,
    "user.getToolSettings": () => ({}),
    "plugIn.getEnabledMCPPlugins": () => [],
    "vector.getAll": () => [{ id: "v1", name: "Manuali" }],
    "vector.getAllWithTemporary": () => [],
    "chat.updateToolSettings": () => ({ success: true }),
    "chat.setChat": () => {
      throw new Error("Chat not found");
    },
    ...options.handlers,
  };
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  const transport: Transport = {
    queryClient,
    getClient: () => ({
      boxAddress: "http://box",
      token: "jwt",
      call: async (_kind, path, input) => {
        calls.push({ path, input });
        return handlers[path](input);
      },
    }),
  };
  const request = vi.fn<(url: string, init: RequestInit) => Promise<Response>>(() => new Promise<Response>(() => {}));
  const engine = new ChatEngine("chat-1", [], { api: "http://box/api/ai/chat", request });
  const socket = fakeSocket();
  const environment: ComposerEnvironment = {
    boxAddress: "http://box",
    token: options.token === undefined ? "jwt" : options.token,
    userId: "u1",
    socket,
    request: vi.fn(options.uploads ?? (() => Promise.reject(new Error("no uploads expected")))),
    authHeader: options.authHeader ?? (async () => ({ "jwt-token": "jwt" })),
  };
  const view = () => (
    <QueryClientProvider client={queryClient}>
      <TransportContext.Provider value={transport}>
        <PureMultimodalInput chatId="chat-1" engine={engine} environment={environment} />
      </TransportContext.Provider>
    </QueryClientProvider>
  );
  const rendered = render(view());
  const sentBody = () => JSON.parse(request.mock.calls[0][1].body as string);
  return { calls, engine, request, socket, rendered, sentBody, environment, rerender: () => render(view()) };
}

const textArea = () => screen.getByPlaceholderText<HTMLTextAreaElement>("Come posso aiutarti oggi?");
const sendButton = () => screen.getByTestId<HTMLButtonElement>("send-button");
const storedPending = () => JSON.parse(localStorage.getItem("chat-attachments-chat-1") ?? "[]");

beforeEach(() => {
  localStorage.clear();
  resetChatContextLists();
  vi.mocked(toast.error).mockClear();
});

describe("typing and sending", () => {
  it("Shift+Enter breaks the line; Enter sends text, attachments and context, then clears what was sent", async () => {
    localStorage.setItem("chat-attachments-chat-1", JSON.stringify([image, pdf]));
    const user = userEvent.setup();
    const { calls, request, sentBody } = setup();
    await user.type(textArea(), "ciao{Shift>}{Enter}{/Shift}mondo");
    expect(textArea().value).toBe("ciao\nmondo");
    expect(JSON.parse(localStorage.getItem("input")!)).toBe("ciao\nmondo");

    await user.click(screen.getByRole("button", { name: "Mention" }));
    await waitFor(() => expect(document.activeElement).toBe(screen.getByPlaceholderText("Search vectors...")));
    await user.click(await screen.findByRole("menuitemcheckbox", { name: /Manuali/ }));
    await user.click(screen.getByRole("button", { name: "Done" }));
    await waitFor(() => expect(document.activeElement).toBe(textArea()));
    await waitFor(() => expect(screen.getAllByTestId("attachment-tile")).toHaveLength(3));

    await user.type(textArea(), "{Enter}");
    await waitFor(() => expect(request).toHaveBeenCalledTimes(1));
    const body = sentBody();
    expect(body.messages.at(-1)).toMatchObject({
      content: "ciao\nmondo",
      experimental_attachments: [
        image,
        { url: pdf.url, name: "a.pdf", contentType: "application/pdf" },
        { url: "vector://v1", name: "Manuali", contentType: "application/x-vector-context" },
      ],
    });
    expect(body).toMatchObject({ user: "u1", boxAddress: "http://box", vector: ["v1"], chatVectors: [] });
    expect(body.enabledTools).toEqual({ calcolo: true, web: true, fetch: true, weather: true, reasoning: true, plugins: false, artifact: true });
    expect(calls).toContainEqual({
      path: "chat.updateToolSettings",
      input: { chatId: "chat-1", settings: { calculate: true, webSearch: true, fetch: true, getWeather: true, addAReasoningStep: true, artifact: true } },
    });

    expect(textArea().value).toBe("");
    expect(localStorage.getItem("input")).toBeNull();
    expect(storedPending()).toEqual([]);
    expect(screen.queryByTestId("attachments-preview")).toBeNull();
  });

  it("Enter with an empty input sends nothing and keeps a pending image", async () => {
    localStorage.setItem("chat-attachments-chat-1", JSON.stringify([image]));
    const user = userEvent.setup();
    const { request } = setup();
    await user.type(textArea(), "   {Enter}");
    expect(request).not.toHaveBeenCalled();
    expect(storedPending()).toEqual([image]);
    expect(screen.getAllByTestId("attachment-tile")).toHaveLength(1);
  });

  it("while an answer is awaited the stop button shows; Enter warns and keeps the new text", async () => {
    const user = userEvent.setup();
    const { engine, request } = setup();
    await user.type(textArea(), "first{Enter}");
    await waitFor(() => expect(engine.getState().status).toBe("submitted"));
    await user.type(textArea(), "second{Enter}");
    expect(toast.error).toHaveBeenCalledWith("Please wait for the model to finish its response!");
    expect(textArea().value).toBe("second");
    expect(request).toHaveBeenCalledTimes(1);

    await user.click(screen.getByTestId("stop-button"));
    expect(engine.getState().status).toBe("ready");
    expect(sendButton().disabled).toBe(false);
  });

  it("a streaming answer shows the send button with a stop button beside it", async () => {
    const user = userEvent.setup();
    const { engine, request } = setup();
    request.mockImplementation(async () => {
      const body = new ReadableStream<Uint8Array>({ start: (controller) => controller.enqueue(new TextEncoder().encode('0:"Ciao"\n')) });
      return new Response(body, { status: 200 });
    });
    await user.type(textArea(), "hello{Enter}");
    await waitFor(() => expect(engine.getState().status).toBe("streaming"));
    await user.type(textArea(), "next");
    expect(sendButton().disabled).toBe(false);
    await user.click(screen.getByTestId("stop-button"));
    expect(engine.getState().status).toBe("ready");
    expect(screen.queryByTestId("stop-button")).toBeNull();
    expect(textArea().value).toBe("next");
  });

  it("a failed authentication header sends nothing and keeps text and attachments", async () => {
    localStorage.setItem("chat-attachments-chat-1", JSON.stringify([image]));
    const user = userEvent.setup();
    const { request } = setup({ authHeader: () => Promise.reject(new Error("account service down")) });
    vi.spyOn(console, "error").mockImplementation(() => {});
    await user.type(textArea(), "hello{Enter}");
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith("Authentication failed. Please try again."));
    expect(request).not.toHaveBeenCalled();
    expect(textArea().value).toBe("hello");
    expect(storedPending()).toEqual([image]);
    vi.mocked(console.error).mockRestore();
  });

  it.each([
    ["a JSON draft", JSON.stringify("saved words"), "saved words"],
    ["a draft that is not JSON", "raw words", "raw words"],
  ])("opens with %s", (_name, stored, shown) => {
    localStorage.setItem("input", stored);
    setup();
    expect(textArea().value).toBe(shown);
  });

  it("a typed draft and pending attachments come back after the view is rebuilt", async () => {
    localStorage.setItem("chat-attachments-chat-1", JSON.stringify([image]));
    const user = userEvent.setup();
    const { rendered, rerender } = setup();
    await user.type(textArea(), "half a thought");
    rendered.unmount();
    rerender();
    expect(textArea().value).toBe("half a thought");
    expect(screen.getAllByTestId("attachment-tile")).toHaveLength(1);
  });
});

describe("send button", () => {
  it("stays disabled while a pending document processes and frees up when its graph phase completes", async () => {
    localStorage.setItem("chat-attachments-chat-1", JSON.stringify([pdf]));
    const user = userEvent.setup();
    const { socket } = setup();
    await user.type(textArea(), "summarise");
    expect(sendButton().disabled).toBe(false);

    socket.emit({ status: "processing", client_id: "upload-1-2", task_data: { message: "Analyzing content", progress: 30 } });
    expect(sendButton().disabled).toBe(true);
    expect(sendButton().getAttribute("aria-label")).toBe("Files are still being processed");

    socket.emit({ status: "graphrag_completed", client_id: "upload-1-2", task_data: {} });
    expect(sendButton().disabled).toBe(false);

    socket.emit({ status: "error", client_id: "someone-else", task_data: {} });
    expect(sendButton().disabled).toBe(false);
  });
});

describe("context and tools", () => {
  it("a tick in Entire chat on a chat without a record stays although saving fails, and goes with the turn", async () => {
    const user = userEvent.setup();
    const { calls, sentBody } = setup();
    vi.spyOn(console, "error").mockImplementation(() => {});
    await user.click(screen.getByRole("button", { name: "Mention" }));
    await user.click(screen.getByRole("radio", { name: /Entire chat/ }));
    await user.click(await screen.findByRole("menuitemcheckbox", { name: /Manuali/ }));
    await waitFor(() => expect(calls.some(({ path }) => path === "chat.setChat")).toBe(true));
    await waitFor(() => expect(console.error).toHaveBeenCalled());
    expect(screen.getByRole("menuitemcheckbox", { name: /Manuali/ }).getAttribute("aria-checked")).toBe("true");
    expect(screen.getByText(/selected for message/).textContent).toBe("0 selected for message · 1 selected for chat");
    await user.click(screen.getByRole("button", { name: "Done" }));

    await user.type(textArea(), "hi{Enter}");
    await waitFor(() => expect(sentBody()).toMatchObject({ vector: ["v1"], chatVectors: ["v1"] }));
    vi.mocked(console.error).mockRestore();
  });

  it("without web search for the user there is no Ricerca Web switch and full sets leave it out", async () => {
    const user = userEvent.setup();
    const { calls, sentBody } = setup({ handlers: { "user.getToolSettings": () => ({ webSearch: false }) } });
    await user.click(screen.getByRole("button", { name: "Tool settings" }));
    const popover = await screen.findByText("Strumenti Attivi");
    const panel = within(popover.parentElement!);
    const checkbox = (label: string) => panel.getByLabelText<HTMLInputElement>(label);
    await waitFor(() => expect(checkbox("Meteo").disabled).toBe(false));
    expect(panel.queryByLabelText("Ricerca Web")).toBeNull();
    expect(panel.queryByLabelText("Strumenti Aggiuntivi")).toBeNull();

    await user.click(checkbox("Meteo"));
    expect(checkbox("Meteo").checked).toBe(false);
    await waitFor(() =>
      expect(calls).toContainEqual({
        path: "chat.updateToolSettings",
        input: { chatId: "chat-1", settings: { calculate: true, fetch: true, getWeather: false, addAReasoningStep: true, artifact: true } },
      }),
    );
    await user.keyboard("{Escape}");
    await user.type(textArea(), "hi{Enter}");
    await waitFor(() => expect(sentBody().enabledTools).toMatchObject({ web: false, weather: false, calcolo: true }));
  });

  it("a send made before the user's tool settings arrive waits for them", async () => {
    let answer: (settings: unknown) => void = () => {};
    const user = userEvent.setup();
    const { sentBody, request } = setup({ handlers: { "user.getToolSettings": () => new Promise((resolve) => (answer = resolve)) } });
    await user.type(textArea(), "che tempo fa?{Enter}");
    expect(request).not.toHaveBeenCalled();
    answer({ getWeather: false });
    await waitFor(() => expect(request).toHaveBeenCalledTimes(1));
    expect(sentBody().enabledTools).toMatchObject({ weather: false, calcolo: true });
  });

  it("a switch that could not be saved goes back and says so", async () => {
    const user = userEvent.setup();
    setup({
      handlers: {
        "chat.updateToolSettings": () => {
          throw new Error("down");
        },
      },
    });
    await user.click(screen.getByRole("button", { name: "Tool settings" }));
    const panel = within((await screen.findByText("Strumenti Attivi")).parentElement!);
    const meteo = () => panel.getByLabelText<HTMLInputElement>("Meteo");
    await waitFor(() => expect(meteo().disabled).toBe(false));
    await user.click(meteo());
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith(TOOLS_NOT_SAVED));
    expect(meteo().checked).toBe(true);
  });
});

describe("attaching", () => {
  const stored = (name: string, type: string) =>
    new Response(JSON.stringify({ url: `/files/uploads/${name}`, name, type }), { status: 200, headers: { "content-type": "application/json" } });

  it("a document is attached, then indexed in a temporary collection under its client id", async () => {
    const user = userEvent.setup();
    const { calls, environment } = setup({
      handlers: { "vector.add": () => ({ id: "tmp-1", name: "Document: a.pdf" }), "vector.getAllWithTemporary": () => [{ id: "tmp-1", name: "Document: a.pdf" }] },
      uploads: async (url) => (url.endsWith("/api/files/upload") ? stored("a.pdf", "application/pdf") : new Response("{}", { status: 200 })),
    });
    await user.upload(screen.getByTestId("document-picker"), new File(["%PDF"], "a.pdf", { type: "application/pdf" }));
    await screen.findByText("📎 Documents available for this conversation:");
    expect(screen.getByText("a.pdf").className).toContain("truncate");

    const [pending] = storedPending();
    expect(pending).toMatchObject({ url: "/files/uploads/a.pdf", name: "a.pdf", contentType: "application/pdf" });
    expect(pending.clientId).toMatch(/^upload-\d+-\d+$/);
    expect(calls).toContainEqual({
      path: "vector.add",
      input: { name: "Document: a.pdf", desc: "Uploaded document from chat", strategy: "CHUNK", embedding: "V3S", resume: "MEDIUM", sst: false, intent: false, isTemporary: true },
    });
    const [url, init] = vi.mocked(environment.request).mock.calls[1];
    expect(url).toBe("http://box/api/upload");
    const form = init!.body as FormData;
    expect([form.get("collection"), form.get("client_id"), form.get("is_chat_upload")]).toEqual(["tmp-1", pending.clientId, "true"]);
    expect(screen.getByTestId<HTMLInputElement>("document-picker").value).toBe("");
  });

  it("a failed knowledge-base step is reported; the document stays attached and does not block", async () => {
    const user = userEvent.setup();
    vi.spyOn(console, "error").mockImplementation(() => {});
    setup({
      handlers: { "vector.add": () => ({ id: "tmp-1" }) },
      uploads: async (url) => (url.endsWith("/api/files/upload") ? stored("a.pdf", "application/pdf") : new Response("down", { status: 503 })),
    });
    await user.upload(screen.getByTestId("document-picker"), new File(["%PDF"], "a.pdf", { type: "application/pdf" }));
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith("Failed to process document"));
    expect(storedPending()).toHaveLength(1);
    await user.type(textArea(), "hi");
    expect(sendButton().disabled).toBe(false);
    vi.mocked(console.error).mockRestore();
  });

  it.each([
    ["without a sign-in token", { token: null }, "Missing authentication credentials"],
    ["refused by the appliance", { uploads: async () => new Response(JSON.stringify({ error: "File too large" }), { status: 413 }) }, "File too large"],
    ["with the appliance gone", { uploads: () => Promise.reject(new TypeError("Failed to fetch")) }, "Failed to fetch"],
  ])("an image upload %s is reported and attaches nothing", async (_name, options: SetupOptions, message) => {
    const user = userEvent.setup();
    setup(options);
    await user.upload(screen.getByTestId("image-picker"), new File(["png"], "cat.png", { type: "image/png" }));
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith(message));
    expect(storedPending()).toEqual([]);
    expect(screen.queryByTestId("attachments-preview")).toBeNull();
  });

  it("a suggestion only fills the input", async () => {
    const user = userEvent.setup();
    const { request } = setup();
    await user.click(screen.getByText("Scrivi un email"));
    expect(textArea().value).toBe("Scrivi un email di followup per il meeting di ieri");
    expect(request).not.toHaveBeenCalled();
  });
});
