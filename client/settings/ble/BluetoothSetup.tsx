import { Bluetooth, LoaderCircle, Wifi } from "lucide-react";
import type { BleCentral } from "./bleCentral";
import { useBleSetup } from "./useBleSetup";

/** Finds appliances in set-up mode, connects to the one the user picks and checks the connection. */
export function BluetoothSetup({ central }: { central?: BleCentral }) {
  const { state, scan, connect } = useBleSetup(central);
  const { scanning, devices, connecting, connected } = state;
  return (
    <div className="space-y-3">
      {connected && (
        <p role="status" className="flex items-center gap-2 text-sm text-green-700">
          <span aria-hidden className="size-2 animate-pulse rounded-full bg-green-500" />
          Connected to device
        </p>
      )}
      <button
        type="button"
        onClick={scan}
        disabled={scanning || connected !== null || connecting !== null}
        aria-busy={scanning}
        className={`inline-flex items-center gap-2 rounded-md px-3 py-1.5 text-sm font-medium disabled:cursor-not-allowed ${connected ? "bg-green-600 text-white" : "border border-gray-300 hover:bg-gray-50 disabled:opacity-60"}`}
      >
        {scanning ? (
          <>
            <LoaderCircle aria-hidden className="size-4 animate-spin" />
            Scanning...
          </>
        ) : connected ? (
          <>
            <Wifi aria-hidden className="size-4" />
            Connected
          </>
        ) : (
          <>
            <Bluetooth aria-hidden className="size-4" />
            Scan for Devices
          </>
        )}
      </button>
      {!connected && devices.length > 0 && (
        <div>
          <p className="mb-2 text-sm font-medium">Found devices:</p>
          <ul className="space-y-2">
            {devices.map((device) => (
              <li key={device.address} className="flex items-center justify-between rounded-md border border-gray-200 px-3 py-2 text-sm">
                <span className="flex min-w-0 flex-col">
                  <span className="truncate">{device.name || "Unknown Device"}</span>
                  <span className="font-mono text-xs text-gray-500">{device.address}</span>
                </span>
                <button
                  type="button"
                  aria-label={`Connect to ${device.name || "Unknown Device"} (${device.address})`}
                  onClick={() => connect(device.address)}
                  disabled={connecting !== null || scanning}
                  aria-busy={connecting === device.address}
                  className="inline-flex items-center gap-1 rounded-md border border-gray-300 px-2 py-1 text-xs hover:bg-gray-50 disabled:opacity-60"
                >
                  {connecting === device.address && <LoaderCircle aria-hidden className="size-3 animate-spin" />}
                  Connect
                </button>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
