import { PlaceholderScreen } from "../core/ui/PlaceholderScreen";

export { PageVector } from "./page/PageVector";
export const PageVectorSettings = () => <PlaceholderScreen title="PageVectorSettings" />;
