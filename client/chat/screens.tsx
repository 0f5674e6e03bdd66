export { ChatWrapper } from "./screen/ChatWrapper";
export { DcIndex } from "./dc/DcIndex";
export { Inter } from "./inter/Inter";
export { ChatSettingWrapper } from "./settings/ChatSettingWrapper";
