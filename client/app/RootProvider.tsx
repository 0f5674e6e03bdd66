import { createContext, useContext, useState, type ReactNode } from "react";
import { initialBoxAddress } from "../core/boxAddress/useBoxAddress";

type RootState = { boxAddress: string; setBoxAddressState: (address: string) => void };

const RootContext = createContext<RootState | null>(null);

/** Holds the application's current box address; `BoxAddressProvider` offers it to screens. */
export function RootProvider({ children }: { children: ReactNode }) {
  const [boxAddress, setBoxAddressState] = useState(initialBoxAddress);
  return <RootContext.Provider value={{ boxAddress, setBoxAddressState }}>{children}</RootContext.Provider>;
}

export function useRootState(): RootState {
  const state = useContext(RootContext);
  if (!state) throw new Error("useRootState must be used within a RootProvider");
  return state;
}
