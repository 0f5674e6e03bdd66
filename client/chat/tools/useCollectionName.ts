import { useQuery } from "../../core/transport/hooks";

/** The name of a collection, once known. */
export function useCollectionName(collectionId: string): string | undefined {
  const query = useQuery("vector.get", collectionId, { enabled: collectionId !== "" });
  return query.data?.name ?? undefined;
}
