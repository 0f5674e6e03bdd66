import { describe, expect, it } from "vitest";
import type { HealthStatus } from "./HealthCheckProvider";
import { addressFromInput, gateReducer, initialGateState, showsApplication, type GateEvent, type GateState } from "./gateState";

const health = (status: HealthStatus, hasAddress = true): GateEvent => ({ type: "health", status, hasAddress });
const run = (events: GateEvent[], from: GateState = initialGateState) => events.reduce(gateReducer, from);

describe("connection screen state", () => {
  it.each<[string, GateEvent[], Partial<GateState>]>([
    ["first failure keeps the form hidden", [health("loading"), health("error")], { attempts: 1, configShown: false }],
    ["second failure shows the form", [health("loading"), health("error"), health("loading"), health("error")], { attempts: 2, configShown: true }],
    ["a failure without an address shows the form at once", [health("error", false)], { attempts: 1, configShown: true }],
    ["the same state seen twice counts once", [health("error"), health("error")], { attempts: 1 }],
    ["success resets attempts and hides the form", [health("error", false), health("loading"), health("success")], { attempts: 0, configShown: false }],
    ["the reveal timer shows the form", [health("loading"), { type: "reveal" }], { configShown: true }],
    ["a failed connect shows the form", [{ type: "connect" }, { type: "connected", ok: false }], { connecting: false, configShown: true }],
    ["once shown, only a success hides the form", [health("error", false), health("loading"), { type: "connected", ok: true }], { configShown: true }],
  ])("%s", (_case, events, expected) => {
    expect(run(events)).toMatchObject(expected);
  });

  it("shows the application only when healthy with the form hidden", () => {
    expect(showsApplication(run([health("success")]), "success")).toBe(true);
    expect(showsApplication(run([health("loading"), { type: "reveal" }]), "success")).toBe(false);
    expect(showsApplication(run([health("loading")]), "loading")).toBe(false);
  });
});

describe("typed address", () => {
  it.each([
    ["10.0.0.5", "http://10.0.0.5"],
    ["veltrium.local:8080", "http://veltrium.local:8080"],
    ["https://box.example:8443", "https://box.example:8443"],
    ["http://192.168.1.100", "http://192.168.1.100"],
  ])("%s checks %s", (typed, address) => {
    expect(addressFromInput(typed)).toBe(address);
  });
});
