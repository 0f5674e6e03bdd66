import type { ReactNode } from "react";

/** A grey pulsing shape. */
export function Bone({ className = "" }: { className?: string }) {
  return <div className={`animate-pulse rounded-md bg-gray-200 ${className}`} />;
}

export const repeat = (count: number, render: (i: number) => ReactNode) => Array.from({ length: count }, (_, i) => render(i));

/** The shared frame: a white 60 px top bar with the sidebar toggle, and the body below it. */
export function SkeletonFrame({ children }: { children: ReactNode }) {
  return (
    <div role="status" aria-busy="true" aria-label="Caricamento" className="flex h-screen flex-col">
      <div className="flex h-[60px] shrink-0 items-center gap-3 border-b border-gray-100 bg-white px-4">
        <Bone className="size-7" />
        <Bone className="h-5 w-40" />
      </div>
      <div className="h-[calc(100vh-60px)] overflow-hidden p-6">{children}</div>
    </div>
  );
}

/** Labels on the left, fields on the right. */
export function SettingsSection({ fields = 2, labelWidth = "w-1/4", fieldWidth = "w-2/3" }: { fields?: number; labelWidth?: string; fieldWidth?: string }) {
  return (
    <div className="flex gap-6 border-b border-gray-100 py-5">
      <div className={`${labelWidth} space-y-2`}>
        <Bone className="h-4 w-3/4" />
        <Bone className="h-3 w-1/2" />
      </div>
      <div className={`${fieldWidth} space-y-3`}>{repeat(fields, (i) => <Bone key={i} className="h-9 w-full" />)}</div>
    </div>
  );
}

export function InputBar() {
  return (
    <div className="mx-auto flex w-full max-w-3xl items-center justify-between rounded-2xl border border-gray-200 p-3">
      <div className="flex gap-2">{repeat(3, (i) => <Bone key={i} className="size-8" />)}</div>
      <div className="flex gap-2">{repeat(2, (i) => <Bone key={i} className="size-8 rounded-full" />)}</div>
    </div>
  );
}

export const DeleteButton = () => <Bone className="mt-6 h-10 w-32 bg-red-100" />;
