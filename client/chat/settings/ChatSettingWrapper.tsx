// "/inter/chat/:chatId/settings": loads the chat's record (none for a chat not yet saved) for the form.
import { useParams } from "react-router";
import { useQuery } from "../../core/transport/hooks";
import { Spinner } from "../../core/ui/Spinner";
import { Setting } from "./Setting";

export function ChatSettingWrapper() {
  const { chatId = "" } = useParams();
  const record = useQuery("chat.getChat", chatId, { enabled: chatId !== "" });
  if (!chatId) return null;
  if (record.isPending) {
    return (
      <div className="flex h-full items-center justify-center" aria-busy="true">
        <Spinner className="size-6 text-gray-400" />
      </div>
    );
  }
  if (record.isError && record.data === undefined) {
    return (
      <div role="alert" className="flex flex-col items-start gap-2 p-6 text-sm text-red-700">
        Could not load the chat: {record.error.message}
        <button type="button" onClick={() => void record.refetch()} className="rounded border border-red-200 px-2 py-1 hover:bg-red-50">
          Retry
        </button>
      </div>
    );
  }
  return <Setting key={chatId} chatId={chatId} record={record.data ?? null} />;
}
