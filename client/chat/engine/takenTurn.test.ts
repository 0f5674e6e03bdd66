// @vitest-environment node
import { describe, expect, it } from "vitest";
import { storedWithTurn } from "./takenTurn";
import type { ChatMessage } from "./types";

let n = 0;
const user = (content: string): ChatMessage => ({ id: `m${++n}`, role: "user", content, parts: [{ type: "text", text: content }] });
const answer = (content: string): ChatMessage => ({ id: `m${++n}`, role: "assistant", content, parts: [{ type: "text", text: content }] });

describe("storedWithTurn: whether the appliance took a turn whose answer never came", () => {
  const earlier = [user("ciao"), answer("salve")];
  it.each([
    ["stored with its answer", [...earlier, user("ciao")], [...earlier, user("ciao"), answer("di nuovo")], true],
    ["stored under other ids, with its answer", [user("meteo")], [user("meteo"), answer("sole")], true],
    ["not stored: an earlier turn of the same text is no proof", [...earlier, user("ciao")], earlier, false],
    ["stored without an answer", [user("meteo")], [user("meteo")], false],
    ["nothing stored", [user("meteo")], [], false],
  ])("%s", (_, sent: ChatMessage[], stored: ChatMessage[], taken: boolean) => {
    expect(storedWithTurn(sent, stored)).toBe(taken ? stored : null);
  });
});
