import { useCallback, useEffect, useRef, useState } from "react";
import { invoke, listen, type HostEvent, type Unlisten } from "../../core/host/bridge";
import { showToast, type TitledToast } from "../../core/ui/toast";
import {
  CHECK_INTERVAL_MS,
  installFailureMessage,
  type InstallPhase,
  type UpdateProgress,
  type UpdateStatus,
} from "./updateTypes";

export type UpdateHost = {
  invoke: (command: string) => Promise<unknown>;
  listen: <T>(event: string, handler: (event: HostEvent<T>) => void) => Promise<Unlisten>;
};

export const bridgeHost: UpdateHost = { invoke: (command) => invoke(command), listen };

export type UpdateNotificationState = {
  status: UpdateStatus | null;
  progress: UpdateProgress | null;
  downloading: boolean;
  /** The running install's phase; null when none runs. */
  phase: InstallPhase | null;
  ready: boolean;
  open: boolean;
  setOpen: (open: boolean) => void;
  download: () => void;
  restart: () => void;
};

/**
 * The update prompt's state: checks at mount and every hour, follows the download, verification and
 * installation, and enters "ready" only once install_update has answered (the package is verified
 * and in place by then).
 */
export function useUpdateNotification(
  host: UpdateHost = bridgeHost,
  notify: (toast: TitledToast) => unknown = showToast,
): UpdateNotificationState {
  const [status, setStatus] = useState<UpdateStatus | null>(null);
  const [progress, setProgress] = useState<UpdateProgress | null>(null);
  const [phase, setPhase] = useState<InstallPhase | null>(null);
  const downloading = phase !== null;
  const [ready, setReady] = useState(false);
  const [open, setOpen] = useState(false);
  // Read by the hourly check and by quick second clicks, which must see the latest value.
  const downloadingRef = useRef(false);

  useEffect(() => {
    let active = true;
    const check = async () => {
      if (downloadingRef.current) return;
      let result: UpdateStatus;
      try {
        result = (await host.invoke("check_for_updates")) as UpdateStatus;
      } catch {
        return; // a failed check is silent; the next one runs in an hour
      }
      if (!active) return;
      setStatus(result);
      if (result.available) {
        notify({
          title: "Update Available",
          description: `Version ${result.version} is ready to install`,
          action: { label: "View", onClick: () => setOpen(true) },
        });
      }
    };
    const unlisteners = [
      host.listen<UpdateProgress>("update-progress", (event) => {
        if (active) setProgress(event.payload);
      }),
      host.listen<null>("update-download-finished", () => {
        if (active && downloadingRef.current) setPhase("verifying");
      }),
      host.listen<null>("update-installing", () => {
        if (active && downloadingRef.current) setPhase("installing");
      }),
    ];
    void check();
    const timer = setInterval(() => void check(), CHECK_INTERVAL_MS);
    return () => {
      active = false;
      clearInterval(timer);
      for (const unlisten of unlisteners) void unlisten.then((stop) => stop());
    };
  }, [host, notify]);

  const download = useCallback(async () => {
    if (!status?.available || downloadingRef.current) return;
    downloadingRef.current = true;
    setPhase("downloading");
    setProgress(null);
    try {
      await host.invoke("install_update");
      setReady(true);
    } catch (reason) {
      notify({ title: "Update Failed", description: installFailureMessage(reason), variant: "destructive" });
      setReady(false);
    } finally {
      downloadingRef.current = false;
      setPhase(null);
    }
  }, [host, notify, status]);

  const restart = useCallback(async () => {
    try {
      await host.invoke("restart_app");
    } catch {
      notify({ title: "Restart Failed", description: "Please restart the application manually.", variant: "destructive" });
    }
  }, [host, notify]);

  return {
    status,
    progress,
    downloading,
    phase,
    ready,
    open,
    setOpen,
    download: () => void download(),
    restart: () => void restart(),
  };
}
