import { SharingSettingsScreen } from "../chat/share/SharingSettingsScreen";
import { PlaceholderScreen } from "../core/ui/PlaceholderScreen";

export const PageDocTemplate = () => <PlaceholderScreen title="PageDocTemplate" />;
export const PageDocTemplateSettings = () => <SharingSettingsScreen screen="PageDocTemplateSettings" table="documentTemplate" param="docTemplateId" />;
export const CreateInvocation = () => <PlaceholderScreen title="CreateInvocation" />;
export const PageDocTemplateCreate = () => <PlaceholderScreen title="PageDocTemplateCreate" />;
export const CreateEditor = () => <PlaceholderScreen title="CreateEditor" />;
export const EditorView = () => <PlaceholderScreen title="EditorView" />;
export const EditorSetting = () => <PlaceholderScreen title="EditorSetting" />;
