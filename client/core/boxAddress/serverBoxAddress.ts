// The box address kept with the user's account. Screens that build endpoint and socket URLs from
// the account's address use this accessor; it never changes the application's current address.
import { useCallback, useEffect, useState } from "react";
import { boxAddressKey } from "./useBoxAddress";
import { readText, writeText } from "../storage/localStore";
import { useQuery } from "../transport/hooks";

export type ServerBoxAddress = { boxAddress: string; setBoxAddress: (address: string) => void };

export function useBoxAddress(): ServerBoxAddress {
  const [boxAddress, setCopy] = useState(() => readText(boxAddressKey) ?? "");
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
