// "/dc/documentemplate/:docTemplateId/settings": name, description, bio and icon, sharing, deletion.
import { ArrowLeft } from "lucide-react";
import { useState } from "react";
import { Link, useParams } from "react-router";
import { ShareSection, useItemAccess } from "../../../chat/share";
import { useText } from "../../../core/i18n";
import type { DocTemplateRecord } from "../../../core/transport/catalogue";
import { useQuery } from "../../../core/transport/hooks";
import { ConfirmDialog } from "../../../core/ui/ConfirmDialog";
import { DeleteButton } from "../../../core/ui/DeleteButton";
import { LoadingPage, NoneFallback } from "../../../core/ui/NoneFallback";
import { ReadOnlyNote } from "../../../core/ui/ReadOnlyNote";
import { SaveButton } from "../../../core/ui/SaveButton";
import { ScreenFrame } from "../../../core/ui/ScreenFrame";
import { SettingsField, settingsInputClass } from "../../../core/ui/SettingsField";
import { SettingsSection } from "../../../core/ui/SettingsSection";
import { UnsavedChangesGuard } from "../../../core/ui/UnsavedChangesGuard";
import { UnsavedStatus } from "../../../core/ui/UnsavedStatus";
import { IconDrop } from "../../../core/ui/IconDrop";
import { useTemplateSettings } from "./useTemplateSettings";

function SettingsForm({ record }: { record: DocTemplateRecord }) {
  const t = useText();
  const form = useTemplateSettings(record);
  const [confirmDelete, setConfirmDelete] = useState(false);
  const { fields } = form;
  const access = useItemAccess({ id: record.id, table: "documentTemplate" });
  const readOnly = access.known && !access.canEdit;
  const currentIcon = typeof record.imageLink === "string" && record.imageLink ? record.imageLink : (record.image ?? "");

  return (
    <ScreenFrame
      title={t("docTemplate.settings.title")}
      actions={
        !readOnly && (
          <>
            <UnsavedStatus dirty={form.dirty} saving={form.saving} failed={form.saveFailed} />
            <SaveButton type="button" isLoading={form.saving} disabled={form.deleting} onClick={() => void form.save()} text={t("docTemplate.settings.save")} />
          </>
        )
      }
    >
      <div className="mx-auto max-w-5xl px-6 py-4" data-screen="PageDocTemplateSettings">
        <Link to={`/dc/documentemplate/${encodeURIComponent(record.id)}`} aria-label="Back to the template" className="inline-flex size-8 items-center justify-center rounded hover:bg-gray-100">
          <ArrowLeft className="size-4" />
        </Link>
        {readOnly && <ReadOnlyNote what="template" />}
        <fieldset disabled={readOnly} className="contents">
          <SettingsSection title={t("docTemplate.settings.general")} subtitle={t("docTemplate.settings.generalSubtitle")}>
            <div>
              <p className="mb-1 text-sm font-medium">{t("docTemplate.settings.icon")}</p>
              <IconDrop label={t("docTemplate.settings.icon")} chosen={form.icon} current={currentIcon} onChoose={form.setIcon} disabled={readOnly} />
            </div>
            <SettingsField id="template-name" title={t("docTemplate.settings.name.title")} note={t("docTemplate.settings.name.description")}>
              <input id="template-name" className={settingsInputClass} value={fields.name} onChange={(e) => form.edit("name", e.target.value)} />
            </SettingsField>
            <SettingsField id="template-desc" title={t("docTemplate.settings.description.title")} note={t("docTemplate.settings.description.description")}>
              <input id="template-desc" className={settingsInputClass} value={fields.desc} onChange={(e) => form.edit("desc", e.target.value)} />
            </SettingsField>
            <SettingsField id="template-bio" title={t("docTemplate.settings.bio.title")} note={t("docTemplate.settings.bio.description")}>
              <textarea id="template-bio" rows={4} className={settingsInputClass} value={fields.bio} onChange={(e) => form.edit("bio", e.target.value)} />
            </SettingsField>
          </SettingsSection>
        </fieldset>
        <div className="py-8">
          <ShareSection id={record.id} table="documentTemplate" title={t("docTemplate.settings.share")} subtitle={t("docTemplate.settings.shareSubtitle")} />
        </div>
        {(!access.known || access.isOwner) && (
          <DeleteButton
            title={t("docTemplate.settings.delete")}
            subtitle={t("docTemplate.settings.delete")}
            buttonText={t("docTemplate.settings.deleteButton")}
            isLoading={form.deleting}
            onClick={() => setConfirmDelete(true)}
          />
        )}
      </div>
      <ConfirmDialog
        open={confirmDelete}
        title={`Delete "${record.name}"?`}
        description={`${t("docTemplate.settings.deleteSubtitle")}${form.dirty ? " Your unsaved changes are lost too." : ""}`}
        confirmText={t("docTemplate.settings.deleteButton")}
        destructive
        onCancel={() => setConfirmDelete(false)}
        onConfirm={() => {
          setConfirmDelete(false);
          void form.destroy();
        }}
      />
      <UnsavedChangesGuard when={form.dirty && !form.deleting} />
    </ScreenFrame>
  );
}

export function PageDocTemplateSettings() {
  const { docTemplateId = "" } = useParams();
  const record = useQuery("docTemplate.get", docTemplateId);
  if (record.isPending) return <LoadingPage />;
  if (!record.data?.id) return <NoneFallback type="Template" />;
  return <SettingsForm key={record.data.id} record={record.data} />;
}
