import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PICTURE_FAILED, saveProfile, type ProfileSaveDeps } from "./profileSave";
import { ERROR_MS, SUCCESS_MS, SaveStatus, type SaveState } from "./saveStatus";
import { initialForm, nameError, pictureRejection } from "./userForm";

const form = { ...initialForm({ id: "u1", name: "Ada", shared: true }, ""), boxAdress: "http://192.168.1.20" };

function deps(overrides: Partial<ProfileSaveDeps> = {}) {
  const record = { updates: [] as unknown[], addresses: [] as string[], pictureErrors: [] as (string | null)[] };
  const d: ProfileSaveDeps = {
    upload: async (_file, name, path) => ({ key: path + name }),
    updateUser: async (changes) => void record.updates.push(changes),
    setBoxAddress: (address) => void record.addresses.push(address),
    setPictureError: (text) => void record.pictureErrors.push(text),
    ...overrides,
  };
  return { d, record };
}

describe("profile save", () => {
  it.each([
    ["", "Name is required"],
    ["A", "Name must be at least 2 characters"],
    ["Al", null],
    ["x".repeat(50), null],
    ["x".repeat(51), "Name must be less than 50 characters"],
  ])("name %j: %s", (name, message) => {
    expect(nameError(name)).toBe(message);
  });

  it.each([
    ["file-too-large", "File size must be less than 5MB"],
    ["file-invalid-type", "Only JPG, JPEG, and PNG files are allowed"],
    ["too-many-files", "Invalid file"],
  ])("picture refused for %s", (code, text) => expect(pictureRejection(code)).toBe(text));

  it("uploads a new picture under the user's id, sends its key, then takes the address", async () => {
    const { d, record } = deps();
    const file = new File(["x"], "me.png", { type: "image/png" });
    await saveProfile(d, { form, userId: "u1", currentImage: "http://old.png", file });
    expect(record.updates).toEqual([{ ...form, id: "u1", shared: true, experimental: false, imageKey: "userImage/u1-me.png" }]);
    expect(record.addresses).toEqual(["http://192.168.1.20"]);
    expect(record.pictureErrors).toEqual([null]);
  });

  it("without a new picture sends the current one; an empty address leaves the box address alone", async () => {
    const { d, record } = deps();
    await saveProfile(d, { form: { ...form, boxAdress: "" }, userId: "u1", currentImage: "http://old.png", file: null });
    expect(record.updates).toEqual([expect.objectContaining({ image: "http://old.png", boxAdress: "" })]);
    expect(record.updates[0]).not.toHaveProperty("imageKey");
    expect(record.addresses).toEqual([]);
  });

  it.each([
    ["the upload gives no key", { upload: async () => undefined }, "Failed to upload image"],
    ["the save fails after the upload", { updateUser: () => Promise.reject(new Error("INTERNAL")) }, "INTERNAL"],
  ])("fails when %s, with the picture error and no address change", async (_case, overrides, message) => {
    const { d, record } = deps(overrides);
    const file = new File(["x"], "me.jpg", { type: "image/jpeg" });
    await expect(saveProfile(d, { form, userId: "u1", currentImage: null, file })).rejects.toThrow(message);
    expect(record.pictureErrors).toEqual([null, PICTURE_FAILED]);
    expect(record.addresses).toEqual([]);
  });
});

describe("save button states", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function watched() {
    const status = new SaveStatus();
    const seen: SaveState[] = [];
    status.subscribe(() => seen.push(status.getState()));
    return { status, seen };
  }

  it("success shows for 2 s, and a second click while saving saves nothing", async () => {
    const { status, seen } = watched();
    let finish = () => {};
    const save = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    const first = status.run(save, () => {});
    expect(await status.run(save, () => {})).toBe(false);
    expect(save).toHaveBeenCalledTimes(1);
    finish();
    expect(await first).toBe(true);
    await vi.advanceTimersByTimeAsync(SUCCESS_MS - 1);
    expect(status.getState()).toBe("success");
    await vi.advanceTimersByTimeAsync(1);
    expect(seen).toEqual(["loading", "success", "idle"]);
  });

  it("an error shows for 3 s, reports the failure, and a new save may start at once", async () => {
    const { status, seen } = watched();
    const errors: unknown[] = [];
    expect(await status.run(() => Promise.reject(new Error("boom")), (e) => errors.push(e))).toBe(false);
    expect(errors).toEqual([new Error("boom")]);
    await vi.advanceTimersByTimeAsync(ERROR_MS - 1);
    expect(status.getState()).toBe("error");
    expect(await status.run(async () => {}, () => {})).toBe(true);
    await vi.advanceTimersByTimeAsync(ERROR_MS);
    // The earlier error's timer did not cut the success short.
    expect(seen).toEqual(["loading", "error", "loading", "success", "idle"]);
  });
});
