export { CreateEditor } from "./create/CreateEditor";
export { EditorView } from "./editor/EditorView";
export { EditorSetting } from "./settings/EditorSetting";
export { PageDocTemplate } from "./templates/DocTemplate";
export { PageDocTemplateSettings } from "./templates/settings/PageDocTemplateSettings";
export { CreateInvocation } from "./invocations/CreateInvocation";
export { PageDocTemplateCreate } from "./invocations/GenerationScreen";
