import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { ToolInvocation } from "../engine/types";
import { fakeSocket, renderTool } from "./toolTestHarness";

const appliance = vi.hoisted(() => ({ box: "http://box.test:8787", socket: null as unknown }));
const BOX = appliance.box;
vi.mock("../../core/boxAddress/useBoxAddress", () => ({ useBoxAddress: () => ({ boxAddress: appliance.box, setBoxAddress: () => {} }) }));
vi.mock("../../core/socket/useApplianceSocket", () => ({ useApplianceSocket: () => appliance.socket }));

let socket = fakeSocket();
beforeEach(() => {
  socket = fakeSocket();
  appliance.socket = socket;
});

const result = (toolName: string, args: Record<string, unknown>, value: unknown): ToolInvocation => ({
  state: "result",
  toolCallId: `call-${toolName}`,
  toolName,
  args,
  result: value,
});
const call = (toolName: string, args: Record<string, unknown> = {}): ToolInvocation => ({ state: "call", toolCallId: "c", toolName, args });

const og = (input: unknown) => {
  const url = (input as { url: string }).url;
  return { og: { url, site_name: `site ${new URL(url).hostname}`, image: "", description: `about ${url}` } };
};

describe("tool renderer while a call runs", () => {
  it.each([
    ["getWeather", {}, "Racconta informazione meteroligiche"],
    ["webSearch", {}, "Searching the web..."],
    ["fetch", {}, "Fetching content..."],
    ["calculate", { expression: "(12 + 30) * 2" }, "Calcolo (12 + 30) * 2"],
    ["addAReasoningStep", {}, "Fammi pensare meglio...."],
    ["documentSearchabc", {}, "Searching in your document ...."],
    ["knowledgeGraphSearchabc", {}, "Ricerca nel knowledge graph..."],
    ["createArtifact", {}, "Preparazione documento..."],
    ["github_get_issue", { repo: "x" }, "Executing..."],
    ["gmail_send_email", { to: "bruno@example.com" }, "Sending email..."],
  ])("%s shows %s", (toolName, args, text) => {
    renderTool(call(toolName, args));
    expect(screen.getByText(text)).toBeTruthy();
  });

  it.each(["getWeather", "calculate", "github_get_issue", "documentSearchabc"])("%s draws nothing while its arguments stream", (toolName) => {
    const { container } = renderTool({ state: "partial-call", toolCallId: "p", toolName, args: { expression: "1 +" } });
    expect(container.querySelector("[data-testid=location]")?.previousSibling).toBeNull();
  });

  it("draws nothing for a tool it does not know", () => {
    const { container } = renderTool(result("mystery", {}, 1));
    expect(container.textContent).toBe("/inter/chat/chat-1");
  });
});

