// The box address kept with the user's account. Screens that build endpoint and socket URLs from
// the account's address use this accessor; it never changes the application's current address.
import { useCallback, useEffect, useState } from "react";
import { boxAddressKey, initialBoxAddress } from "./useBoxAddress";
import { readText, writeText } from "../storage/localStore";
import { useQuery } from "../transport/hooks";

export type ServerBoxAddress = { boxAddress: string; setBoxAddress: (address: string) => void };

export function useBoxAddress(): ServerBoxAddress {
  // Like the application's address, the built-in default until one is stored: a fresh install on
  // the default appliance has neither a stored address nor one kept with the account.
  const [boxAddress, setCopy] = useState(initialBoxAddress);
  const remote = useQuery("auth.user.getBoxAdress");
  const fromServer = remote.isSuccess && typeof remote.data === "string" ? remote.data : "";

  // Each new answer of the server that differs from the copy is adopted once.
  const [adopted, setAdopted] = useState("");
  if (fromServer && fromServer !== adopted) {
    setAdopted(fromServer);
    if (fromServer !== boxAddress) setCopy(fromServer);
  }
  useEffect(() => {
    if (adopted && readText(boxAddressKey) !== adopted) writeText(boxAddressKey, adopted);
  }, [adopted]);

  const setBoxAddress = useCallback((address: string) => {
    writeText(boxAddressKey, address);
    setCopy(address);
  }, []);
  return { boxAddress, setBoxAddress };
}
