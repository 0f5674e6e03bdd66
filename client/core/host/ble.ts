// The host's Bluetooth LE central: one scan and one connected device at a time.
// Every failure rejects with the host's plain-text reason.
import { channel, invoke } from "./bridge";

export type BleDevice = {
  address: string;
  name: string;
  isConnected: boolean;
  /** Company id (decimal text) to bytes. */
  manufacturerData: Record<string, number[]>;
  /** Service UUID to bytes. */
  serviceData: Record<string, number[]>;
  advertisementData: { serviceUuids: string[] };
};

/**
 * Scans for `timeout` ms (the host stops by itself then). `onDevices` receives the devices seen so
 * far that advertise one of `services` (by default the appliance's set-up service; [] for all),
 * each time that list changes. Resolves once the scan has started.
 */
export async function scan(
  timeout: number,
  onDevices: (devices: BleDevice[]) => void,
  services?: string[],
): Promise<void> {
  const devices = channel(onDevices);
  try {
    await invoke("ble.scan", services === undefined ? { timeout, onDevices: devices } : { timeout, onDevices: devices, services });
  } catch (error) {
    devices.close();
    throw error;
  }
}

export function stopScan(): Promise<void> {
  return invoke<void>("ble.stop_scan");
}

/** Connects and waits for the device's services; `onDisconnect` hears the address if the device leaves. */
export async function connect(address: string, onDisconnect: (address: string) => void): Promise<void> {
  const disconnected = channel<string>((gone) => {
    disconnected.close();
    onDisconnect(gone);
  });
  try {
    await invoke("ble.connect", { address, onDisconnect: disconnected });
  } catch (error) {
    disconnected.close();
    throw error;
  }
}

/** Resolves also when nothing was connected. */
export function disconnect(): Promise<void> {
  return invoke<void>("ble.disconnect");
}

/** Writes the bytes to the connected device's characteristic with this UUID. */
export function send(characteristic: string, data: Uint8Array): Promise<void> {
  return invoke<void>("ble.send", { characteristic, data: Array.from(data) });
}
