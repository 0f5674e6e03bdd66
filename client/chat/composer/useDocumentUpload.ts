// The chat's uploads bound to the appliance: plain file uploads and the knowledge-base step of
// documents (a temporary collection of their own, then the chat form of "/api/upload").
import { useCallback } from "react";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import { toast } from "../../core/ui/toast";
import { uploadChatDocument, uploadFile as uploadPlainFile, type StoredFile } from "../../knowledge/upload/applianceUploads";
import { failed, type UploadOutcome } from "../../knowledge/upload/uploadOutcome";
import type { ComposerEnvironment } from "./composerEnvironment";
import type { PendingAttachment } from "./pendingAttachments";

export const missingCredentials = "Missing authentication credentials";

function withoutTrailingSlash(address: string): string {
  return address.replace(/\/+$/, "");
}

export interface DocumentProcessingStarted {
  readonly url: string;
  readonly clientId: string;
  readonly collectionId: string;
}

export function useDocumentUpload(
  { boxAddress, token, request }: Pick<ComposerEnvironment, "boxAddress" | "token" | "request">,
  onProcessingStarted: (started: DocumentProcessingStarted) => void,
) {
  const { mutateAsync: addCollection } = useMutation("vector.add");
  const utils = useTRPCUtils();

  const credentials = useCallback(() => {
    if (!boxAddress || !token) return undefined;
    return { baseUrl: withoutTrailingSlash(boxAddress), jwtToken: token };
  }, [boxAddress, token]);

  const uploadFile = useCallback(
    async (file: File): Promise<UploadOutcome<StoredFile>> => {
      const target = credentials();
      if (!target) return failed(missingCredentials);
      return uploadPlainFile(request, { ...target, file });
    },
    [credentials, request],
  );

  const processDocumentForRAG = useCallback(
    async (file: File, attachment: PendingAttachment & { clientId: string }) => {
      const target = credentials();
      if (!target) {
        toast.error(missingCredentials);
        return;
      }
      try {
        const collection = await addCollection({
          name: `Document: ${file.name}`,
          desc: "Uploaded document from chat",
          strategy: "CHUNK",
          embedding: "V3S",
          resume: "MEDIUM",
          sst: false,
          intent: false,
          isTemporary: true,
        });
        const outcome = await uploadChatDocument(request, {
          ...target,
          collectionId: collection.id,
          clientId: attachment.clientId,
          file,
        });
        if (outcome.status !== "uploaded") throw new Error(outcome.status === "failed" ? outcome.error : "cancelled");
        onProcessingStarted({ url: attachment.url, clientId: attachment.clientId, collectionId: collection.id });
        void utils.invalidate("vector.getAllWithTemporary");
      } catch (error) {
        console.error("Document processing failed:", error);
        toast.error("Failed to process document");
      }
    },
    [addCollection, credentials, onProcessingStarted, request, utils],
  );

  return { uploadFile, processDocumentForRAG };
}