describe("tool results", () => {
  it("shows the weather of a scripted forecast, five hours in a narrow window", () => {
    const hours = Array.from({ length: 8 }, (_, i) => `2026-01-12T${String(9 + i).padStart(2, "0")}:00`);
    renderTool(
      result("getWeather", {}, {
        current: { time: "2026-01-12T09:30", temperature_2m: 11.3 },
        current_units: { temperature_2m: "°C" },
        hourly: { time: hours, temperature_2m: [9, 11.3, 12.8, 13.1, 12.6, 11.9, 10.2, 9.5] },
        hourly_units: { temperature_2m: "°C" },
        daily: { sunrise: ["2026-01-12T07:36"], sunset: ["2026-01-12T16:59"] },
      }),
    );
    const card = screen.getByTestId("weather-card");
    expect(card.dataset.daytime).toBe("true");
    expect(screen.getByTestId("weather-now").textContent).toBe("12°C");
    expect(within(card).getByText("H:14° L:9°")).toBeTruthy();
    const labels = () => screen.getAllByTestId("weather-hour").map((h) => h.textContent);
    expect(labels()).toEqual(["10AM12°C", "11AM13°C", "12PM14°C", "1PM13°C", "2PM12°C", "3PM11°C"]);
    act(() => {
      window.innerWidth = 600;
      window.dispatchEvent(new Event("resize"));
    });
    expect(labels()).toHaveLength(5);
    act(() => {
      window.innerWidth = 1024;
      window.dispatchEvent(new Event("resize"));
    });
  });

  it("shows a sample forecast for a null result", () => {
    renderTool(result("getWeather", {}, null));
    expect(screen.getAllByTestId("weather-hour").length).toBeGreaterThan(0);
  });

  it("shows a calculation's result", () => {
    renderTool(result("calculate", { expression: "6 * 7" }, 42));
    expect(screen.getByText("Calcolato 42")).toBeTruthy();
  });

  it("lists web results as previews, falling back to the host name and never linking to a script", async () => {
    const hits = [{ url: "https://example.com/articolo" }, { url: "https://example.org/guida" }, { url: "https://bad.test/x" }];
    renderTool(result("webSearch", {}, JSON.stringify(hits)), {
      "chat.getOg": (input) => {
        const url = (input as { url: string }).url;
        if (url.includes("example.org")) throw new Error("preview failed");
        if (url.includes("bad.test")) return { og: { url: "javascript:alert(1)", site_name: "Bad", image: `${BOX}/og.png` } };
        return { og: { ...og(input).og, image: "https://tracker.test/p.png?q=chat" } };
      },
    });
    expect(screen.getByText("Ricerca sul web")).toBeTruthy();
    fireEvent.click(screen.getByText("Find 3 relevant page"));
    const first = await screen.findByText("site example.com");
    expect(first.closest("a")?.getAttribute("href")).toBe("https://example.com/articolo");
    expect(first.closest("a")?.getAttribute("target")).toBe("_blank");
    expect((await screen.findByText("example.org")).closest("a")?.getAttribute("href")).toBe("https://example.org/guida");
    expect((await screen.findByText("Bad")).closest("a")?.getAttribute("href")).toBe("https://bad.test/x");
    // Preview pictures load at once only from the appliance; others wait for a click.
    expect([...document.querySelectorAll("img")].map((img) => img.getAttribute("src"))).toEqual([`${BOX}/og.png`]);
    fireEvent.click(screen.getByRole("button", { name: "Carica immagine da tracker.test" }));
    expect(document.querySelector('img[src^="https://tracker.test/"]')).not.toBeNull();
  });

  it("shows a fetched page with its preview description", async () => {
    const page = { success: true, url: "https://example.com", title: "Example Domain", metadata: { description: "Dominio di esempio" } };
    renderTool(result("fetch", {}, JSON.stringify(page)), { "chat.getOg": og });
    expect(screen.getByText("Fetched Content")).toBeTruthy();
    fireEvent.click(screen.getByText("Example Domain - example.com"));
    expect(await screen.findByText("about https://example.com")).toBeTruthy();
    expect(screen.getByText("site example.com").closest("a")?.getAttribute("href")).toBe("https://example.com");
  });

  it.each([
    [{ success: false, url: "https://x.test", error: "Timeout" }, "Timeout"],
    [{ success: false, url: "https://x.test" }, "Unknown error occurred"],
    ["not json", "Unknown error occurred"],
  ])("reports a failed fetch %j", (value, error) => {
    renderTool(result("fetch", {}, typeof value === "string" ? value : JSON.stringify(value)));
    expect(screen.getByText("Fetch Failed")).toBeTruthy();
    expect(screen.getByText(error)).toBeTruthy();
  });

  it("shows a reasoning step's title and its text", () => {
    renderTool(result("addAReasoningStep", { title: "Primo passo", content: "Raccolgo i **dati**." }, { ok: true }));
    expect(screen.getByText("Primo passo")).toBeTruthy();
    expect(screen.getByText("dati").tagName).toBe("STRONG");
  });

  it("lists cited documents under the collection's name, relative ones on the appliance", async () => {
    const citation = ["/files/manuali/installazione.pdf", "https://example.com/manuale.pdf"];
    const { calls } = renderTool(result("documentSearchcol-1", {}, JSON.stringify({ citation })), {
      "vector.get": () => ({ id: "col-1", name: "Manuali" }),
    });
    expect(await screen.findByText("Ricerca nei documenti - Manuali")).toBeTruthy();
    expect(calls.find((c) => c.path === "vector.get")?.input).toBe("col-1");
    fireEvent.click(screen.getByText("Find 2 relevant documents"));
    const relative = screen.getByText(`${BOX}/files/manuali/installazione.pdf`);
    expect(relative.closest("a")?.getAttribute("href")).toBe(`${BOX}/files/manuali/installazione.pdf`);
    expect(screen.getByText("https://example.com/manuale.pdf")).toBeTruthy();
  });

  it.each([
    ['{"citation": ["a.pdf"]}', "Find 1 relevant document"],
    ['{"answer": "none"}', "No documents found or invalid result format"],
    ["{oops", "Error parsing search results"],
  ])("document search result %s shows %s", async (value, text) => {
    renderTool(result("documentSearchcol-1", {}, value), { "vector.get": () => null });
    expect(await screen.findByText(text)).toBeTruthy();
  });

  it("shows the knowledge graph found, and only the header for prose", async () => {
    const graph = {
      entities: [{ name: "Demo S.r.l.", type: "organization", description: "Produttore", score: 0.92 }, { name: "Milano", type: "location" }],
      relationships: [{ source: "Demo S.r.l.", type: "HA_SEDE_A", target: "Milano" }],
      text_chunks: [{ text: "Demo S.r.l. ha sede a Milano." }],
    };
    renderTool(result("knowledgeGraphSearchcol-1", {}, JSON.stringify(graph)), { "vector.get": () => ({ id: "col-1", name: "Manuali" }) });
    expect(await screen.findByText("Knowledge Graph Search - Manuali")).toBeTruthy();
    fireEvent.click(screen.getByText("Trovati 2 entità, 1 relazioni, 1 testi"));
    expect(screen.getByText("Entità (2)")).toBeTruthy();
    expect(screen.getByText("organization • Produttore")).toBeTruthy();
    expect(screen.getByText("92%")).toBeTruthy();
    expect(screen.getByText("HA_SEDE_A")).toBeTruthy();
    expect(screen.getByText('"Demo S.r.l. ha sede a Milano."')).toBeTruthy();
  });

  it.each([
    ['{"entities": [], "relationships": []}', "Nessun risultato trovato"],
    ["Il grafo non contiene nulla.", null],
  ])("knowledge graph result %s", async (value, text) => {
    const { container } = renderTool(result("knowledgeGraphSearchcol-9", {}, value), { "vector.get": () => null });
    await screen.findByText("Knowledge Graph Search - Collection");
    if (text) expect(screen.getByText(text)).toBeTruthy();
    else expect(container.textContent).toBe("Knowledge Graph Search - Collection/inter/chat/chat-1");
  });
});

