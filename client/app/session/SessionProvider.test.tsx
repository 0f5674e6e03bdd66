import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MemoryRouter, useLocation } from "react-router";
import type { ReactNode } from "react";
import { RootProvider } from "../RootProvider";
import { TrpcProvider } from "../TrpcProvider";
import { DeepLinkProvider } from "./DeepLinkProvider";
import { useAuthSession } from "./SessionProvider";

type Peer = { jwt: () => Response; session: () => Response };
let peer: Peer;
let calls: string[];

beforeEach(() => {
  calls = [];
  localStorage.setItem("boxAddress", "http://box.test");
  peer = { jwt: () => Response.json({ user: { id: "u1", name: "Ada" } }), session: () => Response.json(null) };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string | URL | Request, init?: RequestInit) => {
      const url = new URL(String(input instanceof Request ? input.url : input));
      calls.push(`${init?.method ?? "GET"} ${url.pathname}`);
      if (url.pathname === "/api/jwt") return peer.jwt();
      if (url.pathname === "/api/auth/get-session") return peer.session();
      if (url.pathname === "/api/auth/sign-out") return Response.json({ success: true });
      return new Response("not here", { status: 404 });
    }),
  );
  for (const level of ["log", "warn", "error"] as const) vi.spyOn(console, level).mockImplementation(() => {});
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  localStorage.clear();
});

const wrapper = ({ children }: { children: ReactNode }) => (
  <MemoryRouter initialEntries={["/inter"]}>
    <RootProvider>
      <DeepLinkProvider>
        <TrpcProvider>{children}</TrpcProvider>
      </DeepLinkProvider>
    </RootProvider>
  </MemoryRouter>
);
const useSessionAndPath = () => ({ ...useAuthSession(), path: useLocation().pathname });

describe("useAuthSession", () => {
  it("is loading until the token and the account session are both known, then signed in", async () => {
    localStorage.setItem("jwt", '"good"');
    const { result } = renderHook(useSessionAndPath, { wrapper });
    expect(result.current.status).toBe("loading");
    await waitFor(() => expect(result.current.status).toBe("authenticated"));
    expect(result.current.session?.user).toMatchObject({ id: "u1", name: "Ada" });
  });

  it("signs in without passing through loading when a token arrives later", async () => {
    const { result } = renderHook(useSessionAndPath, { wrapper });
    await waitFor(() => expect(result.current.status).toBe("unauthenticated"));
    const seen: string[] = [];
    act(() => localStorage.setItem("jwt", '"late"'));
    act(() => window.dispatchEvent(new CustomEvent("local-storage-change", { detail: { key: "jwt" } })));
    await waitFor(() => {
      seen.push(result.current.status);
      expect(result.current.status).toBe("authenticated");
    });
    expect(seen).not.toContain("loading");
  });

  it("removes a refused token from storage", async () => {
    localStorage.setItem("jwt", '"stale"');
    peer.jwt = () => Response.json({ error: "Token expired" }, { status: 401 });
    const { result } = renderHook(useSessionAndPath, { wrapper });
    await waitFor(() => expect(result.current.status).toBe("unauthenticated"));
    expect(localStorage.getItem("jwt")).toBeNull();
  });

  it("goes to / on an answer with an error, and falls back to the account session", async () => {
    localStorage.setItem("jwt", '"odd"');
    peer.jwt = () => Response.json({ error: "revoked" });
    peer.session = () => Response.json({ session: { id: "s" }, user: { id: "u2", name: "Bruno" } });
    const { result } = renderHook(useSessionAndPath, { wrapper });
    await waitFor(() => expect(result.current.path).toBe("/"));
    expect(result.current.status).toBe("authenticated");
    expect(result.current.session?.user.name).toBe("Bruno");
    expect(localStorage.getItem("jwt")).toBe('"odd"');
  });

  it("signs out by forgetting a held token", async () => {
    localStorage.setItem("jwt", '"good"');
    const { result } = renderHook(useSessionAndPath, { wrapper });
    await waitFor(() => expect(result.current.status).toBe("authenticated"));
    await act(() => result.current.logOut());
    expect(result.current.status).toBe("unauthenticated");
    expect(localStorage.getItem("jwt")).toBeNull();
    expect(calls).not.toContain("POST /api/auth/sign-out");
  });

  it("signs out of the account service without a token, then asks for the session again", async () => {
    let signedIn = true;
    peer.session = () => Response.json(signedIn ? { session: { id: "s" }, user: { id: "u2" } } : null);
    const { result } = renderHook(useSessionAndPath, { wrapper });
    await waitFor(() => expect(result.current.status).toBe("authenticated"));
    signedIn = false;
    await act(() => result.current.logOut());
    await waitFor(() => expect(result.current.status).toBe("unauthenticated"));
    expect(calls.filter((c) => c === "GET /api/auth/get-session").length).toBeGreaterThanOrEqual(2);
    expect(calls).toContain("POST /api/auth/sign-out");
  });
});
