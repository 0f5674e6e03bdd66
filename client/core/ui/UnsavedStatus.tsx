/** Beside a form's save button: whether there are changes to save, and whether the last save failed. */
export function UnsavedStatus({ dirty, saving, failed }: { dirty: boolean; saving: boolean; failed: boolean }) {
  if (!dirty || saving) return null;
  return (
    <span role="status" className={`text-xs ${failed ? "text-red-600" : "text-gray-500"}`}>
      {failed ? "Not saved: your changes are kept, try again" : "Unsaved changes"}
    </span>
  );
}
