// "/userpage": the signed-in user's profile and the application's settings, in six sections.
import { Bell, Monitor, Palette, Plug, Settings2, UserRound, type LucideIcon } from "lucide-react";
import { useCallback, useEffect, useRef, useState, useSyncExternalStore, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { useBoxAddress } from "../../core/boxAddress/useBoxAddress";
import { useText } from "../../core/i18n";
import { useContextSession } from "../../core/session/useContextSession";
import type { UserRecord } from "../../core/transport/catalogue";
import { useMutation, useQuery, useTRPCUtils } from "../../core/transport/hooks";
import { useTransport } from "../../core/transport/transportContext";
import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { Spinner } from "../../core/ui/Spinner";
import { showToast, toast } from "../../core/ui/toast";
import { useUpload } from "../../knowledge/upload/useUpload";
import type { SignedUploadAddress } from "../../knowledge/upload/signedUrlUpload";
import { rejectionText } from "../failureText";
import { ConfirmDialog } from "../../core/ui/ConfirmDialog";
import { deleteAccountOnce } from "./accountDeletion";
import { saveProfile } from "./profileSave";
import { SaveStateButton } from "./SaveStateButton";
import { SaveStatus } from "./saveStatus";
import { AdvancedSection } from "./sections/AdvancedSection";
import { AppearanceSection } from "./sections/AppearanceSection";
import { IntegrationsSection } from "./sections/IntegrationsSection";
import { NotificationsSection } from "./sections/NotificationsSection";
import { ProfileSection } from "./sections/ProfileSection";
import { SystemSection } from "./sections/SystemSection";
import { useLeaveGuard } from "../../core/hooks/useLeaveGuard";
import { useUserForm } from "./useUserForm";
import { nameError } from "./userForm";

type Section = "profile" | "appearance" | "notifications" | "system" | "integrations" | "advanced";

const sections: { id: Section; label: string; icon: LucideIcon }[] = [
  { id: "profile", label: "Profile", icon: UserRound },
  { id: "appearance", label: "Appearance", icon: Palette },
  { id: "notifications", label: "Notifications", icon: Bell },
  { id: "system", label: "System", icon: Monitor },
  { id: "integrations", label: "Integrations", icon: Plug },
  { id: "advanced", label: "Advanced", icon: Settings2 },
];

const FORM_ID = "user-settings-form";

export function UserSettings() {
  return (
    <div data-screen="UserSettings" className="h-full">
      <UserSettingsPage />
    </div>
  );
}

function UserSettingsPage() {
  const t = useText();
  const user = useQuery("auth.user.getUser");
  const [status] = useState(() => new SaveStatus());
  useEffect(() => () => status.dispose(), [status]);
  const saveState = useSyncExternalStore(status.subscribe, status.getState);
  return (
    <ScreenFrame
      title={
        <span className="flex items-center gap-2">
          <UserRound aria-hidden className="size-4" />
          {t("menu.user.title")}
        </span>
      }
      actions={user.data ? <SaveStateButton state={saveState} form={FORM_ID} /> : null}
    >
      {user.isPending ? (
        <div className="flex h-full items-center justify-center">
          <Spinner />
        </div>
      ) : user.data ? (
        <SettingsForm user={user.data} status={status} />
      ) : (
        <div role="alert" className="flex flex-col items-center gap-3 p-10 text-sm text-gray-600">
          Could not load your account.
          <button type="button" onClick={() => void user.refetch()} className="rounded-md border border-gray-300 px-3 py-1.5 hover:bg-gray-50">
            Try again
          </button>
        </div>
      )}
    </ScreenFrame>
  );
}

function SettingsForm({ user, status }: { user: UserRecord; status: SaveStatus }) {
  const navigate = useNavigate();
  const utils = useTRPCUtils();
  const transport = useTransport();
  const { logOut } = useContextSession();
  const { boxAddress, setBoxAddress } = useBoxAddress();
  const { form, change, dirty, nameChanged, picture, setPicture, markSaved } = useUserForm(user, boxAddress);
  const [section, setSection] = useState<Section>("profile");
  const [pictureError, setPictureError] = useState<string | null>(null);
  const guard = useLeaveGuard(dirty);

  const signedUrl = useMutation("storage.generateV4UploadSignedUrl");
  const generate = signedUrl.mutateAsync;
  const { upload, isUploading } = useUpload(
    useCallback(async (input): Promise<SignedUploadAddress | null> => {
      const address = await generate(input);
      if (typeof address?.url !== "string") return null;
      return { url: address.url, method: typeof address.method === "string" ? address.method : undefined };
    }, [generate]),
  );
  const updateUser = useMutation("auth.user.updateUser");
  const deleteUser = useMutation("auth.user.deleteUser");
  const deleting = useRef(false);

  const invalidName = nameError(form.name);
  // A stored name that breaks the rules is flagged once it is edited or a save is tried, not before.
  const [saveTried, setSaveTried] = useState(false);
  const shownNameError = nameChanged || saveTried ? invalidName : null;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (invalidName) {
      setSaveTried(true);
      setSection("profile");
      return;
    }
    const sent = form;
    const file = picture.file;
    const saved = await status.run(
      () =>
        saveProfile(
          { upload, updateUser: updateUser.mutateAsync, setBoxAddress, setPictureError },
          { form: sent, userId: user.id, currentImage: user.image, file },
        ),
      (reason) => toast.error(rejectionText(reason)),
    );
    if (!saved) return;
    markSaved(sent, file);
    void utils.invalidate("auth.user.getUser");
    void utils.invalidate("auth.user.getLanguage");
  };

  const signOut = async () => {
    await logOut();
    guard.allow(() => void navigate("/"));
  };

  const deleteAccount = async () => {
    if (deleting.current) return;
    deleting.current = true;
    try {
      await deleteAccountOnce(() => transport.getClient().call("query", "auth.user.getUser", undefined), () => deleteUser.mutateAsync(user.id));
    } catch (reason) {
      deleting.current = false;
      showToast({ title: "Failed to delete account", description: rejectionText(reason), variant: "destructive" });
      return;
    }
    // Held from here on: the account is gone and the page is about to be left.
    await signOut();
  };

  return (
    <div className="flex min-h-full">
      <nav aria-label="Settings sections" className="w-64 shrink-0 border-r border-gray-100 p-4">
        <ul className="space-y-1">
          {sections.map(({ id, label, icon: Icon }) => (
            <li key={id}>
              <button
                type="button"
                aria-current={section === id ? "page" : undefined}
                onClick={() => setSection(id)}
                className={`flex w-full items-center gap-2 rounded-md px-3 py-2 text-left text-sm ${section === id ? "bg-gray-900 text-white" : "hover:bg-gray-100"}`}
              >
                <Icon aria-hidden className="size-4" />
                {label}
              </button>
            </li>
          ))}
        </ul>
      </nav>
      <form id={FORM_ID} noValidate onSubmit={(event) => void submit(event)} className="w-full max-w-[56rem] flex-1 p-6">
        {section === "profile" && (
          <ProfileSection
            form={form}
            change={change}
            nameError={shownNameError}
            picture={picture}
            setPicture={setPicture}
            pictureError={pictureError}
            setPictureError={setPictureError}
            uploading={isUploading}
          />
        )}
        {section === "appearance" && <AppearanceSection form={form} change={change} />}
        {section === "notifications" && <NotificationsSection form={form} change={change} />}
        {section === "system" && <SystemSection form={form} change={change} />}
        {section === "integrations" && <IntegrationsSection />}
        {section === "advanced" && (
          <AdvancedSection form={form} change={change} logOut={() => void signOut()} deleteAccount={deleteAccount} deleting={deleteUser.isPending} />
        )}
      </form>
      <ConfirmDialog
        open={guard.asking}
        title="Leave without saving?"
        description="You have changes on this page that are not saved yet. If you leave now, they are lost."
        confirmText="Leave"
        cancelText="Stay"
        destructive
        onConfirm={guard.leave}
        onCancel={guard.stay}
      />
    </div>
  );
}
