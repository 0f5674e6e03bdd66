// The host's Bluetooth LE central as the set-up step uses it, and which devices it looks for.
import { channel as openChannel, invoke } from "../../core/host/bridge";

/** A discovered device as the host reports it. */
export type BleDevice = {
  address: string;
  name: string;
  isConnected: boolean;
  manufacturerData?: unknown;
  serviceData?: unknown;
  localName?: string;
  advertisementData?: { serviceUuids?: string[] };
};

export const SETUP_SERVICE_UUID = "ffffffff-ffff-ffff-ffff-fffffffffff0";
export const SETUP_CHARACTERISTIC_UUID = "ffffffff-ffff-ffff-ffff-fffffffffff4";
export const SCAN_DURATION_MS = 5_000;
const NAME_MARKERS = ["WiFiSetup", "box"];

/** An appliance in set-up mode: a marker in its name (case-sensitive) or the set-up service advertised. */
export function isSetupDevice(device: BleDevice): boolean {
  const names = [device.name, device.localName].filter((name): name is string => typeof name === "string");
  if (names.some((name) => NAME_MARKERS.some((marker) => name.includes(marker)))) return true;
  return device.advertisementData?.serviceUuids?.includes(SETUP_SERVICE_UUID) ?? false;
}

/** The bytes written by the connection test: the JSON text {"offset":"0"}. */
export function connectionTestMessage(): number[] {
  return Array.from(new TextEncoder().encode(JSON.stringify({ offset: "0" })));
}

/** Each operation resolves when done and rejects with the host's text. */
export interface BleCentral {
  /** Device lists arrive through `onDevices` until `stopScan`. */
  scan(timeout: number, onDevices: (devices: BleDevice[]) => void): Promise<void>;
  stopScan(): Promise<void>;
  /** `onDisconnect` is called once when the device goes away. */
  connect(address: string, onDisconnect: () => void): Promise<void>;
  disconnect(): Promise<void>;
  send(characteristic: string, data: number[]): Promise<void>;
}

/**
 * The central behind the host bridge: "ble.scan" {timeout, onDevices}, "ble.stop_scan",
 * "ble.connect" {address, onDisconnect}, "ble.disconnect", "ble.send" {characteristic, data};
 * channels travel as their ids, `data` as an array of byte values.
 */
export function hostBleCentral(): BleCentral {
  let devicesChannel: { close: () => void } | null = null;
  let disconnectChannel: { close: () => void } | null = null;
  const closeDevices = () => {
    devicesChannel?.close();
    devicesChannel = null;
  };
  const closeDisconnect = () => {
    disconnectChannel?.close();
    disconnectChannel = null;
  };
  return {
    async scan(timeout, onDevices) {
      closeDevices();
      const channel = openChannel<BleDevice[]>((devices) => onDevices(Array.isArray(devices) ? devices : []));
      devicesChannel = channel;
      try {
        await invoke("ble.scan", { timeout, onDevices: channel.id });
      } catch (reason) {
        closeDevices();
        throw reason;
      }
    },
    async stopScan() {
      try {
        await invoke("ble.stop_scan");
      } finally {
        closeDevices();
      }
    },
    async connect(address, onDisconnect) {
      closeDisconnect();
      const channel = openChannel<unknown>(() => {
        closeDisconnect();
        onDisconnect();
      });
      disconnectChannel = channel;
      try {
        await invoke("ble.connect", { address, onDisconnect: channel.id });
      } catch (reason) {
        closeDisconnect();
        throw reason;
      }
    },
    async disconnect() {
      closeDisconnect();
      await invoke("ble.disconnect");
    },
    async send(characteristic, data) {
      await invoke("ble.send", { characteristic, data });
    },
  };
}
