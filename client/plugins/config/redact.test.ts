import { describe, expect, it } from "vitest";
import { formFields } from "./formFields";
import { redactSettings } from "./redact";
import { HIDDEN, isSecretName, maskText, maskValue } from "./secrets";

describe("settings in the debug views", () => {
  it("hide every value unless the schema says it is not secret; custom variables too, the start command only in its credentials", () => {
    const fields = formFields({
      DB_PASS: { type: "string" },
      SMTP_PASSWD: { type: "password" },
      GITHUB_PAT: { type: "string" },
      LOG_LEVEL: { type: "string", secret: false },
      DATABASE_URL: { type: "string", secret: false },
      VERBOSE: { type: "boolean" },
      HEADERS: { type: "object", secret: false },
      ARGS: { type: "array", secret: false },
    });
    const shown = redactSettings(
      {
        DB_PASS: "hunter2",
        SMTP_PASSWD: "p",
        GITHUB_PAT: "ghp_1",
        LOG_LEVEL: "info",
        DATABASE_URL: "postgres://app:pw@db:5432/app",
        VERBOSE: true,
        HEADERS: { Accept: "json", Authorization: "Bearer abc", nested: { "x-api-key": "k" } },
        ARGS: ["--port", "80", "--api-key", "K1", "--token=T1"],
        NOT_IN_SCHEMA: "x",
        EMPTY: "",
        CUSTOM_ENV_0: { key: "LEVEL", value: "info" },
        CUSTOM_ENV_1: { key: "MCP_COMMAND", value: "node index.js --api-key K2 --verbose" },
      },
      fields,
    );
    expect(shown).toEqual({
      DB_PASS: HIDDEN,
      SMTP_PASSWD: HIDDEN,
      GITHUB_PAT: HIDDEN,
      LOG_LEVEL: "info",
      DATABASE_URL: `postgres://app:${HIDDEN}@db:5432/app`,
      VERBOSE: true,
      HEADERS: { Accept: "json", Authorization: HIDDEN, nested: { "x-api-key": HIDDEN } },
      ARGS: ["--port", "80", "--api-key", HIDDEN, `--token=${HIDDEN}`],
      NOT_IN_SCHEMA: HIDDEN,
      EMPTY: "",
      CUSTOM_ENV_0: { key: "LEVEL", value: HIDDEN },
      CUSTOM_ENV_1: { key: "MCP_COMMAND", value: `node index.js --api-key ${HIDDEN} --verbose` },
    });
  });

  it.each([
    ["a flag with its value after it", "run --api-key abc --port 1", `run --api-key ${HIDDEN} --port 1`],
    ["a flag with its value joined", "run --token=abc -v", `run --token=${HIDDEN} -v`],
    ["a secret flag followed by another flag", "run --password --port 1", "run --password --port 1"],
    ["an address with a password", "redis://:pw@cache:6379 mysql://u:p@h/db", `redis://:${HIDDEN}@cache:6379 mysql://u:${HIDDEN}@h/db`],
    ["an address without one", "https://user@example.com/x", "https://user@example.com/x"],
    ["an authorization value", "Authorization: Bearer abc.def", `Authorization: Bearer ${HIDDEN}`],
    ["plain text keeps its spacing", "a  b\tc", "a  b\tc"],
  ])("in visible text: %s", (_name, text, shown) => expect(maskText(text)).toBe(shown));

  it.each([
    ["API_KEY", true], ["DB_PASS", true], ["SMTP_PASSWD", true], ["GITHUB_PAT", true], ["Authorization", true], ["client_secret", true],
    ["SESSION_COOKIE", true], ["PATH", false], ["LOG_LEVEL", false], ["HOST", false], ["PORT", false],
  ])("%s names a credential: %s", (name, secret) => expect(isSecretName(name)).toBe(secret));

  it("hides a secret value whole, lists and objects leaf by leaf, and leaves switches and blanks", () => {
    expect(maskValue({ a: ["x", 1], b: false, c: null }, true)).toEqual({ a: [HIDDEN, HIDDEN], b: false, c: null });
    expect(maskValue(7, true)).toBe(HIDDEN);
    expect(maskValue(7, false)).toBe(7);
  });
});
