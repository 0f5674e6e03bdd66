import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { invoke, makeHome, startApp, waitFor } from "../harness.js";
import { SETUP_SERVICE, TEST_CHARACTERISTIC, startMockBluez } from "../bluez.js";

const BOX = "AA:BB:CC:00:00:01";

// Page channels for the callback arguments, recording what the host sends them.
const RECORD_CHANNELS = `
  const ipc = window.__VELTRIUM_IPC__;
  window.__ble = { devices: [], disconnected: [] };
  window.__ble.onDevices = ipc.channel((list) => window.__ble.devices.push(list));
  window.__ble.onDisconnect = ipc.channel((address) => window.__ble.disconnected.push(address));`;

function invokeWithChannel(driver, command, args, channelArg, channelName) {
  return driver.executeAsyncScript(
    `const [command, args, channelArg, channelName, done] = arguments;
     window.__VELTRIUM_IPC__.invoke(command, { ...args, [channelArg]: window.__ble[channelName] }).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error: String(error) }));`,
    command,
    args,
    channelArg,
    channelName,
  );
}

describe("Bluetooth set-up of an appliance against the mock BlueZ", () => {
  const home = makeHome();
  let bluez;
  let app;
  before(async () => {
    bluez = await startMockBluez([
      { op: "adapter" },
      { op: "device", address: BOX, name: "box-setup", uuids: [SETUP_SERVICE], characteristics: [TEST_CHARACTERISTIC] },
      { op: "device", address: "AA:BB:CC:00:00:02", name: "Loudspeaker", uuids: [] },
    ]);
    Object.assign(home.env, bluez.env);
    app = await startApp(home);
  });
  after(async () => {
    await app?.stop();
    await bluez?.stop();
  });

  test("scan finds the set-up device, connect, the connection test reaches it, and its leaving is reported", async () => {
    await app.driver.executeScript(RECORD_CHANNELS);
    assert.deepEqual(await invokeWithChannel(app.driver, "ble.scan", { timeout: 5000 }, "onDevices", "onDevices"), {
      ok: true,
      value: null,
    });
    const devices = await waitFor(async () => {
      const lists = await app.driver.executeScript("return window.__ble.devices");
      return lists.length > 0 && lists.at(-1);
    }, 10_000, "device list");
    assert.deepEqual(
      devices.map((d) => [d.address, d.name, d.isConnected, d.advertisementData.serviceUuids]),
      [[BOX, "box-setup", false, [SETUP_SERVICE]]],
    );
    assert.deepEqual(await invoke(app.driver, "ble.stop_scan"), { ok: true, value: null });
    assert.deepEqual(await invoke(app.driver, "ble.scanning_state"), { ok: true, value: false });

    assert.deepEqual(
      await invokeWithChannel(app.driver, "ble.connect", { address: BOX }, "onDisconnect", "onDisconnect"),
      { ok: true, value: null },
    );
    const message = [...new TextEncoder().encode(JSON.stringify({ offset: "0" }))];
    assert.deepEqual(await invoke(app.driver, "ble.send", { characteristic: TEST_CHARACTERISTIC, data: message }), {
      ok: true,
      value: null,
    });
    const written = await bluez.waitForEvent((e) => e.event === "write");
    assert.deepEqual(written, { event: "write", address: BOX, characteristic: TEST_CHARACTERISTIC, value: message });

    await bluez.command({ op: "disconnect", address: BOX });
    const disconnected = await waitFor(async () => {
      const seen = await app.driver.executeScript("return window.__ble.disconnected");
      return seen.length > 0 && seen;
    }, 10_000, "disconnect message");
    assert.deepEqual(disconnected, [BOX]);
    assert.deepEqual(await invoke(app.driver, "ble.connection_state"), { ok: true, value: false });
    assert.deepEqual(await invoke(app.driver, "ble.send", { characteristic: TEST_CHARACTERISTIC, data: message }), {
      ok: false,
      error: "Not connected to a device",
    });
  });

  test("a failed connection is a rejection text, and disconnecting afterwards resolves", async () => {
    await app.driver.executeScript(RECORD_CHANNELS);
    const failed = await invokeWithChannel(
      app.driver,
      "ble.connect",
      { address: "AA:BB:CC:00:00:99" },
      "onDisconnect",
      "onDisconnect",
    );
    assert.deepEqual(failed, { ok: false, error: "Device not found: AA:BB:CC:00:00:99" });
    assert.deepEqual(await invoke(app.driver, "ble.disconnect"), { ok: true, value: null });
  });
});
