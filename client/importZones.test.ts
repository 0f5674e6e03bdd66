// @vitest-environment node
import { ESLint } from "eslint";
import { describe, expect, it } from "vitest";

const eslint = new ESLint({ cwd: import.meta.dirname });

/** The layer messages ESLint gives for one import placed in a file at `filePath`. */
async function zoneErrors(filePath: string, specifier: string): Promise<string[]> {
  const [result] = await eslint.lintText(`import * as imported from "${specifier}";\nexport { imported };\n`, { filePath });
  return result.messages.filter((m) => m.ruleId === "import-x/no-restricted-paths").map((m) => m.message);
}

describe("import zones", () => {
  it.each([
    ["an area imports the foundation", "chat/probe.ts", "../core/transport/envelope"],
    ["the chat composer uses the knowledge area's status store", "chat/composer/probe.ts", "../../knowledge/status/taskUpdate"],
    ["the chat composer uses the knowledge area's uploads", "chat/composer/probe.ts", "../../knowledge/upload/uploadOutcome"],
    ["settings use the knowledge area's signed-URL upload", "settings/probe.ts", "../knowledge/upload/useUpload"],
    ["the app layer imports the foundation", "app/probe.ts", "../core/session/useContextSession"],
    ["an area's test assembles the real provider stack", "chat/screen/probe.test.tsx", "../../app/ActiveGenerationProvider"],
    ["the route loader names an area", "app/routing/screens.ts", "../../chat/screens"],
  ])("allows: %s", async (_case, filePath, specifier) => {
    expect(await zoneErrors(filePath, specifier)).toEqual([]);
  });

  it.each([
    ["an area imports another area", "documents/probe.ts", "../plugins/screens", /Areas do not import each other/],
    ["an area reaches past the named edge", "chat/probe.ts", "../knowledge/screens", /chat\/ may use only knowledge\/status, knowledge\/upload/],
    ["an area imports the app layer", "chat/probe.ts", "../app/session/SessionProvider", /through the foundation's accessors/],
    ["the foundation imports an area", "core/probe.ts", "../chat/engine/stream", /foundation \(core\/\) imports no area/],
    ["the foundation imports the app layer", "core/ui/probe.ts", "../../app/App", /foundation \(core\/\) imports no area/],
    ["an app-layer module other than the route loader imports an area", "app/shell/probe.ts", "../../chat/screen/ChatHeader", /Only app\/routing\/screens.ts/],
    ["a foundation test imports an area", "core/probe.test.ts", "../chat/engine/stream", /foundation \(core\/\) imports no area/],
  ])("refuses: %s", async (_case, filePath, specifier, message) => {
    const errors = await zoneErrors(filePath, specifier);
    expect(errors).toHaveLength(1);
    expect(errors[0]).toMatch(message);
  });
});
