import { useCallback, useEffect, useRef, useState } from "react";
import { showToast, type TitledToast } from "../../core/ui/toast";
import { UP_TO_DATE_TEXT, checkFailureText } from "./updateCheck";
import { rejectionText } from "../failureText";
import type { UpdateStatus } from "./updateTypes";
import { bridgeHost, type UpdateHost } from "./useUpdateNotification";

export type CheckResult = "up-to-date" | "error" | null;

export type UpdateCheckState = {
  /** The running version, or null until the host has answered. */
  version: string | null;
  checking: boolean;
  result: CheckResult;
  /** The rejection's text after a failed check. */
  error: string;
  check: () => void;
};

/** The running version and a check the user starts by hand; a second start while one runs does nothing. */
export function useUpdateCheck(host: UpdateHost = bridgeHost, notify: (toast: TitledToast) => unknown = showToast): UpdateCheckState {
  const [version, setVersion] = useState<string | null>(null);
  const [checking, setChecking] = useState(false);
  const [result, setResult] = useState<CheckResult>(null);
  const [error, setError] = useState("");
  const checkingRef = useRef(false);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    host.invoke("app.version").then(
      (answer) => mounted.current && setVersion(String(answer)),
      () => undefined,
    );
    return () => {
      mounted.current = false;
    };
  }, [host]);

  const check = useCallback(async () => {
    if (checkingRef.current) return;
    checkingRef.current = true;
    setChecking(true);
    setResult(null);
    setError("");
    try {
      const status = (await host.invoke("check_for_updates")) as UpdateStatus;
      if (!mounted.current) return;
      if (status.available) {
        notify({ title: "Update Available", description: `Version ${status.version} is ready to install` });
      } else {
        setResult("up-to-date");
        notify({ title: "No Updates Available", description: UP_TO_DATE_TEXT });
      }
    } catch (reason) {
      if (!mounted.current) return;
      setError(rejectionText(reason));
      setResult("error");
      notify({ title: "Update Check Failed", description: checkFailureText(reason, "toast"), variant: "destructive" });
    } finally {
      checkingRef.current = false;
      if (mounted.current) setChecking(false);
    }
  }, [host, notify]);

  return { version, checking, result, error, check: () => void check() };
}
