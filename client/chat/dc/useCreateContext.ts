import { useCallback, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import { toast } from "../../core/ui/toast";
import { appendItem, dropItem, newFolder, newTemplate, replaceItem, tempId, type ContextKind } from "./contextItems";

export type ContextCreation = {
  create: (kind: ContextKind) => void;
  creating: ReadonlySet<ContextKind>;
};

/**
 * One-click creation: a "temp-" placeholder stands in the cached list until the server answers,
 * then the created item replaces it and its screen opens. A kind already being created ignores
 * further presses, so quick double clicks make one item.
 */
export function useCreateContext(): ContextCreation {
  const utils = useTRPCUtils();
  const navigate = useNavigate();
  const addFolder = useMutation("vector.add", { retry: false });
  const addTemplate = useMutation("docTemplate.add", { retry: false });
  const busy = useRef(new Set<ContextKind>());
  const [creating, setCreating] = useState<ReadonlySet<ContextKind>>(new Set());

  const settle = useCallback((kind: ContextKind) => {
    busy.current.delete(kind);
    setCreating(new Set(busy.current));
  }, []);

  const createFolder = useCallback(async () => {
    const loading = toast.loading("Creating new folder...");
    const fields = newFolder(new Date());
    const id = tempId();
    await utils.cancel("vector.getAll");
    utils.setData("vector.getAll", undefined, (list) => appendItem(list, { id, ...fields }));
    try {
      const created = await addFolder.mutateAsync(fields);
      toast.dismiss(loading);
      if (!created?.id) {
        utils.setData("vector.getAll", undefined, (list) => dropItem(list, id));
        toast.error("Something went wrong");
        return;
      }
      utils.setData("vector.getAll", undefined, (list) => replaceItem(list, id, created));
      toast.success("Folder created successfully!");
      void navigate(`/dc/vector/${created.id}`);
    } catch (error) {
      console.error("Create folder error:", error);
      toast.dismiss(loading);
      utils.setData("vector.getAll", undefined, (list) => dropItem(list, id));
      toast.error("Failed to create folder");
    }
  }, [utils, addFolder, navigate]);

  const createTemplate = useCallback(async () => {
    const id = tempId();
    await utils.cancel("docTemplate.getAll");
    utils.setData("docTemplate.getAll", undefined, (list) => appendItem(list, { id, ...newTemplate, createdAt: new Date() }));
    try {
      const created = await addTemplate.mutateAsync({ ...newTemplate });
      if (!created?.id) {
        utils.setData("docTemplate.getAll", undefined, (list) => dropItem(list, id));
        toast.error("Qualcosa non va ");
        return;
      }
      utils.setData("docTemplate.getAll", undefined, (list) => replaceItem(list, id, created));
      void navigate(`/dc/documentemplate/${created.id}`);
    } catch (error) {
      console.error("Create document template error:", error);
      utils.setData("docTemplate.getAll", undefined, (list) => dropItem(list, id));
      toast.error("Failed to create document template");
    }
  }, [utils, addTemplate, navigate]);

  const create = useCallback(
    (kind: ContextKind) => {
      if (busy.current.has(kind)) return;
      busy.current.add(kind);
      setCreating(new Set(busy.current));
      void (kind === "folder" ? createFolder() : createTemplate()).finally(() => settle(kind));
    },
    [createFolder, createTemplate, settle],
  );

  return { create, creating };
}
