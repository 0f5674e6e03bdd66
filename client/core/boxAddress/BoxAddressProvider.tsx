import { createContext, useCallback, useContext, useMemo, type ReactNode } from "react";
import { boxAddressKey, useRootState } from "../app/RootProvider";
import { writeText } from "../storage/localStore";

export type BoxAddressState = { boxAddress: string; setBoxAddress: (address: string) => void };

const BoxAddressContext = createContext<BoxAddressState | null>(null);

/** Offers the application's current box address; setting it also stores it. */
export function BoxAddressProvider({ children }: { children: ReactNode }) {
  const { boxAddress, setBoxAddressState } = useRootState();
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
