import { useEffect } from "react";
import { useActiveGeneration } from "../../core/generation/useActiveGeneration";
import { useChatContextList } from "../composer/chatContextList";
import { MessageComposer } from "../composer/MessageComposer";
import type { ChatRecord, StoredMessage } from "../engine/types";
import { describeFailure } from "../failedTurn/failedTurn";
import { FailedTurnRow } from "../failedTurn/FailedTurnRow";
import { useFailedTurnRetry } from "../failedTurn/useFailedTurnRetry";
import { PureMessages } from "../view/PureMessages";
import { ChatHeader } from "./ChatHeader";
import { ContestoSubheader } from "./ContestoSubheader";
import { useChatEngine } from "./useChatEngine";

const HEADER_HEIGHT = 60;
const CONTEXT_BAR_HEIGHT = 48;
const NO_IDS: readonly string[] = [];

export interface ChatComponentProps {
  chatId: string;
  record: ChatRecord | null;
  loaded: readonly StoredMessage[];
}

/** One conversation bound to its engine: header, context bar, messages and composer. */
export function ChatComponent({ chatId, record, loaded }: ChatComponentProps) {
  const { engine, state, boxAddress } = useChatEngine(chatId, loaded);
  const { activeChatId } = useActiveGeneration();
  const recordIds = record === null ? null : (record.vectorId ?? NO_IDS);
  const [chatVectors] = useChatContextList(chatId, recordIds);
  const { retry, retrying } = useFailedTurnRetry(engine);
  const { failedTurn } = state;

  // Another chat took over the generation while this one still runs: this one stops.
  useEffect(() => {
    if (engine.busy && activeChatId !== null && activeChatId !== chatId) engine.stop();
  }, [activeChatId, chatId, engine]);

  return (
    <div className="relative flex h-full min-w-0 flex-col bg-white" data-status={state.status}>
      <ChatHeader chatId={chatId} name={record?.name ?? undefined} isNew={record === null} />
      <ContestoSubheader chatId={chatId} recordIds={recordIds} />
      <PureMessages
        chatId={chatId}
        messages={state.messages}
        status={state.status}
        boxAddress={boxAddress}
        topInset={HEADER_HEIGHT + (chatVectors.length > 0 ? CONTEXT_BAR_HEIGHT : 0)}
        trailer={
          state.status === "error" &&
          failedTurn && <FailedTurnRow message={describeFailure(state.error, failedTurn.stage)} onRetry={() => void retry()} retrying={retrying} />
        }
      />
      <div className="mx-auto w-full px-4 pb-4 md:max-w-3xl">
        <MessageComposer chatId={chatId} engine={engine} chat={record} />
      </div>
    </div>
  );
}
