import { LoaderCircle, LogOut, Trash2 } from "lucide-react";
import { useState } from "react";
import { useText } from "../../../core/i18n";
import { ConfirmDialog } from "../../../core/ui/ConfirmDialog";
import { Card, SectionHeading, SwitchRow } from "../parts";
import type { UserForm } from "../userForm";

const shortcuts = [
  ["New Chat", "⌘ N"],
  ["Search", "⌘ K"],
  ["Settings", "⌘ ,"],
];

type Props = {
  form: UserForm;
  change: (patch: Partial<UserForm>) => void;
  logOut: () => void;
  deleteAccount: () => Promise<void>;
  deleting: boolean;
};

export function AdvancedSection({ form, change, logOut, deleteAccount, deleting }: Props) {
  const t = useText();
  const [confirming, setConfirming] = useState(false);
  const confirm = async () => {
    await deleteAccount();
    setConfirming(false);
  };
  return (
    <>
      <SectionHeading title="Advanced Settings" subtitle="Power user features and account management" />
      <Card title="Keyboard Shortcuts">
        <SwitchRow
          label="Enable Shortcuts"
          hint="Use keyboard shortcuts for quick actions"
          checked={form.enableShortcuts}
          onChange={(enableShortcuts) => change({ enableShortcuts })}
        />
        {form.enableShortcuts && (
          <dl className="mt-2 space-y-1 text-sm">
            {shortcuts.map(([action, keys]) => (
              <div key={action} className="flex justify-between rounded-md bg-gray-50 px-3 py-2">
                <dt>{action}</dt>
                <dd>
                  <kbd className="rounded border border-gray-300 bg-white px-1.5 font-mono text-xs">{keys}</kbd>
                </dd>
              </div>
            ))}
          </dl>
        )}
      </Card>
      <Card title="Privacy & Legal">
        <p className="text-sm text-gray-600">
          By using Veltrium, you agree to our{" "}
          <a href={t("legal.privacyLink")} target="_blank" rel="noreferrer" className="underline">
            Privacy Policy
          </a>{" "}
          and{" "}
          <a href={t("legal.termsLink")} target="_blank" rel="noreferrer" className="underline">
            Terms of Service
          </a>
        </p>
      </Card>
      <Card title="Account">
        <button type="button" onClick={logOut} className="mb-4 inline-flex items-center gap-2 rounded-md border border-gray-300 px-3 py-1.5 text-sm hover:bg-gray-50">
          <LogOut aria-hidden className="size-4" />
          Log Out
        </button>
        <p className="mb-3 text-sm text-gray-600">Deleting your account will permanently remove all your data. This action cannot be undone.</p>
        <button
          type="button"
          onClick={() => setConfirming(true)}
          disabled={deleting}
          aria-busy={deleting}
          className="inline-flex items-center gap-2 rounded-md bg-red-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-red-700 disabled:opacity-60"
        >
          {deleting ? <LoaderCircle aria-label="Deleting" className="size-4 animate-spin" /> : <Trash2 aria-hidden className="size-4" />}
          {!deleting && "Delete Account"}
        </button>
      </Card>
      <ConfirmDialog
        open={confirming}
        title="Delete your account?"
        description="All your chats, documents, knowledge bases and settings will be permanently removed. This action cannot be undone."
        confirmText="Delete Account"
        cancelText="Cancel"
        destructive
        busy={deleting}
        onConfirm={() => void confirm()}
        onCancel={() => setConfirming(false)}
      />
    </>
  );
}
