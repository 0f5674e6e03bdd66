import { createContext, useContext } from "react";
import { defaultBoxAddress } from "../config";
import { readText } from "../storage/localStore";

/** Local-storage key of the box address. */
export const boxAddressKey = "boxAddress";

/** The stored box address when there is one, otherwise the built-in default. */
export function initialBoxAddress(): string {
  return readText(boxAddressKey) || defaultBoxAddress;
}

export type BoxAddressState = { boxAddress: string; setBoxAddress: (address: string) => void };

/** Filled by the application's `BoxAddressProvider`. */
export const BoxAddressContext = createContext<BoxAddressState | null>(null);

/** The application's current box address, and the setter that also stores it. */
export function useBoxAddress(): BoxAddressState {
  const state = useContext(BoxAddressContext);
  if (!state) throw new Error("useBoxAddress must be used within a BoxAddressProvider");
  return state;
}
