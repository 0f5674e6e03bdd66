// The template settings form: its fields, when it differs from what is saved, what a save sends.
import type { DocTemplateRecord, TemplateSettings } from "../../../core/transport/catalogue";

export interface TemplateFields {
  name: string;
  desc: string;
  bio: string;
}

export const TEMPLATE_ICON_FOLDER = "docImage/";

export function templateFieldsOf(record: DocTemplateRecord): TemplateFields {
  return { name: record.name ?? "", desc: record.desc ?? "", bio: record.bio ?? "" };
}

export function templateChanged(fields: TemplateFields, saved: TemplateFields): boolean {
  return fields.name !== saved.name || fields.desc !== saved.desc || fields.bio !== saved.bio;
}

/**
 * What `docTemplate.update` receives: the form, the sharing flag as stored, a new icon's key or else
 * the current image. The retrieval numbers are not edited here and are left out, so the appliance
 * keeps what it holds.
 */
export function templateUpdateInput(record: DocTemplateRecord, fields: TemplateFields, iconKey: string | undefined): TemplateSettings {
  return { id: record.id, name: fields.name, desc: fields.desc, bio: fields.bio, shared: record.shared ?? false, image: iconKey ?? record.image ?? null };
}
