// The build settings for the JavaScript side (the client build, the test harnesses): each one
// from the environment where it is set and not empty, from build-defaults.env otherwise.
import { readFileSync } from "node:fs";

const file = new URL("./build-defaults.env", import.meta.url);

/** Every setting of build-defaults.env, by name. */
export function buildSettings(env = process.env) {
  const settings = {};
  for (const line of readFileSync(file, "utf8").split("\n")) {
    const setting = /^([A-Z_]+)=(.*)$/.exec(line);
    if (setting) settings[setting[1]] = env[setting[1]] || setting[2];
  }
  return settings;
}
