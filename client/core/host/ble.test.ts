import { afterEach, describe, expect, it } from "vitest";
import type { Channel } from "./bridge";
import { connect, scan, send } from "./ble";

afterEach(() => {
  delete window.__VELTRIUM_IPC__;
});

function fakeHost(answer: (command: string) => Promise<unknown>) {
  const sent: string[] = [];
  const handlers = new Map<number, (message: unknown) => void>();
  let next = 1;
  window.__VELTRIUM_IPC__ = {
    invoke: (command, args) => {
      sent.push(JSON.stringify({ command, args }));
      return answer(command);
    },
    listen: async () => async () => {},
    channel(handler): Channel {
      const id = next++;
      handlers.set(id, handler);
      return { id, close: () => handlers.delete(id), toJSON: () => id };
    },
  };
  return { sent, handlers };
}

describe("BLE central", () => {
  it("sends channels as their ids and bytes as a plain array", async () => {
    const host = fakeHost(async () => null);
    const lists: unknown[] = [];
    await scan(5000, (devices) => lists.push(devices));
    await send("ffffffff-ffff-ffff-ffff-fffffffffff4", new TextEncoder().encode('{"offset":"0"}'));
    expect(host.sent[0]).toBe('{"command":"ble.scan","args":{"timeout":5000,"onDevices":1}}');
    expect(JSON.parse(host.sent[1]).args.data).toEqual([...'{"offset":"0"}'].map((c) => c.charCodeAt(0)));
    host.handlers.get(1)?.([{ address: "A" }]);
    expect(lists).toEqual([[{ address: "A" }]]);
  });

  it("closes the channel of a failed call, and the disconnect channel after its one message", async () => {
    const host = fakeHost(async (command) => {
      if (command === "ble.scan") throw "No Bluetooth adapter found";
      return null;
    });
    await expect(scan(5000, () => {})).rejects.toBe("No Bluetooth adapter found");
    expect(host.handlers.size).toBe(0);
    const gone: string[] = [];
    await connect("AA", (address) => gone.push(address));
    host.handlers.get(2)?.("AA");
    expect(gone).toEqual(["AA"]);
    expect(host.handlers.size).toBe(0);
  });
});
