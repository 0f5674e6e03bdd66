// One save of the profile: the new picture first (when one was chosen), then the user record,
// then the box address.
import type { UserChanges } from "../../core/transport/catalogue";
import type { UserForm } from "./userForm";

export const PICTURE_PATH = "userImage/";
export const PICTURE_FAILED = "Failed to upload image. Please try again.";

export type ProfileSaveDeps = {
  upload: (file: File, name: string, path: string) => Promise<{ key: string } | undefined>;
  updateUser: (changes: UserChanges) => Promise<unknown>;
  setBoxAddress: (address: string) => void;
  /** The picture's error text: cleared when its upload starts, set when it or the save fails. */
  setPictureError: (text: string | null) => void;
};

export type ProfileSave = {
  form: UserForm;
  userId: string;
  /** The user's current picture, sent again when no new one was chosen. */
  currentImage: string | null | undefined;
  file: File | null;
};

export async function saveProfile(deps: ProfileSaveDeps, { form, userId, currentImage, file }: ProfileSave): Promise<void> {
  const base: UserChanges = { ...form, id: userId, shared: Boolean(form.shared), experimental: Boolean(form.experimental) };
  if (file) {
    deps.setPictureError(null);
    try {
      const stored = await deps.upload(file, `${userId}-${file.name}`, PICTURE_PATH);
      if (!stored) throw new Error("Failed to upload image");
      await deps.updateUser({ ...base, imageKey: stored.key });
    } catch (reason) {
      deps.setPictureError(PICTURE_FAILED);
      throw reason;
    }
  } else {
    await deps.updateUser(currentImage ? { ...base, image: currentImage } : base);
  }
  if (form.boxAdress !== "") deps.setBoxAddress(form.boxAdress);
}
