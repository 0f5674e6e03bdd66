/** Tells a viewer of a shared item why its controls are missing or disabled. */
export function ReadOnlyNote({ what }: { what: string }) {
  return (
    <p role="note" className="my-2 rounded-md bg-gray-50 px-3 py-2 text-sm text-gray-600">
      You can view this {what}; only its editors and owners can change it.
    </p>
  );
}
