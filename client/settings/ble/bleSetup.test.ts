import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SETUP_CHARACTERISTIC_UUID, SETUP_SERVICE_UUID, isSetupDevice, type BleCentral, type BleDevice } from "./bleCentral";
import { BleSetup } from "./bleSetup";

const device = (address: string, name: string, extra: Partial<BleDevice> = {}): BleDevice => ({
  address,
  name,
  isConnected: false,
  ...extra,
});
const box = device("AA:01", "veltrium-box-1");
const speaker = device("BB:02", "JBL Flip");
const otherBox = device("AA:03", "WiFiSetup-neighbour");

type Script = {
  /** Device lists the scan reports, in order. */
  lists?: BleDevice[][];
  scan?: "fails";
  connect?: "fails";
  send?: "fails";
  disconnectAfterConnect?: boolean;
};

/** A central that plays `script`, and a record of every call and toast. */
function setup(script: Script) {
  const calls: unknown[][] = [];
  const toasts: string[] = [];
  let onDisconnect = () => {};
  const central: BleCentral = {
    scan: async (timeout, onDevices) => {
      calls.push(["scan", timeout]);
      if (script.scan) throw "Bluetooth is not available";
      for (const list of script.lists ?? []) onDevices(list);
    },
    stopScan: async () => void calls.push(["stop_scan"]),
    connect: async (address, lost) => {
      calls.push(["connect", address]);
      if (script.connect) throw "Device not found";
      onDisconnect = lost;
    },
    disconnect: async () => void calls.push(["disconnect"]),
    send: async (characteristic, data) => {
      calls.push(["send", characteristic, new TextDecoder().decode(new Uint8Array(data))]);
      if (script.send) throw new Error("write refused");
    },
  };
  const machine = new BleSetup(central, {
    loading: (text) => (toasts.push(`loading: ${text}`), 1),
    dismiss: () => void toasts.push("dismiss"),
    success: (text) => void toasts.push(text),
    error: (text, detail) => void toasts.push(detail ? `error: ${text} (${detail})` : `error: ${text}`),
  });
  return { machine, calls, toasts, disconnect: () => onDisconnect() };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("BLE set-up", () => {
  it.each([
    ["a name with a marker", device("1", "WiFiSetup-7"), true],
    ["box inside the name", device("1", "my-box"), true],
    ["a local name with a marker", device("1", "", { localName: "box01" }), true],
    ["the set-up service advertised", device("1", "x", { advertisementData: { serviceUuids: [SETUP_SERVICE_UUID] } }), true],
    ["markers are case-sensitive", device("1", "BOX wifisetup"), false],
    ["another device", speaker, false],
  ])("matches %s: %s", (_case, candidate, expected) => {
    expect(isSetupDevice(candidate)).toBe(expected);
  });

  it.each<[string, Script, string[], unknown[][], BleDevice[]]>([
    [
      "found, picked, connected and verified",
      { lists: [[speaker], [otherBox, box, speaker]] },
      ["loading: Scanning for Bluetooth devices...", "dismiss", "Found 2 WiFi setup device(s)", "Connected to WiFi setup device", "Device connection verified"],
      [["scan", 5000], ["stop_scan"], ["connect", "AA:01"], ["send", SETUP_CHARACTERISTIC_UUID, '{"offset":"0"}']],
      [otherBox, box],
    ],
    [
      "nothing found",
      { lists: [[speaker]] },
      ["loading: Scanning for Bluetooth devices...", "dismiss", "error: No WiFi setup devices found"],
      [["scan", 5000], ["stop_scan"]],
      [],
    ],
    [
      "connect fails",
      { lists: [[box]], connect: "fails" },
      ["loading: Scanning for Bluetooth devices...", "dismiss", "Found 1 WiFi setup device(s)", "error: Failed to connect to device (Device not found)"],
      [["scan", 5000], ["stop_scan"], ["connect", "AA:01"], ["disconnect"]],
      [box],
    ],
    [
      "the test write fails",
      { lists: [[box]], send: "fails" },
      ["loading: Scanning for Bluetooth devices...", "dismiss", "Found 1 WiFi setup device(s)", "Connected to WiFi setup device", "error: Device connection test failed (write refused)"],
      [["scan", 5000], ["stop_scan"], ["connect", "AA:01"], ["send", SETUP_CHARACTERISTIC_UUID, '{"offset":"0"}']],
      [box],
    ],
  ])("%s", async (_case, script, toasts, calls, devices) => {
    const run = setup(script);
    run.machine.scan();
    await vi.advanceTimersByTimeAsync(4_999);
    expect(run.machine.getState().scanning).toBe(true);
    expect(run.calls).toEqual([["scan", 5000]]);
    await vi.advanceTimersByTimeAsync(1);
    // The scan ends with the list and connects to nothing until the user picks a device.
    expect(run.calls).toEqual([["scan", 5000], ["stop_scan"]]);
    expect(run.machine.getState().connecting).toBeNull();
    if (devices.length > 0) await run.machine.connect("AA:01");
    expect(run.toasts).toEqual(toasts);
    expect(run.calls).toEqual(calls);
    const state = run.machine.getState();
    expect(state.scanning).toBe(false);
    expect(state.connecting).toBeNull();
    expect(state.devices).toEqual(devices);
    expect(state.connected).toBe(script.connect || devices.length === 0 ? null : "AA:01");
  });

  it("without Bluetooth says why at once and leaves the button free", async () => {
    const run = setup({ scan: "fails" });
    run.machine.scan();
    await vi.advanceTimersByTimeAsync(0);
    expect(run.machine.getState().scanning).toBe(false);
    expect(run.toasts).toEqual([
      "loading: Scanning for Bluetooth devices...",
      "dismiss",
      "error: Failed to scan for devices (Bluetooth is not available)",
    ]);
    // The scan's timer is gone: nothing more happens when it would have fired.
    await vi.advanceTimersByTimeAsync(10_000);
    expect(run.toasts).toHaveLength(3);
    run.machine.scan();
    expect(run.machine.getState().scanning).toBe(true);
  });

  it("forgets a device that disconnects, and lets a new scan start", async () => {
    const run = setup({ lists: [[box]] });
    run.machine.scan();
    run.machine.scan(); // a second click while scanning does nothing
    await vi.advanceTimersByTimeAsync(5_000);
    expect(run.calls.filter(([name]) => name === "scan")).toHaveLength(1);
    await run.machine.connect("AA:01");
    expect(run.machine.getState().connected).toBe("AA:01");
    run.machine.scan(); // nor while connected
    expect(run.machine.getState().scanning).toBe(false);

    run.disconnect();
    expect(run.machine.getState().connected).toBeNull();
    expect(run.toasts.at(-1)).toBe("error: Device disconnected");
    expect(run.machine.getState().devices).toEqual([box]);
    run.machine.scan();
    expect(run.machine.getState().scanning).toBe(true);
  });

  it("a later scan that finds nothing does not reconnect to the list an earlier one left", async () => {
    const script: Script = { lists: [[box]], connect: "fails" };
    const run = setup(script);
    run.machine.scan();
    await vi.advanceTimersByTimeAsync(5_000);
    await run.machine.connect("AA:01");
    run.calls.length = 0;
    script.lists = [];
    run.machine.scan();
    await vi.advanceTimersByTimeAsync(5_000);
    expect(run.toasts.at(-1)).toBe("error: No WiFi setup devices found");
    expect(run.calls).not.toContainEqual(["connect", "AA:01"]);
    expect(run.machine.getState().devices).toEqual([box]);
  });

  it("leaving the page stops the scan, lets the device go and ignores late answers", async () => {
    const run = setup({ lists: [[box]] });
    run.machine.scan();
    run.machine.dispose();
    expect(run.calls).toEqual([["scan", 5000], ["stop_scan"]]);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(run.calls).toHaveLength(2);

    const connected = setup({ lists: [[box]] });
    connected.machine.scan();
    await vi.advanceTimersByTimeAsync(5_000);
    await connected.machine.connect("AA:01");
    connected.machine.dispose();
    expect(connected.calls.at(-1)).toEqual(["disconnect"]);
    expect(connected.machine.getState().connected).toBeNull();
  });
});
