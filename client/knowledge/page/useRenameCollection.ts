import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import type { CollectionRecord } from "../../core/transport/catalogue";
import { toast } from "../../core/ui/toast";

interface Snapshot {
  record: CollectionRecord | null | undefined;
  list: CollectionRecord[] | undefined;
}

/** Renames a collection: both cached copies change at once and come back if the server refuses. */
export function useRenameCollection(vector: CollectionRecord) {
  const utils = useTRPCUtils();
  const mutation = useMutation<"vector.update", Snapshot>("vector.update", {
    onMutate: async (input) => {
      await Promise.all([utils.cancel("vector.get", vector.id), utils.cancel("vector.getAll")]);
      const snapshot = { record: utils.getData("vector.get", vector.id), list: utils.getData("vector.getAll") };
      const name = String(input.name);
      utils.setData("vector.get", vector.id, (record) => (record ? { ...record, name } : record));
      utils.setData("vector.getAll", undefined, (list) => list?.map((item) => (item.id === vector.id ? { ...item, name } : item)));
      return snapshot;
    },
    onError: (_error, _input, snapshot) => {
      utils.setData("vector.get", vector.id, snapshot?.record);
      utils.setData("vector.getAll", undefined, snapshot?.list);
      toast.error("Failed to update folder name");
    },
    onSuccess: () => toast.success("Folder name updated successfully"),
    onSettled: () => {
      void utils.invalidate("vector.get", vector.id);
      void utils.invalidate("vector.getAll");
    },
  });
  const rename = (name: string) =>
    mutation.mutate({
      id: vector.id,
      name,
      ...(vector.desc != null ? { desc: vector.desc } : {}),
      bio: vector.bio,
      image: vector.image,
      topK: vector.topK ?? 6,
      folder: vector.folder ?? "",
    });
  return { rename, saving: mutation.isPending };
}
