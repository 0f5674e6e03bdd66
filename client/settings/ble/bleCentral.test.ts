import { afterEach, describe, expect, it } from "vitest";
import type { HostIpc } from "../../core/host/bridge";
import { connectionTestMessage, hostBleCentral } from "./bleCentral";

/** A desktop host that records commands and can send messages to open channels. */
function fakeHost(reject?: string) {
  const calls: [string, Record<string, unknown> | undefined][] = [];
  const channels = new Map<number, (message: unknown) => void>();
  let next = 10;
  const ipc: HostIpc = {
    invoke: async (command, args) => {
      calls.push([command, args]);
      if (reject) throw reject;
      return null;
    },
    listen: async () => async () => {},
    channel: (handler) => {
      const id = next++;
      channels.set(id, handler);
      return { id, close: () => void channels.delete(id), toJSON: () => id };
    },
  };
  window.__VELTRIUM_IPC__ = ipc;
  return { calls, channels, send: (id: unknown, message: unknown) => channels.get(id as number)?.(message) };
}

afterEach(() => {
  delete window.__VELTRIUM_IPC__;
});

describe("BLE central over the host bridge", () => {
  it("passes channels by id and bytes as numbers, and closes channels when done", async () => {
    const host = fakeHost();
    const central = hostBleCentral();
    const lists: unknown[] = [];
    await central.scan(5000, (devices) => lists.push(devices));
    const [scan, scanArgs] = host.calls[0];
    expect([scan, scanArgs?.timeout]).toEqual(["ble.scan", 5000]);
    host.send(scanArgs?.onDevices, [{ address: "AA", name: "box" }]);
    expect(lists).toEqual([[{ address: "AA", name: "box" }]]);
    await central.stopScan();
    expect(host.channels.has(scanArgs?.onDevices as number)).toBe(false);

    let lost = 0;
    await central.connect("AA", () => lost++);
    const connectArgs = host.calls[2][1];
    expect(host.calls[2][0]).toBe("ble.connect");
    expect(connectArgs?.address).toBe("AA");
    await central.send("ffffffff-ffff-ffff-ffff-fffffffffff4", connectionTestMessage());
    expect(host.calls[3]).toEqual(["ble.send", { characteristic: "ffffffff-ffff-ffff-ffff-fffffffffff4", data: [...Buffer.from('{"offset":"0"}')] }]);
    host.send(connectArgs?.onDisconnect, null);
    host.send(connectArgs?.onDisconnect, null);
    expect(lost).toBe(1);
    await central.disconnect();
    expect(host.calls.map(([command]) => command)).toEqual(["ble.scan", "ble.stop_scan", "ble.connect", "ble.send", "ble.disconnect"]);
  });

  it("a refused scan or connection rejects with the host's text and leaves no channel open", async () => {
    const host = fakeHost("Bluetooth is not available");
    const central = hostBleCentral();
    await expect(central.scan(5000, () => {})).rejects.toBe("Bluetooth is not available");
    await expect(central.connect("AA", () => {})).rejects.toBe("Bluetooth is not available");
    expect(host.channels.size).toBe(0);
  });
});
