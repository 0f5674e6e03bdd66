import type { ComponentType } from "react";
import { CreateVectorSkeleton, DynamicContextSkeleton, PageSkeleton, PluginPageSkeleton, UserSettingsSkeleton, VectorPageSkeleton } from "./areas";
import { ChatSettingsSkeleton, ChatSkeleton, ExistingChatSkeleton, InterPageSkeleton } from "./chat";
import {
  DCSettingsSkeleton,
  DocumentTemplateCreateSkeleton,
  DocumentTemplatePageSkeleton,
  EditorPageSkeleton,
  EditorSettingsSkeleton,
} from "./documents";

export const skeletons = {
  PageSkeleton,
  ChatSkeleton,
  ExistingChatSkeleton,
  ChatSettingsSkeleton,
  EditorPageSkeleton,
  EditorSettingsSkeleton,
  DynamicContextSkeleton,
  DocumentTemplatePageSkeleton,
  DocumentTemplateCreateSkeleton,
  DCSettingsSkeleton,
  PluginPageSkeleton,
  CreateVectorSkeleton,
  VectorPageSkeleton,
  InterPageSkeleton,
  UserSettingsSkeleton,
} satisfies Record<string, ComponentType>;

/** The placeholder shown while a screen's code is loading. */
export type SkeletonName = keyof typeof skeletons;
