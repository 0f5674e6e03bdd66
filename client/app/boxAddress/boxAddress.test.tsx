import { renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MemoryRouter } from "react-router";
import type { ReactNode } from "react";
import { RootProvider } from "../RootProvider";
import { defaultBoxAddress } from "../../core/config";
import { DeepLinkProvider } from "../session/DeepLinkProvider";
import { SessionProvider } from "../session/SessionProvider";
import { TrpcProvider } from "../TrpcProvider";
import { BoxAddressProvider } from "./BoxAddressProvider";
import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import { useBoxAddress as useServerBoxAddress } from "../../core/boxAddress/serverBoxAddress";
import { userBoxAddress } from "./userBoxAddress";

let user: Record<string, unknown>;
let serverAddress: string | null;

beforeEach(() => {
  user = { id: "u1" };
  serverAddress = null;
  localStorage.setItem("jwt", '"tok"');
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string | URL | Request) => {
      const url = String(input instanceof Request ? input.url : input);
      if (url.endsWith("/api/jwt")) return Response.json({ user });
      if (url.endsWith("/get-session")) return Response.json(null);
      if (url.includes("/api/trpc/auth.user.getBoxAdress")) return Response.json([{ result: { data: { json: serverAddress } } }]);
      return new Response("{}", { status: 404 });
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
  <MemoryRouter>
    <RootProvider>
      <DeepLinkProvider>
        <TrpcProvider>
          <SessionProvider>
            <BoxAddressProvider>{children}</BoxAddressProvider>
          </SessionProvider>
        </TrpcProvider>
      </DeepLinkProvider>
    </RootProvider>
  </MemoryRouter>
);

describe("application box address", () => {
  it.each([
    ["the user's own address", { boxAdress: "http://own", company: { boxAdress: "http://co" } }, "http://own"],
    ["the company's address", { boxAdress: "", company: { boxAdress: "http://co" } }, "http://co"],
    ["no address", { company: null }, ""],
  ])("of a user record: %s", (_case, record, address) => {
    expect(userBoxAddress({ id: "u", ...record })).toBe(address);
  });

  it("takes the signed-in user's address when none is stored, without storing it", async () => {
    user = { id: "u1", company: { boxAdress: "http://company.box" } };
    const { result } = renderHook(useBoxAddress, { wrapper });
    expect(result.current.boxAddress).toBe(defaultBoxAddress);
    await waitFor(() => expect(result.current.boxAddress).toBe("http://company.box"));
    expect(localStorage.getItem("boxAddress")).toBeNull();
  });

  it("prefers the stored address to the user's", async () => {
    localStorage.setItem("boxAddress", "http://stored");
    user = { id: "u1", boxAdress: "http://user.box" };
    const { result } = renderHook(useBoxAddress, { wrapper });
    await new Promise((r) => setTimeout(r, 50));
    expect(result.current.boxAddress).toBe("http://stored");
  });
});

describe("account-synced box address", () => {
  it("starts from storage, then adopts and stores the account's address", async () => {
    localStorage.setItem("boxAddress", "http://stored");
    serverAddress = "http://from.account";
    const { result } = renderHook(useServerBoxAddress, { wrapper });
    expect(result.current.boxAddress).toBe("http://stored");
    await waitFor(() => expect(result.current.boxAddress).toBe("http://from.account"));
    expect(localStorage.getItem("boxAddress")).toBe("http://from.account");
  });

  it("starts from the built-in default when nothing is stored", () => {
    const { result } = renderHook(useServerBoxAddress, { wrapper });
    expect(result.current.boxAddress).toBe(defaultBoxAddress);
  });

  it("keeps its copy when the account has no address", async () => {
    localStorage.setItem("boxAddress", "http://stored");
    const { result } = renderHook(useServerBoxAddress, { wrapper });
    await waitFor(() => expect(vi.mocked(fetch).mock.calls.some(([u]) => String(u).includes("getBoxAdress"))).toBe(true));
    await new Promise((r) => setTimeout(r, 50));
    expect(result.current.boxAddress).toBe("http://stored");
    expect(localStorage.getItem("boxAddress")).toBe("http://stored");
  });
});
