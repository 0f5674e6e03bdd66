import { describe, expect, it } from "vitest";
import { servicesHealthy } from "./checkHealth";
import { addressFromInput } from "./HealthCheckGate";

describe("health rules", () => {
  it.each([
    [{ db: "ok", llm: "ok" }, true],
    [{ db: "ok", ocr: "not_configured" }, true],
    [{ db: "ok", llm: "error" }, false],
    [{ db: "ok", llm: "starting" }, false],
    [null, false],
    [undefined, false],
  ])("services %j healthy: %s", (services, healthy) => {
    expect(servicesHealthy(services)).toBe(healthy);
  });

  it.each([
    ["10.0.0.5", "http://10.0.0.5"],
    ["https://box.example:8443", "https://box.example:8443"],
    ["http://192.168.1.100", "http://192.168.1.100"],
  ])("typed %s checks %s", (typed, address) => {
    expect(addressFromInput(typed)).toBe(address);
  });
});
