import { PlaceholderScreen } from "../core/ui/PlaceholderScreen";

export { CreateEditor } from "./create/CreateEditor";
export { EditorView } from "./editor/EditorView";
export { EditorSetting } from "./settings/EditorSetting";

export const PageDocTemplate = () => <PlaceholderScreen title="PageDocTemplate" />;
export const PageDocTemplateSettings = () => <PlaceholderScreen title="PageDocTemplateSettings" />;
export const CreateInvocation = () => <PlaceholderScreen title="CreateInvocation" />;
export const PageDocTemplateCreate = () => <PlaceholderScreen title="PageDocTemplateCreate" />;
