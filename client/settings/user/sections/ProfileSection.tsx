import { ImageUp, LoaderCircle, UserRound } from "lucide-react";
import { useDropzone } from "react-dropzone";
import { Card, SectionHeading, SwitchRow } from "../parts";
import { MAX_PICTURE_BYTES, PICTURE_TYPES, pictureRejection, type UserForm } from "../userForm";

export type Picture = { url: string | null; file: File | null };

type Props = {
  form: UserForm;
  change: (patch: Partial<UserForm>) => void;
  nameError: string | null;
  picture: Picture;
  setPicture: (picture: Picture) => void;
  pictureError: string | null;
  setPictureError: (text: string | null) => void;
  uploading: boolean;
};

export function ProfileSection({ form, change, nameError, picture, setPicture, pictureError, setPictureError, uploading }: Props) {
  const dropzone = useDropzone({
    accept: PICTURE_TYPES,
    maxSize: MAX_PICTURE_BYTES,
    multiple: false,
    maxFiles: 1,
    onDropAccepted: ([file]) => {
      setPictureError(null);
      setPicture({ url: URL.createObjectURL(file), file });
    },
    onDropRejected: ([rejection]) => setPictureError(pictureRejection(rejection?.errors[0]?.code)),
  });

  return (
    <>
      <SectionHeading title="Profile Settings" subtitle="Manage your personal information" />
      <Card title="Profile Picture">
        <div className="flex items-center gap-6">
          <div className="relative size-24 shrink-0 overflow-hidden rounded-full bg-gray-100">
            {picture.url ? (
              <img src={picture.url} alt="Profile picture" className="size-full object-cover" />
            ) : (
              <UserRound aria-hidden className="m-6 size-12 text-gray-400" />
            )}
            {uploading && (
              <div className="absolute inset-0 flex items-center justify-center bg-black/40">
                <LoaderCircle aria-label="Uploading" className="size-6 animate-spin text-white" />
              </div>
            )}
          </div>
          <div className="flex-1">
            <div
              {...dropzone.getRootProps({
                className: `flex cursor-pointer flex-col items-center gap-1 rounded-lg border-2 border-dashed p-4 text-center text-sm ${dropzone.isDragActive ? "border-blue-500 bg-blue-50" : "border-gray-300 hover:border-gray-400"}`,
              })}
            >
              <input {...dropzone.getInputProps({ "aria-label": "Profile picture file" })} />
              <ImageUp aria-hidden className="size-5 text-gray-500" />
              <span>Drop your photo here or click to browse</span>
              <span className="text-xs text-gray-500">JPG, JPEG or PNG. Max 5MB</span>
            </div>
            {picture.url && (
              <button type="button" onClick={() => setPicture({ url: null, file: null })} className="mt-2 text-sm text-red-600 hover:underline">
                Remove image
              </button>
            )}
            {pictureError && (
              <p role="alert" className="mt-2 text-sm text-red-600">
                {pictureError}
              </p>
            )}
          </div>
        </div>
      </Card>
      <Card title="Personal Information">
        <label htmlFor="user-name" className="text-sm font-medium">
          Name
        </label>
        <input
          id="user-name"
          value={form.name}
          placeholder="Enter your name"
          aria-invalid={nameError !== null}
          aria-describedby={nameError ? "user-name-error" : undefined}
          onChange={(event) => change({ name: event.target.value })}
          className="mt-1 w-full rounded-md border border-gray-300 px-3 py-2 text-sm aria-[invalid=true]:border-red-500"
        />
        {nameError && (
          <p id="user-name-error" className="mt-1 text-sm text-red-600">
            {nameError}
          </p>
        )}
      </Card>
      <Card title="Sharing Preferences">
        <SwitchRow label="Share Content" hint="Allow others to view your shared content" checked={form.shared} onChange={(shared) => change({ shared })} />
        <SwitchRow
          label="Experimental Features"
          hint="Enable beta features and experimental options"
          checked={form.experimental}
          onChange={(experimental) => change({ experimental })}
        />
      </Card>
    </>
  );
}
