// "/dc/vector/:vectorId/settings": name, description, bio and icon, the synced folder, sharing, deletion.
import { ArrowLeft, Check, LoaderCircle } from "lucide-react";
import { useState } from "react";
import { Link, useParams } from "react-router";
import { ShareSection, useItemAccess } from "../../chat/share";
import { useText } from "../../core/i18n";
import type { CollectionRecord } from "../../core/transport/catalogue";
import { useQuery } from "../../core/transport/hooks";
import { ConfirmDialog } from "../../core/ui/ConfirmDialog";
import { DeleteButton } from "../../core/ui/DeleteButton";
import { NoneFallback } from "../../core/ui/NoneFallback";
import { ReadOnlyNote } from "../../core/ui/ReadOnlyNote";
import { SaveButton } from "../../core/ui/SaveButton";
import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { SettingsField, settingsInputClass } from "../../core/ui/SettingsField";
import { SettingsSection } from "../../core/ui/SettingsSection";
import { Spinner } from "../../core/ui/Spinner";
import { UnsavedChangesGuard } from "../../core/ui/UnsavedChangesGuard";
import { UnsavedStatus } from "../../core/ui/UnsavedStatus";
import { IconDrop } from "../../core/ui/IconDrop";
import { useDeleteCollection } from "./useDeleteCollection";
import { useVectorSettings } from "./useVectorSettings";

const input = settingsInputClass;
const Field = SettingsField;

function SettingsForm({ record }: { record: CollectionRecord }) {
  const t = useText();
  const form = useVectorSettings(record);
  const removal = useDeleteCollection(record);
  const [confirmDelete, setConfirmDelete] = useState(false);
  const { fields } = form;
  const access = useItemAccess({ id: record.id, table: "vector" });
  const readOnly = access.known && !access.canEdit;
  const currentIcon = typeof record.imageLink === "string" && record.imageLink ? record.imageLink : (record.image ?? "");

  return (
    <ScreenFrame
      title={t("vector.settings.title")}
      actions={
        !readOnly && (
          <>
            <UnsavedStatus dirty={form.dirty} saving={form.saving} failed={form.saveFailed} />
            <SaveButton type="button" isLoading={form.saving} onClick={() => void form.save()} text={t("vector.settings.save")} />
          </>
        )
      }
    >
      <div className="mx-auto max-w-5xl px-6 py-4" data-screen="PageVectorSettings">
        <Link to={`/dc/vector/${encodeURIComponent(record.id)}`} aria-label="Back to the knowledge base" className="inline-flex size-8 items-center justify-center rounded hover:bg-gray-100">
          <ArrowLeft className="size-4" />
        </Link>
        {readOnly && <ReadOnlyNote what="knowledge base" />}
        <fieldset disabled={readOnly} className="contents">
          <SettingsSection title={t("vector.settings.general")} subtitle={t("vector.settings.generalSubtitle")}>
            <div>
              <p className="mb-1 text-sm font-medium">{t("vector.settings.icon")}</p>
              <IconDrop label={t("vector.settings.icon")} chosen={form.icon} current={currentIcon} onChoose={form.setIcon} disabled={readOnly} />
            </div>
            <Field id="vector-name" title={t("vector.settings.name.title")} note={t("vector.settings.name.description")}>
              <input id="vector-name" className={input} value={fields.name} onChange={(e) => form.edit("name", e.target.value)} />
            </Field>
            <Field id="vector-desc" title={t("vector.settings.description.title")} note={t("vector.settings.description.description")}>
              <input id="vector-desc" className={input} value={fields.desc} onChange={(e) => form.edit("desc", e.target.value)} />
            </Field>
            <Field id="vector-bio" title={t("vector.settings.bio.title")} note={t("vector.settings.bio.description")}>
              <textarea id="vector-bio" rows={4} className={input} value={fields.bio} onChange={(e) => form.edit("bio", e.target.value)} />
            </Field>
          </SettingsSection>
          <SettingsSection title="Sync Folder" subtitle="Define a folder we will automatically chack for updates">
            <div>
              <label htmlFor="vector-folder" className="block text-sm font-medium">
                Folder to check
              </label>
              <div className="mt-1 flex gap-2">
                <input id="vector-folder" className={`${input} mt-0`} value={fields.folder} onChange={(e) => form.edit("folder", e.target.value)} placeholder="/srv/..." />
                <button
                  type="button"
                  aria-label="Check folder"
                  onClick={() => void form.check()}
                  disabled={form.checking}
                  className="flex size-9 shrink-0 items-center justify-center rounded-md border border-gray-300 hover:bg-gray-50 disabled:opacity-60"
                >
                  {form.checking ? <LoaderCircle aria-hidden className="size-3 animate-spin" /> : <Check aria-hidden className="size-4" />}
                </button>
              </div>
              <p data-testid="folder-message" className="mt-1 text-xs text-gray-500">
                {form.folderMessage || "Insert a valid folder"}
              </p>
            </div>
            <div>
              <button
                type="button"
                onClick={() => void form.sync()}
                disabled={form.syncing}
                className="inline-flex items-center gap-2 rounded-md bg-gray-900 px-3 py-1.5 text-sm font-medium text-white hover:bg-gray-700 disabled:opacity-60"
              >
                {form.syncing && <LoaderCircle aria-hidden className="size-4 animate-spin" />}
                Sync folder
              </button>
            </div>
          </SettingsSection>
        </fieldset>
        <div className="py-8">
          <ShareSection id={record.id} table="vector" />
        </div>
        {(!access.known || access.isOwner) && (
          <DeleteButton
            title={t("vector.settings.delete")}
            subtitle={t("vector.settings.delete")}
            buttonText={t("vector.settings.deleteButton")}
            isLoading={removal.deleting}
            onClick={() => setConfirmDelete(true)}
          />
        )}
      </div>
      <ConfirmDialog
        open={confirmDelete}
        title={`Delete "${record.name}"?`}
        description={`The knowledge base and all its files are removed for everyone it is shared with.${form.dirty ? " Your unsaved changes are lost too." : ""}`}
        confirmText={t("vector.settings.deleteButton")}
        destructive
        onCancel={() => setConfirmDelete(false)}
        onConfirm={() => {
          setConfirmDelete(false);
          void removal.run();
        }}
      />
      <UnsavedChangesGuard when={form.dirty && !removal.deleting} />
    </ScreenFrame>
  );
}

export function PageVectorSettings() {
  const { vectorId = "" } = useParams();
  const vector = useQuery("vector.get", vectorId);
  if (vector.isPending) {
    return (
      <div className="flex h-full items-center justify-center" aria-busy="true">
        <Spinner className="size-6 text-gray-400" />
      </div>
    );
  }
  if (!vector.data?.id) return <NoneFallback type="Vector" />;
  return <SettingsForm key={vector.data.id} record={vector.data} />;
}
