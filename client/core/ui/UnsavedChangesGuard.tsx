import { useLeaveGuard } from "../hooks/useLeaveGuard";
import { ConfirmDialog } from "./ConfirmDialog";

/** Asks before a link leaves a form with unsaved changes. */
export function UnsavedChangesGuard({ when }: { when: boolean }) {
  const guard = useLeaveGuard(when);
  return (
    <ConfirmDialog
      open={guard.asking}
      title="Unsaved changes"
      description="You have changes that are not saved. Leave this page and lose them?"
      confirmText="Leave without saving"
      cancelText="Stay"
      destructive
      onConfirm={guard.leave}
      onCancel={guard.stay}
    />
  );
}
