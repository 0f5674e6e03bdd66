import { Bone, repeat, SettingsSection, SkeletonFrame } from "./parts";

const cardRow = (key: number) => (
  <div key={key} className="grid grid-cols-4 gap-4">
    {repeat(4, (i) => <Bone key={i} className="h-32" />)}
  </div>
);

export function PageSkeleton() {
  return (
    <SkeletonFrame>
      <Bone className="mb-6 h-8 w-1/3" />
      <div className="grid grid-cols-3 gap-4">{repeat(3, (i) => <Bone key={i} className="h-40" />)}</div>
    </SkeletonFrame>
  );
}

export function DynamicContextSkeleton() {
  return (
    <div role="status" aria-busy="true" aria-label="Caricamento" className="h-screen space-y-6 overflow-hidden px-6 pt-[60px]">
      <div className="relative flex h-[30vh] items-center justify-center gap-3 rounded-2xl bg-gray-100 opacity-60">
        <Bone className="h-10 w-1/2 bg-white" />
        <Bone className="h-9 w-20 bg-gray-200" />
      </div>
      {repeat(2, cardRow)}
    </div>
  );
}

export function PluginPageSkeleton() {
  return (
    <SkeletonFrame>
      <Bone className="h-24 w-full" />
      <Bone className="my-4 h-10 w-full" />
      <div className="h-[40%] animate-pulse rounded-md bg-gray-800" />
    </SkeletonFrame>
  );
}

export function CreateVectorSkeleton() {
  return (
    <div role="status" aria-busy="true" aria-label="Caricamento" className="flex h-screen items-center justify-center">
      <div className="w-full max-w-md space-y-4 rounded-2xl border border-gray-100 p-6">
        <div className="flex items-center gap-3">
          <Bone className="size-10" />
          <Bone className="h-6 w-40" />
        </div>
        <Bone className="h-4 w-full" />
        <Bone className="h-4 w-2/3" />
        <Bone className="h-10 w-full" />
        <div className="flex justify-end gap-2">
          <Bone className="h-9 w-24" />
          <Bone className="h-9 w-24" />
        </div>
      </div>
    </div>
  );
}

export function VectorPageSkeleton() {
  return (
    <SkeletonFrame>
      <div className="grid grid-cols-3 gap-4">{repeat(3, (i) => <Bone key={i} className="h-20" />)}</div>
      <Bone className="my-4 h-4 w-48" />
      <div className="mb-4 flex gap-2">
        <Bone className="h-10 flex-1" />
        <Bone className="h-10 w-28" />
      </div>
      <div className="grid grid-cols-4 gap-4">{repeat(8, (i) => <Bone key={i} className="h-28" />)}</div>
    </SkeletonFrame>
  );
}

export function UserSettingsSkeleton() {
  return <SkeletonFrame>{repeat(5, (i) => <SettingsSection key={i} labelWidth="w-[30%]" fieldWidth="w-[60%]" />)}</SkeletonFrame>;
}
