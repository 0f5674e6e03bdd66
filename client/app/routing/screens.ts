// Screens load on first use, one code chunk per area.
import { lazy, type ComponentType } from "react";

function fromArea<M>(load: () => Promise<M>) {
  return (name: keyof M) => lazy(async () => ({ default: (await load())[name] as ComponentType }));
}

const chat = fromArea(() => import("../../chat/screens"));
const documents = fromArea(() => import("../../documents/screens"));
const knowledge = fromArea(() => import("../../knowledge/screens"));
const plugins = fromArea(() => import("../../plugins/screens"));
const settings = fromArea(() => import("../../settings/screens"));

export const ChatWrapper = chat("ChatWrapper");
export const ChatSettingWrapper = chat("ChatSettingWrapper");
export const Inter = chat("Inter");
export const DcIndex = chat("DcIndex");
export const PageDocTemplate = documents("PageDocTemplate");
export const PageDocTemplateSettings = documents("PageDocTemplateSettings");
export const CreateInvocation = documents("CreateInvocation");
export const PageDocTemplateCreate = documents("PageDocTemplateCreate");
export const CreateEditor = documents("CreateEditor");
export const EditorView = documents("EditorView");
export const EditorSetting = documents("EditorSetting");
export const PageVector = knowledge("PageVector");
export const PageVectorSettings = knowledge("PageVectorSettings");
export const PagePlugIn = plugins("PagePlugIn");
export const UserSettings = settings("UserSettings");
/** The update prompt of the main layout; it loads after the first screen. */
export const UpdateNotification = settings("UpdateNotification");
