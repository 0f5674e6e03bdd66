import { PlaceholderScreen } from "../core/ui/PlaceholderScreen";

export { ChatWrapper } from "./screen/ChatWrapper";
export { DcIndex } from "./dc/DcIndex";
export { Inter } from "./inter/Inter";
export const ChatSettingWrapper = () => <PlaceholderScreen title="ChatSettingWrapper" />;
