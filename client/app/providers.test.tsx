import { render, renderHook, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MemoryRouter, Route, Routes, useLocation, useNavigate } from "react-router";
import type { ReactNode } from "react";
import { useActiveGeneration } from "../core/generation/useActiveGeneration";
import { useBoxAddress } from "../core/boxAddress/useBoxAddress";
import { useHealthCheck } from "./health/HealthCheckProvider";
import { useContextSession } from "../core/session/useContextSession";
import { useDeepLink } from "../core/session/useDeepLink";
import { useTRPCUtils } from "../core/transport/hooks";
import { ErrorBoundary } from "../core/ui/ErrorBoundary";
import { DcRoutes, InterRoutes, Router } from "./routing/routes";
import { RouterNoUath } from "./routing/signedOutRoutes";
import { initialBoxAddress } from "../core/boxAddress/useBoxAddress";
import { defaultBoxAddress } from "../core/config";

// The route table is under test here; the screens' bodies need the signed-in providers.
vi.mock("../chat/screen/ChatWrapper", () => ({ ChatWrapper: () => <section data-screen="ChatWrapper" /> }));
vi.mock("../chat/dc/CreateContext", () => ({ CreateContext: () => null }));
vi.mock("../chat/inter/InteractionLIst", () => ({ InteractionLIst: () => null }));
vi.mock("../chat/share/ShareSection", () => ({ ShareSection: () => null }));
vi.mock("../knowledge/page/PageVector", () => ({ PageVector: () => <section data-screen="PageVector" /> }));
vi.mock("../chat/screen/ChatWrapper", () => ({ ChatWrapper: () => <section data-screen="ChatWrapper" /> }));
vi.mock("../documents/create/CreateEditor", () => ({ CreateEditor: () => <section data-screen="CreateEditor" /> }));
vi.mock("../documents/editor/EditorView", () => ({ EditorView: () => <section data-screen="EditorView" /> }));
vi.mock("../documents/settings/EditorSetting", () => ({ EditorSetting: () => <section data-screen="EditorSetting" /> }));
vi.mock("../documents/templates/DocTemplate", () => ({ PageDocTemplate: () => <section data-screen="PageDocTemplate" /> }));
vi.mock("../documents/invocations/CreateInvocation", () => ({ CreateInvocation: () => <section data-screen="CreateInvocation" /> }));
vi.mock("../documents/invocations/GenerationScreen", () => ({ PageDocTemplateCreate: () => <section data-screen="PageDocTemplateCreate" /> }));
vi.mock("../settings/user/UserSettings", () => ({ UserSettings: () => <section data-screen="UserSettings" /> }));
vi.mock("../plugins/page/PluginManager", () => ({ PluginManager: () => null }));
vi.mock("../knowledge/settings/PageVectorSettings", () => ({ PageVectorSettings: () => <section data-screen="PageVectorSettings" /> }));
vi.mock("../documents/templates/settings/PageDocTemplateSettings", () => ({ PageDocTemplateSettings: () => <section data-screen="PageDocTemplateSettings" /> }));
vi.mock("../chat/settings/ChatSettingWrapper", () => ({ ChatSettingWrapper: () => <section data-screen="ChatSettingWrapper" /> }));

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe("accessors outside their providers", () => {
  it.each<[string, () => unknown, string]>([
    ["useActiveGeneration", useActiveGeneration, "useActiveGeneration must be used within ActiveGenerationProvider"],
    ["useBoxAddress", useBoxAddress, "useBoxAddress must be used within a BoxAddressProvider"],
    ["useHealthCheck", useHealthCheck, "useHealthCheck must be used within a HealthCheckProvider"],
    ["useContextSession", useContextSession, "useContextSession must be used within a SessionProvider"],
    ["useDeepLink", useDeepLink, "useDeepLink must be used within a DeepLinkProvider"],
    ["useTRPCUtils", useTRPCUtils, "useTransport must be used within a TrpcProvider"],
  ])("%s fails with its message", (_name, accessor, message) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => renderHook(accessor)).toThrow(message);
  });
});

describe("initial box address", () => {
  it("is the stored address, else the built-in default", () => {
    expect(initialBoxAddress()).toBe(defaultBoxAddress);
    localStorage.setItem("boxAddress", "");
    expect(initialBoxAddress()).toBe(defaultBoxAddress);
    localStorage.setItem("boxAddress", "http://10.0.0.5");
    expect(initialBoxAddress()).toBe("http://10.0.0.5");
  });
});

