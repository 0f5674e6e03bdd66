import { useMemo } from "react";
import { useContextSession } from "../../core/session/useContextSession";
import type { SharedItem } from "../../core/transport/catalogue";
import { useQuery } from "../../core/transport/hooks";
import { accessOf, type ItemAccess } from "./permissions";

/** The signed-in user's rights on a shared item, from the same grant list the sharing block shows. */
export function useItemAccess({ id, table }: SharedItem): ItemAccess {
  const { session } = useContextSession();
  const grants = useQuery("user.getListOfUsersPermisson", { id, table }, { enabled: id !== "" });
  const userId = session?.user.id;
  return useMemo(() => accessOf(grants.data, typeof userId === "string" ? userId : undefined), [grants.data, userId]);
}
