import { createContext, useContext, useMemo, useState, type ReactNode } from "react";

export type ChatVectorsState = { chatVectors: readonly string[]; setChatVectors: (ids: readonly string[]) => void };

const ChatVectorsContext = createContext<ChatVectorsState | null>(null);

const sameIds = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((id, i) => id === b[i]);

/**
 * The open chat's context collections, shared by the context bar and the
 * composer. Starts from the chat record and follows it when the record's list
 * changes on the server.
 */
export function ChatVectorsProvider({ initial, children }: { initial: readonly string[]; children: ReactNode }) {
  const [chatVectors, setChatVectors] = useState<readonly string[]>(initial);
  const [seen, setSeen] = useState(initial);
  if (!sameIds(seen, initial)) {
    setSeen(initial);
    setChatVectors(initial);
  }
  const value = useMemo(() => ({ chatVectors, setChatVectors }), [chatVectors]);
  return <ChatVectorsContext.Provider value={value}>{children}</ChatVectorsContext.Provider>;
}

export function useChatVectors(): ChatVectorsState {
  const state = useContext(ChatVectorsContext);
  if (!state) throw new Error("useChatVectors must be used within ChatVectorsProvider");
  return state;
}
