import { useCallback, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { useLostAnswer } from "../../core/transport/lostAnswer";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import { listPlaceholder } from "../../core/transport/listPlaceholder";
import { toast } from "../../core/ui/toast";
import { newFolder, newTemplate, tempId, type ContextKind } from "./contextItems";

export type ContextCreation = {
  create: (kind: ContextKind) => void;
  creating: ReadonlySet<ContextKind>;
};

/**
 * One-click creation: a "temp-" placeholder stands in the cached list (once loaded) until the server
 * answers, then the created item replaces it and its screen opens. A kind already being created ignores
 * further presses, so quick double clicks make one item, and a lost answer is found in the list
 * read again rather than made a second time.
 */
export function useCreateContext(): ContextCreation {
  const utils = useTRPCUtils();
  const { createOnce } = useLostAnswer();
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
    const placeholder = listPlaceholder(utils, "vector.getAll", { id: tempId(), ...fields });
    await placeholder.show();
    try {
      const created = await createOnce({ list: "vector.getAll", matches: (folder) => folder.name === fields.name }, () =>
        addFolder.mutateAsync(fields),
      );
      toast.dismiss(loading);
      if (!created?.id) {
        placeholder.drop();
        toast.error("Something went wrong");
        return;
      }
      placeholder.created(created);
      toast.success("Folder created successfully!");
      void navigate(`/dc/vector/${created.id}`);
    } catch (error) {
      console.error("Create folder error:", error);
      toast.dismiss(loading);
      placeholder.drop();
      toast.error("Failed to create folder");
    }
  }, [utils, createOnce, addFolder, navigate]);

  const createTemplate = useCallback(async () => {
    const placeholder = listPlaceholder(utils, "docTemplate.getAll", { id: tempId(), ...newTemplate });
    await placeholder.show();
    try {
      const created = await createOnce({ list: "docTemplate.getAll", matches: (template) => template.name === newTemplate.name }, () =>
        addTemplate.mutateAsync({ ...newTemplate }),
      );
      if (!created?.id) {
        placeholder.drop();
        toast.error("Qualcosa non va ");
        return;
      }
      placeholder.created(created);
      void navigate(`/dc/documentemplate/${created.id}`);
    } catch (error) {
      console.error("Create document template error:", error);
      placeholder.drop();
      toast.error("Failed to create document template");
    }
  }, [utils, createOnce, addTemplate, navigate]);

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
