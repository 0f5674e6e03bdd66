import { describe, expect, it } from "vitest";
import { chooseSkeleton } from "./chooseSkeleton";

describe("chooseSkeleton", () => {
  it.each([
    ["/", "PageSkeleton"],
    ["/abc/def", "PageSkeleton"],
    ["/inter/chat/", "ChatSkeleton"],
    ["/inter/chat/new", "ChatSkeleton"],
    ["/inter/chat/new/settings", "ChatSettingsSkeleton"],
    ["/inter/chat/abc123", "ExistingChatSkeleton"],
    ["/inter/chat/abc123/settings", "ChatSettingsSkeleton"],
    ["/inter/chat", "PageSkeleton"],
    ["/inter/editor", "EditorPageSkeleton"],
    ["/inter/editor/e1", "EditorPageSkeleton"],
    ["/inter/editor/e1/settings", "EditorSettingsSkeleton"],
    ["/dc", "DynamicContextSkeleton"],
    ["/dc/", "DynamicContextSkeleton"],
    ["/dc/documentemplate/t1", "DocumentTemplatePageSkeleton"],
    ["/dc/documentemplate/t1/settings", "DCSettingsSkeleton"],
    ["/dc/documentemplate/t1/create/g1", "DocumentTemplateCreateSkeleton"],
    ["/dc/plugins", "PluginPageSkeleton"],
    ["/dc/plugin/p1/settings", "DCSettingsSkeleton"],
    ["/dc/vector", "CreateVectorSkeleton"],
    ["/dc/vector/", "CreateVectorSkeleton"],
    ["/dc/vector/v1", "VectorPageSkeleton"],
    ["/dc/vector/v1/settings", "DCSettingsSkeleton"],
    ["/inter", "InterPageSkeleton"],
    ["/inter/", "InterPageSkeleton"],
    ["/userpage/", "UserSettingsSkeleton"],
    ["/userpage/x", "PageSkeleton"],
    // Substring rules: a chat path with "/settings" anywhere wins over the chat id rule.
    ["/x/inter/chat/abc/settings", "ChatSettingsSkeleton"],
  ])("%s → %s", (path, expected) => {
    expect(chooseSkeleton(path)).toBe(expected);
  });
});
