import { useLeaveGuard, type LeaveGuard } from "../hooks/useLeaveGuard";
import { ConfirmDialog } from "./ConfirmDialog";

/** The question a leave guard asks before a link leaves a form with unsaved changes. */
export function LeaveQuestion({ guard }: { guard: LeaveGuard }) {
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

/** Asks before a link leaves a form with unsaved changes. */
export function UnsavedChangesGuard({ when }: { when: boolean }) {
  return <LeaveQuestion guard={useLeaveGuard(when)} />;
}