function Where() {
  const location = useLocation();
  const navigate = useNavigate();
  return (
    <>
      <output data-testid="where">{location.pathname}</output>
      <button type="button" onClick={() => navigate(-1)}>
        back
      </button>
    </>
  );
}

function at(path: string, table: ReactNode) {
  return render(
    <MemoryRouter initialEntries={["/start", path]} initialIndex={1}>
      {table}
      <Where />
    </MemoryRouter>,
  );
}

describe("route tables", () => {
  it.each([
    ["/", "ChatWrapper"],
    ["/userpage", "UserSettings"],
    ["/dc", "DcIndex"],
    ["/dc/documentemplate/t1", "PageDocTemplate"],
    ["/dc/documentemplate/t1/settings", "PageDocTemplateSettings"],
    ["/dc/documentemplate/t1/create", "CreateInvocation"],
    ["/dc/documentemplate/t1/create/g9", "PageDocTemplateCreate"],
    ["/dc/plugins", "PagePlugIn"],
    ["/dc/plugin/p1", "PagePlugIn"],
    ["/dc/vector/v1", "PageVector"],
    ["/dc/vector/v1/settings", "PageVectorSettings"],
    ["/inter", "Inter"],
    ["/inter/chat/c1", "ChatWrapper"],
    ["/inter/chat/c1/settings", "ChatSettingWrapper"],
    ["/inter/editor", "CreateEditor"],
    ["/inter/editor/e1", "EditorView"],
    ["/inter/editor/e1/settings", "EditorSetting"],
  ])("%s shows %s", async (path, screenName) => {
    const { container } = at(path, <Router />);
    await waitFor(() => expect(container.querySelector(`[data-screen="${screenName}"]`)).not.toBeNull());
  });

  it("replaces an unknown top-level path by / without keeping it in the history", async () => {
    at("/abc/def", <Router />);
    await waitFor(() => expect(screen.getByTestId("where").textContent).toBe("/"));
    screen.getByRole("button", { name: "back" }).click();
    await waitFor(() => expect(screen.getByTestId("where").textContent).toBe("/start"));
  });

  it.each(["/dc/vector", "/inter/chat", "/dc/nothing/here"])("shows nothing inside an area for %s", async (path) => {
    const { container } = at(path, path.startsWith("/dc") ? <DcRoutesAt /> : <InterRoutesAt />);
    await new Promise((r) => setTimeout(r, 50));
    expect(container.querySelector("[data-screen]")).toBeNull();
    expect(screen.getByTestId("where").textContent).toBe(path);
  });

  it("shows only the sign-in screen at / while signed out", () => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    const outside = at("/userpage", <RouterNoUathWithProviders />);
    expect(outside.container.textContent).not.toContain("Benvenuto");
    outside.unmount();
    at("/", <RouterNoUathWithProviders />);
    expect(screen.getByRole("heading", { name: "Benvenuto su Veltrium" })).toBeTruthy();
  });
});

import { DeepLinkProvider } from "./session/DeepLinkProvider";
const DcRoutesAt = () => (
  <Routes>
    <Route path="/dc/*" element={<DcRoutes />} />
  </Routes>
);
const InterRoutesAt = () => (
  <Routes>
    <Route path="/inter/*" element={<InterRoutes />} />
  </Routes>
);
const RouterNoUathWithProviders = () => (
  <DeepLinkProvider>
    <RouterNoUath />
  </DeepLinkProvider>
);

describe("ErrorBoundary", () => {
  it("shows the error page and builds the interface again on Try again", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    let fail = true;
    const Fragile = () => {
      if (fail) throw new Error("broken widget");
      return <p>recovered</p>;
    };
    render(
      <ErrorBoundary>
        <Fragile />
      </ErrorBoundary>,
    );
    expect(screen.getByRole("heading", { name: "Something went wrong" })).toBeTruthy();
    expect(screen.getByText("Error: broken widget")).toBeTruthy();
    expect(console.error).toHaveBeenCalledWith("Error caught by ErrorBoundary:", expect.any(Error), expect.any(String));
    fail = false;
    screen.getByRole("button", { name: "Try again" }).click();
    expect(await screen.findByText("recovered")).toBeTruthy();
  });
});
