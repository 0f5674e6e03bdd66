import { PlaceholderScreen } from "../core/ui/PlaceholderScreen";

export { ChatWrapper } from "./screen/ChatWrapper";
export const ChatSettingWrapper = () => <PlaceholderScreen title="ChatSettingWrapper" />;
export const Inter = () => <PlaceholderScreen title="Inter" />;
export const DcIndex = () => <PlaceholderScreen title="DcIndex" />;
