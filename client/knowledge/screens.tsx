import { SharingSettingsScreen } from "../chat/share/SharingSettingsScreen";
import { PlaceholderScreen } from "../core/ui/PlaceholderScreen";

export const PageVector = () => <PlaceholderScreen title="PageVector" />;
export const PageVectorSettings = () => <SharingSettingsScreen screen="PageVectorSettings" table="vector" param="vectorId" />;
