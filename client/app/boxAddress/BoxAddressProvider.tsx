import { createContext, useCallback, useContext, useEffect, useMemo, type ReactNode } from "react";
import { boxAddressKey, useRootState } from "../RootProvider";
import { useContextSession } from "../session/SessionProvider";
import { readText, writeText } from "../../core/storage/localStore";
import { userBoxAddress } from "./userBoxAddress";

export type BoxAddressState = { boxAddress: string; setBoxAddress: (address: string) => void };

const BoxAddressContext = createContext<BoxAddressState | null>(null);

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

export function useBoxAddress(): BoxAddressState {
  const state = useContext(BoxAddressContext);
  if (!state) throw new Error("useBoxAddress must be used within a BoxAddressProvider");
  return state;
}
