// The Bluetooth set-up step: a 5 s scan for appliances in set-up mode, connection to the one the
// user picks from the list (never to whichever answered first), a test write, and the device going away. Pure logic: the central, the toasts and
// the clock (setTimeout) are all it talks to.
import {
  SCAN_DURATION_MS,
  SETUP_CHARACTERISTIC_UUID,
  connectionTestMessage,
  isSetupDevice,
  type BleCentral,
  type BleDevice,
} from "./bleCentral";
import { rejectionText } from "../failureText";

export type BleSetupState = {
  scanning: boolean;
  /** The last non-empty list of matching devices. */
  devices: BleDevice[];
  connecting: string | null;
  connected: string | null;
};

export interface BleNotices {
  loading(text: string): string | number;
  dismiss(id: string | number): void;
  success(text: string): void;
  error(text: string, detail?: string): void;
}

const idle: BleSetupState = { scanning: false, devices: [], connecting: null, connected: null };

export class BleSetup {
  private state = idle;
  private readonly listeners = new Set<() => void>();
  private timer: ReturnType<typeof setTimeout> | undefined;
  private loadingToast: string | number | undefined;
  // Bumped by every scan and by dispose: late answers of an older epoch are ignored.
  private epoch = 0;
  private readonly central: BleCentral;
  private readonly notices: BleNotices;

  constructor(central: BleCentral, notices: BleNotices) {
    this.central = central;
    this.notices = notices;
  }

  getState = (): BleSetupState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Does nothing while a scan runs or a device is connecting or connected. */
  scan(): void {
    const { scanning, connecting, connected } = this.state;
    if (scanning || connecting || connected) return;
    const epoch = ++this.epoch;
    let found: BleDevice[] = [];
    this.update({ scanning: true });
    this.loadingToast = this.notices.loading("Scanning for Bluetooth devices...");
    this.timer = setTimeout(() => this.finishScan(found), SCAN_DURATION_MS);
    this.central
      .scan(SCAN_DURATION_MS, (devices) => {
        if (epoch !== this.epoch || !this.state.scanning) return;
        const matching = devices.filter(isSetupDevice);
        if (matching.length === 0) return;
        found = matching;
        this.update({ devices: matching });
      })
      .catch((reason: unknown) => {
        if (epoch !== this.epoch || !this.state.scanning) return;
        this.endScan();
        this.notices.error("Failed to scan for devices", rejectionText(reason));
      });
  }

  /** Connects to `address` and runs the connection test; ignored while another connection is under way. */
  async connect(address: string): Promise<void> {
    if (this.state.connecting || this.state.connected) return;
    const epoch = this.epoch;
    this.update({ connecting: address });
    try {
      await this.central.connect(address, () => this.lost(address));
    } catch (reason) {
      if (epoch !== this.epoch) return;
      this.central.disconnect().catch(() => undefined);
      this.update({ connecting: null });
      this.notices.error("Failed to connect to device", rejectionText(reason));
      return;
    }
    if (epoch !== this.epoch) return;
    this.update({ connecting: null, connected: address });
    this.notices.success("Connected to WiFi setup device");
    try {
      await this.central.send(SETUP_CHARACTERISTIC_UUID, connectionTestMessage());
      if (epoch === this.epoch) this.notices.success("Device connection verified");
    } catch (reason) {
      if (epoch === this.epoch) this.notices.error("Device connection test failed", rejectionText(reason));
    }
  }

  /** The page is left: stop scanning, let the device go, forget everything. */
  dispose(): void {
    this.epoch++;
    const { scanning, connecting, connected } = this.state;
    if (scanning) this.endScan();
    if (connecting || connected) this.central.disconnect().catch(() => undefined);
    this.state = idle;
  }

  private finishScan(found: BleDevice[]): void {
    this.endScan();
    // Decided by what this scan found: the list shown may still hold an earlier scan's devices.
    if (found.length === 0) {
      this.notices.error("No WiFi setup devices found");
      return;
    }
    this.notices.success(`Found ${found.length} WiFi setup device(s)`);
  }

  private endScan(): void {
    clearTimeout(this.timer);
    if (this.loadingToast !== undefined) this.notices.dismiss(this.loadingToast);
    this.loadingToast = undefined;
    this.central.stopScan().catch(() => undefined);
    this.update({ scanning: false });
  }

  private lost(address: string): void {
    if (this.state.connected !== address) return;
    this.update({ connected: null });
    this.notices.error("Device disconnected");
  }

  private update(change: Partial<BleSetupState>): void {
    this.state = { ...this.state, ...change };
    for (const listener of this.listeners) listener();
  }
}
