export { ShareSection, type ShareSectionProps } from "./ShareSection";
export { useItemAccess } from "./useItemAccess";
export type { ItemAccess } from "./permissions";
