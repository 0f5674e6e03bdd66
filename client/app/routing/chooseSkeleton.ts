import type { SkeletonName } from "../../core/routing/skeletons";

// Which placeholder the content area shows while a screen's code is loading; first rule wins.

export function chooseSkeleton(p: string): SkeletonName {
  if (p.includes("/inter/chat/")) {
    if (p.includes("/settings")) return "ChatSettingsSkeleton";
    const chatId = p.split("/")[3] ?? "";
    return chatId === "" || chatId === "new" ? "ChatSkeleton" : "ExistingChatSkeleton";
  }
  if (p.includes("/inter/editor")) return p.includes("/settings") ? "EditorSettingsSkeleton" : "EditorPageSkeleton";
  if (p === "/dc" || p === "/dc/") return "DynamicContextSkeleton";
  if (p.includes("/dc/documentemplate")) {
    if (p.includes("/settings")) return "DCSettingsSkeleton";
    return p.includes("/create") ? "DocumentTemplateCreateSkeleton" : "DocumentTemplatePageSkeleton";
  }
  if (p.includes("/dc/plugin")) return p.includes("/settings") ? "DCSettingsSkeleton" : "PluginPageSkeleton";
  if (p.includes("/dc/vector")) {
    if (p === "/dc/vector" || p === "/dc/vector/") return "CreateVectorSkeleton";
    return p.includes("/settings") ? "DCSettingsSkeleton" : "VectorPageSkeleton";
  }
  if (p === "/inter" || p === "/inter/") return "InterPageSkeleton";
  if (p === "/userpage" || p === "/userpage/") return "UserSettingsSkeleton";
  return "PageSkeleton";
}
