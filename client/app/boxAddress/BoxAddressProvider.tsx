import { useCallback, useEffect, useMemo, type ReactNode } from "react";
import { BoxAddressContext } from "../../core/boxAddress/useBoxAddress";
import { useRootState } from "../RootProvider";
import { boxAddressKey } from "../../core/boxAddress/useBoxAddress";
import { useContextSession } from "../../core/session/useContextSession";
import { readText, writeText } from "../../core/storage/localStore";
import { userBoxAddress } from "./userBoxAddress";

/**
 * Offers the application's current box address; setting it also stores it. Whenever the session
 * changes, the stored address is taken again, or, when none is stored, the one of the user's account.
 */
export function BoxAddressProvider({ children }: { children: ReactNode }) {
  const { boxAddress, setBoxAddressState } = useRootState();
  const { session } = useContextSession();

  useEffect(() => {
    const adopted = readText(boxAddressKey) || userBoxAddress(session?.user);
    if (adopted) setBoxAddressState(adopted);
  }, [session, setBoxAddressState]);

  const setBoxAddress = useCallback(
    (address: string) => {
      writeText(boxAddressKey, address);
      setBoxAddressState(address);
    },
    [setBoxAddressState],
  );
  const value = useMemo(() => ({ boxAddress, setBoxAddress }), [boxAddress, setBoxAddress]);
  return <BoxAddressContext.Provider value={value}>{children}</BoxAddressContext.Provider>;
}
