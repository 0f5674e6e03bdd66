import { PlaceholderScreen } from "../core/ui/PlaceholderScreen";

export const PageDocTemplate = () => <PlaceholderScreen title="PageDocTemplate" />;
export const PageDocTemplateSettings = () => <PlaceholderScreen title="PageDocTemplateSettings" />;
export const CreateInvocation = () => <PlaceholderScreen title="CreateInvocation" />;
export const PageDocTemplateCreate = () => <PlaceholderScreen title="PageDocTemplateCreate" />;
export const CreateEditor = () => <PlaceholderScreen title="CreateEditor" />;
export const EditorView = () => <PlaceholderScreen title="EditorView" />;
export const EditorSetting = () => <PlaceholderScreen title="EditorSetting" />;
