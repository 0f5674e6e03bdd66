import { useCallback } from "react";
import { useMutation } from "../../core/transport/hooks";
import type { SignedUploadAddress } from "./signedUrlUpload";
import { useUpload, type SignedUpload } from "./useUpload";

/** Signed-address uploads to the appliance's storage (icons and pictures). */
export function useStorageUpload(): SignedUpload {
  const { mutateAsync } = useMutation("storage.generateV4UploadSignedUrl");
  const generate = useCallback(async (input: Parameters<typeof mutateAsync>[0]) => (await mutateAsync(input)) as Partial<SignedUploadAddress> as SignedUploadAddress, [mutateAsync]);
  return useUpload(generate);
}