describe("plugin cards", () => {
  it("asks to confirm a mail, with its recipient and subject", () => {
    renderTool(
      result("gmail_send_email", { to: "bruno@example.com", subject: "Riunione di lunedì" }, { type: "confirmation_required", message: "Confermi l'invio?" }),
    );
    const card = screen.getByTestId("plugin-card");
    expect(within(card).getByText("Send Email")).toBeTruthy();
    expect(within(card).getByText("Email confirmation required")).toBeTruthy();
    expect(card.textContent).toContain("To: bruno@example.com");
    expect(card.textContent).toContain("Subject: Riunione di lunedì");
    expect(within(card).getByText("Confermi l'invio?")).toBeTruthy();
    expect(within(card).getByText("Confirm & Send")).toBeTruthy();
    expect(within(card).queryByText("Parameters")).toBeNull();
  });

  it("shows a plugin's error and its parameters", () => {
    renderTool(result("github_get_issue", { repo: "demo/veltrium", number: 999 }, { error: "Issue not found" }));
    const card = screen.getByTestId("plugin-card");
    expect(within(card).getByText("get issue")).toBeTruthy();
    expect(card.textContent).toContain("Error: Issue not found");
    fireEvent.click(within(card).getByText("Parameters"));
    expect(within(card).getByRole("dialog").textContent).toContain('"number": 999');
    fireEvent.click(within(card).getByLabelText("Close"));
    expect(within(card).queryByRole("dialog")).toBeNull();
  });

  it("opens and hides a structured result", () => {
    renderTool(result("github_search_repositories", { query: "v" }, JSON.stringify({ total_count: 1 })));
    fireEvent.click(screen.getByText("Show result"));
    expect(screen.getByText(/"total_count": 1/)).toBeTruthy();
    fireEvent.click(screen.getByText("Hide result"));
    expect(screen.getByText("Show result")).toBeTruthy();
  });

  it("shows a sent mail's details on demand", () => {
    renderTool(result("gmail_send_email", { to: "a@b.test" }, { id: "msg-1" }));
    fireEvent.click(screen.getByText("Show details"));
    expect(screen.getByText(/"id": "msg-1"/).textContent).toContain('"to": "a@b.test"');
    expect(screen.queryByText("To:")).toBeNull();
  });
});

