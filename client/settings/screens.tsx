import { PlaceholderScreen } from "../core/ui/PlaceholderScreen";

export const UserSettings = () => <PlaceholderScreen title="UserSettings" />;
export { UpdateNotification } from "./update/UpdateNotification";
