import { PlaceholderScreen } from "../core/ui/PlaceholderScreen";

export const PagePlugIn = () => <PlaceholderScreen title="PagePlugIn" />;
