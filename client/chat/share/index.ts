export { ShareSection, type ShareSectionProps } from "./ShareSection";
