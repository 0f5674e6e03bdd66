import { WifiOff } from "lucide-react";
import { useBoxAddress } from "../boxAddress/useBoxAddress";
import { useApplianceOffline } from "./useApplianceOffline";

/** A small notice over the content while the appliance cannot be reached; nothing on screen is blocked. */
export function ApplianceOfflineNotice() {
  const { boxAddress } = useBoxAddress();
  const offline = useApplianceOffline(boxAddress);
  return (
    <div role="status" aria-live="polite" className="pointer-events-none fixed inset-x-0 top-3 z-30 flex justify-center">
      {offline && (
        <p data-testid="appliance-offline" className="flex items-center gap-2 rounded-full bg-gray-900/90 px-4 py-1.5 text-xs text-white shadow-lg">
          <WifiOff className="size-3.5 text-red-300" aria-hidden />
          Appliance non raggiungibile: nuovo tentativo di connessione in corso...
        </p>
      )}
    </div>
  );
}
