import { SharingSettingsScreen } from "../chat/share/SharingSettingsScreen";
import { PlaceholderScreen } from "../core/ui/PlaceholderScreen";

export { CreateEditor } from "./create/CreateEditor";
export { EditorView } from "./editor/EditorView";
export { EditorSetting } from "./settings/EditorSetting";
export { PageDocTemplate } from "./templates/DocTemplate";

export const PageDocTemplateSettings = () => <SharingSettingsScreen screen="PageDocTemplateSettings" table="documentTemplate" param="docTemplateId" />;
export const CreateInvocation = () => <PlaceholderScreen title="CreateInvocation" />;
export const PageDocTemplateCreate = () => <PlaceholderScreen title="PageDocTemplateCreate" />;
