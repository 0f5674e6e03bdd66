import { PlaceholderScreen } from "../core/ui/PlaceholderScreen";

export const PageVector = () => <PlaceholderScreen title="PageVector" />;
export const PageVectorSettings = () => <PlaceholderScreen title="PageVectorSettings" />;
