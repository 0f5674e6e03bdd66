import { Bone, DeleteButton, repeat, SettingsSection, SkeletonFrame } from "./parts";

export function EditorPageSkeleton() {
  return (
    <SkeletonFrame>
      <div className="mb-6 flex gap-4">
        <div className="flex gap-1">{repeat(6, (i) => <Bone key={i} className="size-8" />)}</div>
        <div className="flex gap-1">{repeat(5, (i) => <Bone key={i} className="size-8" />)}</div>
      </div>
      <div className="mx-auto max-w-3xl space-y-3">{repeat(12, (i) => <Bone key={i} className={`h-4 ${i % 3 === 2 ? "w-2/3" : "w-full"}`} />)}</div>
    </SkeletonFrame>
  );
}

export function EditorSettingsSkeleton() {
  return (
    <SkeletonFrame>
      <Bone className="mb-4 h-4 w-24" />
      {repeat(3, (i) => <SettingsSection key={i} fields={1} />)}
      <DeleteButton />
    </SkeletonFrame>
  );
}

export function DocumentTemplatePageSkeleton() {
  return (
    <SkeletonFrame>
      <div className="space-y-4">
        <Bone className="h-24 w-full" />
        {repeat(2, (row) => (
          <div key={row} className="grid grid-cols-2 gap-4">
            <Bone className="h-20" />
            <Bone className="h-20" />
          </div>
        ))}
        <Bone className="h-28 w-full" />
        {repeat(2, (i) => (
          <div key={i} className="flex gap-3">
            <Bone className="size-8 rounded-full" />
            <Bone className="h-24 flex-1" />
          </div>
        ))}
        <Bone className="h-10 w-40" />
      </div>
    </SkeletonFrame>
  );
}

export function DocumentTemplateCreateSkeleton() {
  return (
    <SkeletonFrame>
      <div className="grid grid-cols-2 gap-6">
        <div className="space-y-3 rounded-xl border border-gray-100 p-4">
          <Bone className="h-6 w-1/2" />
          <Bone className="h-9 w-full" />
          <Bone className="h-40 w-full" />
        </div>
        <div className="space-y-3 rounded-xl border border-gray-100 p-4">
          {repeat(5, (i) => (
            <div key={i} className="flex gap-3">
              <Bone className="size-6 rounded-full" />
              <Bone className="h-6 flex-1" />
            </div>
          ))}
        </div>
      </div>
    </SkeletonFrame>
  );
}

export function DCSettingsSkeleton() {
  return (
    <SkeletonFrame>
      <SettingsSection fields={2} />
      <Bone className="mt-6 size-32" />
      <DeleteButton />
    </SkeletonFrame>
  );
}
