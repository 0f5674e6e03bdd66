import { act, fireEvent, render, screen } from "@testing-library/react";
import { renderToStaticMarkup } from "react-dom/server";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { App } from "../App";
import { FirstConnectionScreen } from "./GateScreen";

type HealthReply = () => Promise<Response>;
let healthFor: (address: string) => HealthReply;
let healthCalls: string[];
let procedureCalls: string[];

// Answers arrive a little later, as over a network.
const later = <T,>(make: () => T | Promise<T>) => new Promise<T>((resolve, reject) => setTimeout(() => Promise.resolve().then(make).then(resolve, reject), 10));
const unreachable: HealthReply = () => later(() => Promise.reject(new TypeError("Failed to fetch")));
const healthy: HealthReply = () => later(() => Response.json({ services: { db: "ok", ocr: "not_configured" }, server: {} }));

beforeEach(() => {
  vi.useFakeTimers();
  healthCalls = [];
  procedureCalls = [];
  localStorage.setItem("boxAddress", "http://box.test");
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string | URL | Request) => {
      const url = String(input instanceof Request ? input.url : input);
      if (url.endsWith("/health")) {
        healthCalls.push(url);
        return healthFor(url.slice(0, -"/health".length))();
      }
      if (url.includes("/api/trpc/")) procedureCalls.push(decodeURIComponent(new URL(url).pathname));
      if (url.endsWith("/get-session")) return Response.json(null);
      if (url.endsWith("/api/jwt")) return Response.json({ user: { id: "u1", name: "Ada" } });
      return new Response("{}", { status: 404 });
    }),
  );
  for (const level of ["log", "warn", "error"] as const) vi.spyOn(console, level).mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  localStorage.clear();
});

// Small steps, so React renders and runs its effects (which start the next timers) in between.
async function elapse(ms: number) {
  for (let left = ms; left > 0; left -= 5) await act(() => vi.advanceTimersByTimeAsync(Math.min(5, left)));
  await act(() => vi.advanceTimersByTimeAsync(0));
}
/** The tree as markup with attributes sorted and adjacent texts joined: what the two renders may differ in. */
const canonical = (node: Node): string =>
  node instanceof Element
    ? `<${node.localName} ${[...node.attributes].map((a) => `${a.name}="${a.value}"`).sort().join(" ")}>${[...node.childNodes].map(canonical).join("")}</${node.localName}>`
    : (node.nodeValue ?? "");
const heading = () => screen.getByRole("heading", { level: 1 }).textContent;
const text = () => document.body.textContent ?? "";

describe("connection screen", () => {
  it("draws the running check from the first frame, never a connection error that nothing reported", async () => {
    healthFor = () => () => new Promise(() => {});
    // Removed nodes keep their subtree: a screen drawn and replaced within one task still shows here.
    const touched: Element[] = [];
    const observer = new MutationObserver((records) => {
      for (const { addedNodes, removedNodes } of records) {
        touched.push(...[...addedNodes, ...removedNodes].filter((node) => node instanceof Element));
      }
    });
    observer.observe(document.body, { childList: true, subtree: true });
    render(<App />);
    await elapse(20);
    observer.disconnect();
    expect(heading()).toBe("Connessione in corso...");
    expect(touched.filter((node) => node.matches("[role=alert]") || node.querySelector("[role=alert]"))).toEqual([]);
  });

  it("is drawn by the built page exactly as the app draws it, with the address and build date left blank", () => {
    healthFor = () => () => new Promise(() => {});
    const { container } = render(<App />);
    const address = container.querySelector("main code.text-xs");
    const date = container.querySelectorAll("footer span")[2];
    expect([address?.textContent, date?.textContent]).toEqual(["http://box.test", expect.stringMatching(/\d/)]);
    address!.textContent = date!.textContent = "\u00a0";

    const built = document.createElement("div");
    built.innerHTML = renderToStaticMarkup(<FirstConnectionScreen />);
    // The server render also asks for the logo early; the browser fetches it either way.
    built.querySelector("link[rel=preload]")?.remove();
    expect(canonical(container)).toBe(canonical(built));
  });

  it("retries 5 s after a failure, and a check still running 5 s later reveals the form", async () => {
    healthFor = () => (healthCalls.length === 1 ? unreachable : () => new Promise(() => {}));
    render(<App />);
    expect(text()).toContain("Tentativo di connessione al server...");
    await elapse(20);
    expect(heading()).toBe("Connessione in corso...");
    expect(text()).toContain("Il server non risponde o l'indirizzo non è corretto.");

    await elapse(4950);
    expect(healthCalls).toHaveLength(1);
    await elapse(100);
    expect(healthCalls).toHaveLength(2);
    expect(text()).toContain("Secondo tentativo di connessione...");
    expect(text()).toContain("Tentativo 1 di 3");
    // A check still running after 5 s reveals the form.
    await elapse(5000);
    expect(heading()).toBe("Configura la connessione");
  });

  it("shows the form after the second failure and stops retrying after three, also for a newly typed address", async () => {
    healthFor = () => unreachable;
    render(<App />);
    await elapse(5100);
    expect(healthCalls).toHaveLength(2);
    expect(heading()).toBe("Configura la connessione");
    await elapse(60_000);
    expect(healthCalls).toEqual(Array(4).fill("http://box.test/health"));
    expect(heading()).toBe("Configura la connessione");
    expect(text()).toContain("Impossibile connettersi a: http://box.test");

    fireEvent.change(screen.getByPlaceholderText(/^es: 192\.168\.1\.100 o /), { target: { value: "10.0.0.5" } });
    fireEvent.submit(screen.getByRole("button", { name: "Connetti" }));
    await elapse(60_000);
    expect(new Set(healthCalls.slice(4))).toEqual(new Set(["http://10.0.0.5/health"]));
    expect(healthCalls.length).toBeLessThanOrEqual(6);
    expect(localStorage.getItem("boxAddress")).toBe("http://10.0.0.5");
  });

  it("names the failed services", async () => {
    healthFor = () => () => later(() => Response.json({ services: { db: "ok", llm: "error", ocr: "starting" } }));
    render(<App />);
    await elapse(20);
    expect(text()).toContain("Servizi non disponibili: llm");
  });

  it("lets the application through once a typed address answers as healthy, and reports it to the account", async () => {
    localStorage.setItem("jwt", '"tok"');
    healthFor = (address) => (address === "https://box.example" ? healthy : unreachable);
    // The signed-in shell's code loads on demand, in real time the fake clock does not step.
    await import("../SignedInShell");
    render(<App />);
    await elapse(10_000);
    expect(heading()).toBe("Configura la connessione");
    fireEvent.change(screen.getByPlaceholderText(/^es: /), { target: { value: "https://box.example" } });
    fireEvent.click(screen.getByRole("button", { name: "Connetti" }));
    expect(text()).toContain("Connessione...");
    await elapse(2000);
    expect(screen.getByRole("navigation", { name: "Sidebar" })).toBeTruthy();
    expect(procedureCalls.some((p) => p.includes("auth.user.updateboxAdress"))).toBe(true);
  });
});
