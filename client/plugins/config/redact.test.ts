import { describe, expect, it } from "vitest";
import { formFields } from "./formFields";
import { HIDDEN, redactSettings } from "./redact";

describe("settings in the debug views", () => {
  it("hide credentials by schema type, by name and in custom variables", () => {
    const fields = formFields({ PASS: { type: "password" }, URL: { type: "string" } });
    const shown = redactSettings(
      {
        PASS: "p",
        URL: "http://x",
        GITHUB_TOKEN: "ghp_1",
        EMPTY_KEY: "",
        CUSTOM_ENV_0: { key: "db_password", value: "s" },
        CUSTOM_ENV_1: { key: "LEVEL", value: "info" },
      },
      fields,
    );
    expect(shown).toEqual({
      PASS: HIDDEN,
      URL: "http://x",
      GITHUB_TOKEN: HIDDEN,
      EMPTY_KEY: "",
      CUSTOM_ENV_0: { key: "db_password", value: HIDDEN },
      CUSTOM_ENV_1: { key: "LEVEL", value: "info" },
    });
  });
});