describe("artifact card", () => {
  const ids = { taskId: "artifact-1", invocationId: "inv-1", clientId: "client-1" };
  const artifact = result("createArtifact", {}, { success: true, documentTitle: "Documento generato", ...ids });
  const update = (status: string, data: Record<string, unknown>) => ({
    task_id: ids.taskId,
    status,
    client_id: ids.clientId,
    task_data: { client_id: ids.clientId, invocation_id: ids.invocationId, ...data },
  });

  it("follows the generation on the socket and opens the editor, recording the visit", async () => {
    const marked: unknown[] = [];
    const view = renderTool(artifact, {
      "artifactState.get": () => null,
      "artifactState.markViewed": (input) => marked.push(input),
    });
    expect(screen.getByText("Documento generato")).toBeTruthy();
    expect(screen.getByText("Generazione documento in corso...")).toBeTruthy();
    await waitFor(() => expect(socket.listenerCount()).toBe(1));

    act(() => socket.emit(update("section_generation_start", { sectionName: "Introduzione" })));
    expect(await screen.findByText("Generando: Introduzione", {}, { timeout: 2000 })).toBeTruthy();
    act(() => socket.emit(update("section_complete", { sectionName: "Introduzione" })));
    expect(await screen.findByText("1 sezione completata", {}, { timeout: 2000 })).toBeTruthy();

    act(() =>
      socket.emit(JSON.stringify(update("completed", { editorId: "ed-1", stats: { sectionsGenerated: [{ name: "Introduzione" }, { name: "Analisi" }] } }))),
    );
    const link = await screen.findByText("Apri documento nell'editor", {}, { timeout: 2000 });
    expect(screen.getByText("2 sezioni completate")).toBeTruthy();
    expect(screen.getByLabelText("completato")).toBeTruthy();
    expect(link.getAttribute("href")).toBe("/inter/editor/ed-1");
    expect(view.calls.find((c) => c.path === "artifactState.get")?.input).toEqual({ chatId: "chat-1", ...{ invocationId: "inv-1", clientId: "client-1" } });

    fireEvent.click(link);
    await waitFor(() => expect(screen.getByTestId("location").textContent).toBe("/inter/editor/ed-1"));
    expect(marked).toEqual([{ chatId: "chat-1", invocationId: "inv-1", clientId: "client-1" }]);
  });

  it("starts from the appliance's saved state", async () => {
    renderTool(artifact, {
      "artifactState.get": () => ({ editorId: "ed-9", isCompleted: true, completedSections: ["A", "B", "C"], status: "completed", taskId: "artifact-1" }),
    });
    expect(await screen.findByText("Apri documento nell'editor")).toBeTruthy();
    expect(screen.getByText("3 sezioni completate")).toBeTruthy();
    expect(screen.queryByText(/in corso/)).toBeNull();
  });

  it.each([
    [{ success: false, error: "Quota esaurita" }, "Quota esaurita"],
    [{ success: false }, "Errore sconosciuto"],
    ["nonsense", "Errore sconosciuto"],
  ])("reports a failed start %j", (value, text) => {
    renderTool(result("createArtifact", {}, value), { "artifactState.get": () => null });
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("lets an error in its status record win over the result", async () => {
    renderTool(artifact, { "artifactState.get": () => null });
    await waitFor(() => expect(socket.listenerCount()).toBe(1));
    act(() => socket.emit(update("error", { error: "Generazione interrotta" })));
    expect(await screen.findByText("Generazione interrotta")).toBeTruthy();
    expect(screen.queryByText("Documento generato")).toBeNull();
  });
});
