import { RefreshCw } from "lucide-react";
import { BluetoothSetup } from "../../ble/BluetoothSetup";
import { UpdateSettings } from "../../update/UpdateSettings";
import { Card, SectionHeading } from "../parts";
import type { UserForm } from "../userForm";

/** Unregisters the page's service worker, if it has one, and reloads; otherwise does nothing. */
async function reloadServiceWorker() {
  try {
    const registration = await navigator.serviceWorker?.getRegistration();
    if (!registration) return;
    await registration.unregister();
    window.location.reload();
  } catch {
    // Nothing to report: the page keeps working with the worker it has.
  }
}

export function SystemSection({ form, change }: { form: UserForm; change: (patch: Partial<UserForm>) => void }) {
  return (
    <>
      <SectionHeading title="System Settings" subtitle="Configure system-level preferences" />
      <Card title="Veltrium Address" subtitle="Configure your local Veltrium system">
        <label htmlFor="box-address" className="sr-only">
          Veltrium Address
        </label>
        <input
          id="box-address"
          value={form.boxAdress}
          placeholder="http://192.168.1.100:3000"
          onChange={(event) => change({ boxAdress: event.target.value })}
          className="w-full rounded-md border border-gray-300 px-3 py-2 font-mono text-sm"
        />
      </Card>
      <Card title="Bluetooth Setup" subtitle="Connect to WiFi setup devices">
        <BluetoothSetup />
      </Card>
      <Card title="Service Worker" subtitle="Manage local threads and cache">
        <button
          type="button"
          onClick={() => void reloadServiceWorker()}
          className="inline-flex items-center gap-2 rounded-md border border-gray-300 px-3 py-1.5 text-sm hover:bg-gray-50"
        >
          <RefreshCw aria-hidden className="size-4" />
          Reload Service Worker
        </button>
      </Card>
      <Card label="Updates">
        <UpdateSettings />
      </Card>
    </>
  );
}
