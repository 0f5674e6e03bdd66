// The settings page's form: its fields, starting values, the name rules and the picture rules.
import type { UserRecord } from "../../core/transport/catalogue";

export type Theme = "light" | "dark" | "system";
export type FontSize = "small" | "medium" | "large";

export type UserForm = {
  name: string;
  shared: boolean;
  experimental: boolean;
  /** Spelled so: the account service's field name. */
  boxAdress: string;
  emailNotifications: boolean;
  pushNotifications: boolean;
  soundEnabled: boolean;
  theme: Theme;
  fontSize: FontSize;
  enableShortcuts: boolean;
};

const themes: readonly Theme[] = ["light", "dark", "system"];
const fontSizes: readonly FontSize[] = ["small", "medium", "large"];

function saved<T>(value: unknown, allowed: readonly T[], fallback: T): T {
  return allowed.includes(value as T) ? (value as T) : fallback;
}
const savedSwitch = (value: unknown) => (typeof value === "boolean" ? value : true);

/** Starting values: the user's record and the box address; preferences as last saved, else their defaults. */
export function initialForm(user: UserRecord | null | undefined, boxAddress: string): UserForm {
  return {
    name: typeof user?.name === "string" ? user.name : "",
    shared: Boolean(user?.shared),
    experimental: Boolean(user?.experimental),
    boxAdress: boxAddress || "",
    emailNotifications: savedSwitch(user?.emailNotifications),
    pushNotifications: savedSwitch(user?.pushNotifications),
    soundEnabled: savedSwitch(user?.soundEnabled),
    theme: saved(user?.theme, themes, "light"),
    fontSize: saved(user?.fontSize, fontSizes, "medium"),
    enableShortcuts: savedSwitch(user?.enableShortcuts),
  };
}

export function sameForm(a: UserForm, b: UserForm): boolean {
  return (Object.keys(a) as (keyof UserForm)[]).every((field) => a[field] === b[field]);
}

/** The message of the first name rule that fails, or null. */
export function nameError(name: string): string | null {
  if (name.length === 0) return "Name is required";
  if (name.length < 2) return "Name must be at least 2 characters";
  if (name.length > 50) return "Name must be less than 50 characters";
  return null;
}

export const MAX_PICTURE_BYTES = 5_242_880;
export const PICTURE_TYPES = { "image/jpeg": [".jpg", ".jpeg"], "image/png": [".png"] };

/** What a refused picture says, from the drop zone's first error code. */
export function pictureRejection(code: string | undefined): string {
  if (code === "file-too-large") return "File size must be less than 5MB";
  if (code === "file-invalid-type") return "Only JPG, JPEG, and PNG files are allowed";
  return "Invalid file";
}
