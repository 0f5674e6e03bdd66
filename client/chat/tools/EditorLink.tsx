import { useEffect, useState, type MouseEvent } from "react";
import { useHref, useNavigate } from "react-router";
import { useMutation, useTRPCUtils } from "../../core/transport/hooks";
import type { ArtifactResult } from "./artifactProgress";

const APPEAR_AFTER_MS = 200;
const NAVIGATE_AFTER_MS = 100;

/** "Open in the editor" for a finished document; records that the user opened it. */
export function EditorLink({ editorId, chatId, result }: { editorId: string; chatId: string; result: ArtifactResult }) {
  const path = `/inter/editor/${editorId}`;
  const href = useHref(path);
  const navigate = useNavigate();
  const utils = useTRPCUtils();
  const markViewed = useMutation("artifactState.markViewed");
  const [shown, setShown] = useState(false);

  useEffect(() => {
    const timer = setTimeout(() => setShown(true), APPEAR_AFTER_MS);
    return () => clearTimeout(timer);
  }, []);

  if (!shown) return null;

  const open = (event: MouseEvent<HTMLAnchorElement>) => {
    void utils.invalidate("editor.get", editorId);
    const { invocationId, clientId } = result;
    if (chatId !== "" && (invocationId !== undefined || clientId !== undefined)) {
      markViewed.mutate({ chatId, invocationId, clientId: clientId ?? invocationId });
    }
    if (event.button === 0 && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      setTimeout(() => navigate(path), NAVIGATE_AFTER_MS);
    }
  };

  return (
    <a href={href} onClick={open} className="block w-full rounded-md bg-gray-900 px-3 py-2 text-center text-sm font-medium text-white hover:bg-gray-800">
      Apri documento nell&apos;editor
    </a>
  );
}
