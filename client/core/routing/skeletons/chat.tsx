import type { ReactNode } from "react";
import { Bone, InputBar, repeat, SettingsSection, SkeletonFrame } from "./parts";

function ChatColumn({ children }: { children?: ReactNode }) {
  return (
    <div role="status" aria-busy="true" aria-label="Caricamento" className="flex h-screen flex-col p-6">
      <div className="mx-auto w-full max-w-3xl flex-1 space-y-6 overflow-hidden pt-[60px]">{children}</div>
      <InputBar />
    </div>
  );
}

export const ChatSkeleton = () => <ChatColumn />;

export function ExistingChatSkeleton() {
  return (
    <ChatColumn>
      {repeat(4, (i) =>
        i % 2 === 0 ? (
          <div key={i} className="flex justify-end">
            <Bone className="h-12 w-1/2 rounded-2xl" />
          </div>
        ) : (
          <div key={i} className="space-y-2">
            <Bone className="h-4 w-5/6" />
            <Bone className="h-4 w-4/6" />
            <Bone className="h-4 w-3/6" />
          </div>
        ),
      )}
    </ChatColumn>
  );
}

export function ChatSettingsSkeleton() {
  return (
    <SkeletonFrame>
      {repeat(4, (i) => <SettingsSection key={i} fields={1} />)}
      <div className="mt-6 grid grid-cols-4 gap-4">{repeat(4, (i) => <Bone key={i} className="h-24" />)}</div>
      <Bone className="mt-6 h-10 w-32 bg-red-100" />
    </SkeletonFrame>
  );
}

export function InterPageSkeleton() {
  return (
    <SkeletonFrame>
      <Bone className="mb-6 h-10 w-full max-w-xl" />
      <div className="space-y-3">{repeat(8, (i) => <Bone key={i} className="h-12 w-full" />)}</div>
    </SkeletonFrame>
  );
}
