import { useCallback, useState } from "react";
import { uploadWithSignedUrl, type GenerateSignedUrl, type StoredKey } from "./signedUrlUpload";

export interface SignedUpload {
  /** Stores the file under path + name; undefined on failure. */
  upload: (file: Blob, name: string, path: string) => Promise<StoredKey | undefined>;
  /** True while at least one upload of this hook runs. */
  isUploading: boolean;
}

export function useUpload(generateSignedUrl: GenerateSignedUrl): SignedUpload {
  const [running, setRunning] = useState(0);
  const upload = useCallback(
    async (file: Blob, name: string, path: string) => {
      setRunning((count) => count + 1);
      try {
        return await uploadWithSignedUrl(generateSignedUrl, file, name, path);
      } finally {
        setRunning((count) => count - 1);
      }
    },
    [generateSignedUrl],
  );
  return { upload, isUploading: running > 0 };
}
