// The chat settings form: name, knowledge bases, personality, deletion.
import { ArrowLeft, Database, LoaderCircle, Plus, Search, WandSparkles } from "lucide-react";
import { useCallback, useState } from "react";
import { Link, useNavigate } from "react-router";
import { useLeaveGuard } from "../../core/hooks/useLeaveGuard";
import type { ChatRecord } from "../../core/transport/catalogue";
import { useQuery } from "../../core/transport/hooks";
import { ConfirmDialog } from "../../core/ui/ConfirmDialog";
import { DeleteButton } from "../../core/ui/DeleteButton";
import { SaveButton } from "../../core/ui/SaveButton";
import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { SettingsSection } from "../../core/ui/SettingsSection";
import { matchingTiles } from "../../core/ui/tileSearch";
import { LeaveQuestion } from "../../core/ui/UnsavedChangesGuard";
import { UnsavedStatus } from "../../core/ui/UnsavedStatus";
import { NEW_CHAT_NAME } from "./chatSettingsForm";
import { useChatSettings } from "./useChatSettings";
import { useNewChatCollection } from "./useNewChatCollection";
import { VectorCard } from "./VectorCard";

const field = "w-full rounded-md border border-gray-300 px-3 py-2 text-sm outline-none focus:border-blue-500";

type Ask = "delete" | "create" | null;

const collectionHref = (id: string, chatId: string) => `/dc/vector/${encodeURIComponent(id)}?updateChatReference=${encodeURIComponent(chatId)}`;

export function Setting({ chatId, record }: { chatId: string; record: ChatRecord | null }) {
  const settings = useChatSettings(chatId, record);
  const { form } = settings;
  const vectors = useQuery("vector.getAll");
  const navigate = useNavigate();
  const guard = useLeaveGuard(settings.dirty && !settings.deleting);
  const moreHref = (id: string) => collectionHref(id, chatId);
  // Its form is saved by then (or left as it was): the new knowledge base opens without asking.
  const openCreated = useCallback((id: string) => guard.allow(() => void navigate(collectionHref(id, chatId))), [guard, navigate, chatId]);
  const newCollection = useNewChatCollection(settings.addCreatedCollection, openCreated);
  const [search, setSearch] = useState("");
  const [ask, setAsk] = useState<Ask>(null);

  if (vectors.isError && !vectors.data) {
    return (
      <p role="alert" className="p-6 text-sm text-red-700">
        Error loading vectors: {vectors.error.message}
      </p>
    );
  }
  const selection = form.vectorId ?? [];
  const back = `/inter/chat/${encodeURIComponent(chatId)}`;

  return (
    <ScreenFrame
      title="Chat settings"
      actions={
        <>
          <UnsavedStatus dirty={settings.dirty} saving={settings.saving} failed={settings.saveFailed} />
          <SaveButton type="button" isLoading={settings.saving} showSuccess={settings.justSaved} disabled={settings.justSaved} onClick={() => void settings.save()} />
        </>
      }
    >
      <div className="mx-auto max-w-5xl px-6 py-4" data-screen="ChatSettings">
        <Link to={back} aria-label="Back to the chat" className="inline-flex size-8 items-center justify-center rounded hover:bg-gray-100">
          <ArrowLeft className="size-4" />
        </Link>
        <SettingsSection title="General" subtitle="Manage your style preference">
          <label htmlFor="chat-name" className="text-sm font-medium">
            Name
          </label>
          <div className="flex gap-2">
            <input id="chat-name" className={field} value={form.name} onChange={(e) => settings.edit({ name: e.target.value })} />
            <button
              type="button"
              aria-label="Reset the name"
              onClick={() => record && settings.edit({ name: NEW_CHAT_NAME })}
              className="flex size-9 shrink-0 items-center justify-center rounded-md border border-gray-300 hover:bg-gray-50"
            >
              <WandSparkles aria-hidden className="size-4" />
            </button>
          </div>
          <p className="text-xs text-gray-500">This is your public display name. It can be your real name or a pseudonym. You can only change this once every 30 days.</p>
        </SettingsSection>
        <SettingsSection
          title={
            <span className="inline-flex items-center gap-1">
              <Database aria-hidden className="size-4" />
              Vector <span className="text-[10px] text-gray-500">db</span>
            </span>
          }
          subtitle="Select vector db and give context to chat"
        >
          <label htmlFor="vector-search" className="text-sm font-medium">
            Vector
          </label>
          <div className="flex gap-2">
            <div className="flex flex-1 items-center gap-2 rounded-md border border-gray-300 px-3 py-2">
              <Search aria-hidden className="size-4 text-gray-400" />
              <input id="vector-search" value={search} onChange={(e) => setSearch(e.target.value)} placeholder="Cerca .." className="min-w-0 flex-1 text-sm outline-none" />
            </div>
            <button
              type="button"
              disabled={newCollection.creating}
              onClick={() => (settings.dirty ? setAsk("create") : void newCollection.create())}
              className="inline-flex items-center gap-2 rounded-md bg-black px-3 py-2 text-sm font-medium text-white disabled:opacity-60"
            >
              {newCollection.creating ? <LoaderCircle aria-hidden className="size-4 animate-spin" /> : <Plus aria-hidden className="size-4" />}
              New vector db
            </button>
          </div>
          <div className="mt-2 grid grid-cols-2 gap-3 sm:grid-cols-3" aria-label="Knowledge bases">
            <VectorCard name="Standard" desc="Standard Model con la conoscenza generale dei modelli GPT" selected={selection.length === 0} onToggle={() => settings.edit({ vectorId: [] })} />
            {matchingTiles(vectors.data ?? [], search).map((vector) => (
              <VectorCard
                key={vector.id}
                name={vector.name}
                desc={vector.desc}
                image={vector.image}
                selected={selection.includes(vector.id)}
                onToggle={() => settings.toggleVector(vector.id)}
                moreHref={vector.id.startsWith("temp-") ? undefined : moreHref(vector.id)}
              />
            ))}
          </div>
          <p className="text-xs text-gray-500">Select Vector Db</p>
        </SettingsSection>
        <SettingsSection title="Personality" subtitle="Configure how the assistant should behave">
          <label htmlFor="chat-personality" className="text-sm font-medium">
            Assistant Personality
          </label>
          <textarea
            id="chat-personality"
            className={`${field} min-h-[100px]`}
            value={form.personality}
            onChange={(e) => settings.edit({ personality: e.target.value })}
            placeholder="Example: You are a helpful assistant that responds in a friendly and professional manner. You have expertise in technical topics and explain complex concepts clearly."
          />
          <p className="text-xs text-gray-500">This personality will be added to the system prompt to customize the assistant&apos;s behavior.</p>
        </SettingsSection>
        <DeleteButton title="Delete" subtitle="Delete this chat permanently" buttonText="DELETE" isLoading={settings.deleting} onClick={() => setAsk("delete")} />
      </div>
      <ConfirmDialog
        open={ask === "delete"}
        title="Delete this chat?"
        description="The chat and all its messages are deleted permanently."
        confirmText="Delete"
        destructive
        onCancel={() => setAsk(null)}
        onConfirm={() => {
          setAsk(null);
          void settings.remove();
        }}
      />
      <ConfirmDialog
        open={ask === "create"}
        title="Unsaved changes"
        description="Creating a knowledge base saves your changes here, adds the new knowledge base to this chat and opens it."
        confirmText="Save and create"
        onCancel={() => setAsk(null)}
        onConfirm={() => {
          setAsk(null);
          void newCollection.create();
        }}
      />
      <LeaveQuestion guard={guard} />
    </ScreenFrame>
  );
}
