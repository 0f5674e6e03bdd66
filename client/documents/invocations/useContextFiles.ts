// Sending context files into a template's collections and removing them.
import { useCallback, useState } from "react";
import type { InvocationRecord } from "../../core/transport/catalogue";
import { authenticatedRequest } from "../../core/transport/authenticatedRequest";
import { isUnanswered } from "../../core/transport/errors";
import { useTRPCUtils } from "../../core/transport/hooks";
import { doneIfSeen } from "../../core/transport/lostAnswer";
import { useTransport } from "../../core/transport/transportContext";
import { toast } from "../../core/ui/toast";
import { uploadWithSignedUrl, type GenerateSignedUrl } from "../../knowledge/upload/signedUrlUpload";
import { useBoxAddress, useDeepLink } from "../appLayer";
import { REGISTERED, registrationOf, takenIntoCollection, type LocalSlot, type Slot } from "./contextFiles";

type Context = { templateId: string; generationId: string; documentName: string; record: InvocationRecord | null | undefined };

export function useContextFiles({ templateId, generationId, documentName, record }: Context) {
  const transport = useTransport();
  const utils = useTRPCUtils();
  const { boxAddress } = useBoxAddress();
  const { token } = useDeepLink();
  const [local, setLocal] = useState<Record<string, LocalSlot>>({});
  const setSlot = useCallback(
    (slotId: string, value: LocalSlot | undefined) =>
      setLocal((current) => {
        const next = { ...current };
        if (value) next[slotId] = value;
        else delete next[slotId];
        return next;
      }),
    [],
  );
  const call = useCallback((kind: "mutation", path: string, input: unknown) => transport.getClient().call(kind, path, input), [transport]);
  // The invocation as the appliance holds it now, never from the cache: where a call whose answer was lost is looked for.
  const readInvocation = useCallback(
    () => transport.getClient().call("query", "docTemplateInvocation.getInvocation", generationId) as Promise<InvocationRecord | null>,
    [transport, generationId],
  );

  const choose = useCallback(
    async (slot: Slot, file: File) => {
      setSlot(slot.slotId, { fileName: file.name, loading: true });
      let registered: { id: string; vectorId: string; fileId: string } | null = null;
      try {
        const fileId = (await call("mutation", "chat.bsonmutation", undefined)) as string;
        let created: { id: string };
        try {
          created = (await call("mutation", "docTemplateInvocation.createFile", {
            docTemplateId: templateId, name: file.name, editorName: documentName, vectorId: slot.collectionId, fileId, status: REGISTERED, invocationId: generationId, fileRef: slot.slotId,
          })) as { id: string };
        } catch (error) {
          const found = isUnanswered(error) ? registrationOf(await readInvocation(), slot.slotId, fileId) : undefined;
          if (!found) throw error;
          created = found;
        }
        registered = { id: created.id, vectorId: slot.collectionId, fileId };
        const sign: GenerateSignedUrl = (input) => call("mutation", "storage.generateV4UploadSignedUrl", input) as ReturnType<GenerateSignedUrl>;
        const stored = await uploadWithSignedUrl(sign, file, `${slot.collectionId}-${fileId}-${file.name}`, "pdfs/");
        if (!stored) throw new Error("Errore nel caricamento del file");
        const taken = await authenticatedRequest(`${boxAddress}/pdf`, {
          method: "POST",
          headers: { "Content-Type": "application/json" },
          body: JSON.stringify({ vectorId: slot.collectionId, fileId, name: file.name }),
          jwtToken: token,
        }).then(
          (response) => response.ok,
          // No answer: the appliance may have taken the file all the same.
          async () => takenIntoCollection(registrationOf(await readInvocation(), slot.slotId, fileId)),
        );
        if (!taken) throw new Error("Errore nel trigger della generazione");
        setSlot(slot.slotId, { fileName: file.name, loading: false });
      } catch {
        // The slot shows the failure with its bin until the user removes or replaces the file.
        setSlot(slot.slotId, { fileName: file.name, loading: false, failed: true });
        toast.error("Errore nel caricamento del file. Riprova più tardi.");
        // The registration would stay "loading" on the appliance for good, spinning again after a reload.
        if (registered) await call("mutation", "docTemplateInvocation.deleteFile", registered).catch(() => undefined);
      } finally {
        void utils.invalidate("docTemplateInvocation.getInvocation", generationId);
      }
    },
    [boxAddress, call, documentName, generationId, readInvocation, setSlot, templateId, token, utils],
  );

  const remove = useCallback(
    async (slot: Slot) => {
      const file = record?.files?.find((entry) => entry.fileRef === slot.slotId);
      if (!file) return setSlot(slot.slotId, undefined);
      setSlot(slot.slotId, { fileName: null, loading: false });
      try {
        // A lost answer counts as done once the invocation no longer holds the file.
        const gone = (now: InvocationRecord | null) => !now?.files?.some((entry) => entry.id === file.id);
        await doneIfSeen(readInvocation, gone, () => call("mutation", "docTemplateInvocation.deleteFile", { id: file.id, vectorId: slot.collectionId, fileId: file.fileId }));
        await utils.invalidate("docTemplateInvocation.getInvocation", generationId);
      } catch {
        toast.error("Errore nella rimozione del file");
      }
      setSlot(slot.slotId, undefined);
    },
    [call, generationId, readInvocation, record, setSlot, utils],
  );

  return { local, choose, remove };
}
