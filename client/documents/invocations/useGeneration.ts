// Sending an invocation to be written and following the generation on a socket of its own until
// the document opens. The task (or where it failed) is remembered, so coming back to the screen
// offers to send again and still listens for that task.
import { useCallback, useEffect, useReducer, useRef } from "react";
import { useNavigate } from "react-router";
import { io } from "socket.io-client";
import { getSocketUrl } from "../../core/socket/socketRegistry";
import { readJson, removeKey, writeText } from "../../core/storage/localStore";
import { authenticatedRequest } from "../../core/transport/authenticatedRequest";
import { useTRPCUtils } from "../../core/transport/hooks";
import { toast } from "../../core/ui/toast";
import { useBoxAddress, useContextSession, useDeepLink } from "../appLayer";
import { generationReducer, restoredGeneration, type Failure, type GenerationState } from "./generationProgress";

const taskKey = (generationId: string) => `generation-task-${generationId}`;
type Remembered = { taskId?: string; failure?: Failure };

function remember(generationId: string, state: GenerationState): void {
  const value: Remembered | null = state.taskId ? { taskId: state.taskId } : state.failure ? { failure: state.failure } : null;
  if (value) writeText(taskKey(generationId), JSON.stringify(value));
  else removeKey(taskKey(generationId));
}

const oops = "🥲 Ops qualcosa è andato storto riprova più tardi.";

/** `invocationStored`: the appliance holds the invocation, as fetched when the screen opened. */
export function useGeneration(generationId: string, invocationStored: boolean, saveInvocation: () => Promise<void>) {
  const [state, dispatch] = useReducer(generationReducer, generationId, (id) => restoredGeneration(readJson<Remembered | null>(taskKey(id), null), invocationStored));
  const { boxAddress } = useBoxAddress();
  const { token } = useDeepLink();
  const { session } = useContextSession();
  const navigate = useNavigate();
  const utils = useTRPCUtils();
  const sending = useRef(false);

  useEffect(() => remember(generationId, state), [generationId, state]);

  const send = useCallback(async () => {
    if (sending.current) return;
    sending.current = true;
    dispatch({ type: "starting" });
    try {
      try {
        await saveInvocation();
      } catch {
        dispatch({ type: "saveFailed" });
        toast.error(`${oops} Errore nel salvataggio dei dati.`);
        return;
      }
      let answer: { taskId?: string; error?: string } = {};
      try {
        const response = await authenticatedRequest(`${boxAddress}/api/ai/document-generation`, {
          method: "POST",
          headers: { "Content-Type": "application/json" },
          body: JSON.stringify({ id: generationId, userId: session?.user.id }),
          jwtToken: token,
        });
        if (!response.ok) throw new Error("Errore nel trigger della generazione del Doc");
        answer = (await response.json()) as typeof answer;
      } catch {
        answer = { error: "failed" };
      }
      if (answer.error || !answer.taskId) {
        dispatch({ type: "triggerFailed" });
        toast.error(`${oops} Errore nella generazione del documento.`);
        return;
      }
      dispatch({ type: "started", taskId: answer.taskId });
      toast.message("Document generation started! You will be redirected when complete.");
    } finally {
      sending.current = false;
    }
  }, [boxAddress, generationId, saveInvocation, session?.user.id, token]);

  // Its own connection while a task is followed (not the shared one): long-polling first.
  const { taskId } = state;
  useEffect(() => {
    if (!taskId || !boxAddress) return;
    const socket = io(getSocketUrl(boxAddress), {
      transports: ["polling", "websocket"],
      upgrade: true,
      timeout: 10000,
      reconnection: true,
      reconnectionAttempts: 5,
      reconnectionDelay: 1000,
      forceNew: true,
    });
    socket.on("connect", () => dispatch({ type: "connected" }));
    socket.on("connect_error", () => dispatch({ type: "connectionError" }));
    socket.on("task_update", (payload: unknown) => dispatch({ type: "message", payload }));
    return () => {
      socket.disconnect();
    };
  }, [boxAddress, taskId]);

  const { editorId, failure } = state;
  useEffect(() => {
    if (!editorId) return;
    void utils.invalidate("editor.getLast");
    toast.success("Document generation completed successfully!");
    void navigate(`/inter/editor/${editorId}`);
  }, [editorId, navigate, utils]);
  const shownFailure = useRef(failure);
  useEffect(() => {
    if (failure && failure !== shownFailure.current) toast.error(failure.error);
    shownFailure.current = failure;
  }, [failure]);

  return { state, send };
}
