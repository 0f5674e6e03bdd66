import { SharingSettingsScreen } from "../chat/share/SharingSettingsScreen";

export { CreateEditor } from "./create/CreateEditor";
export { EditorView } from "./editor/EditorView";
export { EditorSetting } from "./settings/EditorSetting";
export { PageDocTemplate } from "./templates/DocTemplate";
export { CreateInvocation } from "./invocations/CreateInvocation";
export { PageDocTemplateCreate } from "./invocations/GenerationScreen";

export const PageDocTemplateSettings = () => <SharingSettingsScreen screen="PageDocTemplateSettings" table="documentTemplate" param="docTemplateId" />;
