import type { ComponentType } from "react";
import type { SkeletonName } from "../../../app/routing/chooseSkeleton";
import { CreateVectorSkeleton, DynamicContextSkeleton, PageSkeleton, PluginPageSkeleton, UserSettingsSkeleton, VectorPageSkeleton } from "./areas";
import { ChatSettingsSkeleton, ChatSkeleton, ExistingChatSkeleton, InterPageSkeleton } from "./chat";
import {
  DCSettingsSkeleton,
  DocumentTemplateCreateSkeleton,
  DocumentTemplatePageSkeleton,
  EditorPageSkeleton,
  EditorSettingsSkeleton,
} from "./documents";

export const skeletons: Record<SkeletonName, ComponentType> = {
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
};
