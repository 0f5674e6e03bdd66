import { useEffect, useState, useSyncExternalStore } from "react";
import { showToast, toast } from "../../core/ui/toast";
import { hostBleCentral, type BleCentral } from "./bleCentral";
import { BleSetup, type BleNotices, type BleSetupState } from "./bleSetup";

const toastNotices: BleNotices = {
  loading: (text) => toast.loading(text),
  dismiss: (id) => toast.dismiss(id),
  success: (text) => toast.success(text),
  error: (text, detail) => showToast({ title: text, description: detail, variant: "destructive" }),
};

/** The set-up step for as long as the page shows it; leaving stops the scan and lets the device go. */
export function useBleSetup(central?: BleCentral, notices: BleNotices = toastNotices) {
  const [machine] = useState(() => new BleSetup(central ?? hostBleCentral(), notices));
  useEffect(() => () => machine.dispose(), [machine]);
  const state: BleSetupState = useSyncExternalStore(machine.subscribe, machine.getState);
  return { state, scan: () => machine.scan(), connect: (address: string) => void machine.connect(address) };
}
