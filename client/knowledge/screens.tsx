import { SharingSettingsScreen } from "../chat/share/SharingSettingsScreen";

export { PageVector } from "./page/PageVector";
export const PageVectorSettings = () => <SharingSettingsScreen screen="PageVectorSettings" table="vector" param="vectorId" />;
