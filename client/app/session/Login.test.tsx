import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { accountUrl } from "../../core/config";
import type { HostEvent, HostIpc } from "../../core/host/bridge";
import { DeepLinkProvider } from "./DeepLinkProvider";
import { Login } from "./Login";

let invoke: ReturnType<typeof vi.fn<HostIpc["invoke"]>>;
let clipboard: string[];

beforeEach(() => {
  vi.useFakeTimers();
  invoke = vi.fn<HostIpc["invoke"]>(async () => null);
  window.__VELTRIUM_IPC__ = { invoke, listen: async () => async () => {} };
  clipboard = [];
  Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText: async (t: string) => void clipboard.push(t) } });
});
afterEach(() => {
  vi.useRealTimers();
  delete window.__VELTRIUM_IPC__;
  localStorage.clear();
});

const show = () => render(<DeepLinkProvider><Login /></DeepLinkProvider>);
const click = (name: string) => fireEvent.click(screen.getByRole("button", { name }));
const tokenField = () => screen.getByPlaceholderText("Incolla il tuo token di autorizzazione qui");

describe("Login", () => {
  it("opens the sign-in page, counts 5 to 1 and opens the token form after 5 s", async () => {
    show();
    await act(async () => click("Accedi gratis"));
    expect(invoke).toHaveBeenCalledWith("opener.open_url", { url: accountUrl });
    const counted: string[] = [];
    for (let i = 0; i < 5; i++) {
      counted.push(screen.getByText(/Attendi il reindirizzamento/).textContent!);
      act(() => vi.advanceTimersByTime(1000));
    }
    expect(counted).toEqual([5, 4, 3, 2, 1].map((n) => `Attendi il reindirizzamento (${n}s)`));
    expect(screen.queryByText(/Attendi il reindirizzamento/)).toBeNull();
    expect(tokenField()).toBeTruthy();
  });

  it("reports a browser that does not open and stops waiting", async () => {
    invoke.mockRejectedValue("no opener");
    show();
    await act(async () => click("Accedi gratis"));
    expect(screen.getByRole("alert").textContent).toContain("Erro ao abrir o navegador. Tente novamente.");
    expect(screen.queryByText("Creazione account tramite browser web")).toBeNull();
    click("Chiudi");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("stores the pasted token trimmed and refuses a blank one", () => {
    show();
    click("Il browser non si è aperto?");
    const accedi = screen.getByRole("button", { name: "Accedi" }) as HTMLButtonElement;
    fireEvent.change(tokenField(), { target: { value: "   " } });
    expect(accedi.disabled).toBe(true);
    fireEvent.change(tokenField(), { target: { value: "  abc.def  " } });
    click("Accedi");
    expect(localStorage.getItem("jwt")).toBe('"abc.def"');
    expect(screen.queryByPlaceholderText("Incolla il tuo token di autorizzazione qui")).toBeNull();
  });

  it("says so when the token cannot be stored", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    show();
    click("Il browser non si è aperto?");
    fireEvent.change(tokenField(), { target: { value: "abc" } });
    click("Accedi");
    expect(screen.getByRole("alert").textContent).toContain("Token invalido. Verifica e tenta novamente.");
    vi.restoreAllMocks();
  });

  it("reports a sign-in link the account service refuses, and keeps the stored token", async () => {
    localStorage.setItem("jwt", '"kept"');
    const handlers = new Map<string, (e: HostEvent) => void>();
    window.__VELTRIUM_IPC__ = { invoke, listen: async (event, handler) => (handlers.set(event, handler), async () => {}) };
    vi.stubGlobal("fetch", async () => new Response('{"error":"Invalid token"}', { status: 401 }));
    vi.spyOn(console, "error").mockImplementation(() => {});
    show();
    await act(async () => handlers.get("deep-link")!({ event: "deep-link", id: 1, payload: "veltrium://auth?token=bad" }));
    expect(screen.getByRole("alert").textContent).toContain("Token invalido. Verifica e tenta novamente.");
    expect(localStorage.getItem("jwt")).toBe('"kept"');
    click("Chiudi");
    expect(screen.queryByRole("alert")).toBeNull();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it("copies the sign-in address from the waiting box and the form", async () => {
    show();
    await act(async () => click("Accedi gratis"));
    await act(async () => click("copia l'URL"));
    click("Inserisci token di autorizzazione per accedere");
    await act(async () => click("apri manualmente il link"));
    expect(clipboard).toEqual([accountUrl, accountUrl]);
    click("Annulla");
    expect(screen.queryByPlaceholderText("Incolla il tuo token di autorizzazione qui")).toBeNull();
  });
});
