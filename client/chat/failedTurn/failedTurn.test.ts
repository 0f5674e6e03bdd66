// @vitest-environment node
import { describe, expect, it } from "vitest";
import { AnswerStreamError } from "../engine/answerFolder";
import type { FailedTurn } from "../engine/chatEngine";
import { StreamProtocolError } from "../engine/frames";
import { describeFailure, draftAfterFailure, draftAfterRetry, type ComposerDraft } from "./failedTurn";

const image = { name: "gatto.png", contentType: "image/png", url: "/files/uploads/1/gatto.png" };
const collection = { name: "Manuali", contentType: "application/x-vector-context", url: "vector://v1" };
const turn = (answered: boolean): FailedTurn => ({
  text: "riassumi",
  attachments: [image, collection],
  extras: { boxAddress: "http://box", enabledTools: { web: true, reasoning: true, weather: true, calcolo: true, fetch: true, plugins: true, artifact: true }, vector: ["v1"], chatVectors: [] },
  stage: answered ? "answer" : "unreachable",
  answered,
});
const empty: ComposerDraft = { text: "", pending: [] };
const restored: ComposerDraft = { text: "riassumi", pending: [image] };

describe("a failed turn and the composer's draft", () => {
  it.each<[string, boolean, ComposerDraft, ComposerDraft | null]>([
    ["no answer, empty composer: text and files go back", false, empty, restored],
    ["no answer, only blanks typed: the composer counts as empty", false, { text: "  \n", pending: [] }, restored],
    ["no answer, text in the composer: left alone", false, { text: "altro", pending: [] }, null],
    ["no answer, a file waiting in the composer: left alone", false, { text: "", pending: [image] }, null],
    ["part of the answer arrived, empty composer: left alone", true, empty, null],
    ["part of the answer arrived, text in the composer: left alone", true, { text: "altro", pending: [] }, null],
  ])("%s", (_case, answered, draft, expected) => {
    expect(draftAfterFailure(turn(answered), draft)).toEqual(expected);
  });

  it("takes back on retry only what still equals the restored turn", () => {
    const document = { ...image, url: "/files/doc.pdf", clientId: "upload-1-2" };
    expect(draftAfterRetry(turn(false), restored)).toEqual(empty);
    expect(draftAfterRetry(turn(false), { text: "riassumi meglio", pending: [image, document] })).toEqual({ text: "riassumi meglio", pending: [document] });
  });
});

describe("describeFailure", () => {
  it.each<[string, Error | undefined, FailedTurn["stage"], string]>([
    ["appliance not reached", new TypeError("Load failed"), "unreachable", "Impossibile raggiungere l'appliance: il messaggio non è stato inviato."],
    ["refused with a JSON body", new Error('{"error":"Chat not allowed"}'), "refused", "L'appliance ha rifiutato il messaggio: Chat not allowed"],
    ["refused with a plain body", new Error("Bad gateway"), "refused", "L'appliance ha rifiutato il messaggio: Bad gateway"],
    ["refused without a body", new Error(""), "refused", "L'appliance ha rifiutato il messaggio."],
    ["an empty answer", new Error("The response body is empty."), "refused", "L'appliance ha inviato una risposta vuota."],
    ["an error frame", new AnswerStreamError("model overloaded"), "answer", "L'appliance ha segnalato un errore: model overloaded"],
    ["a malformed frame", new StreamProtocolError("Malformed stream line"), "answer", "La risposta dell'appliance non è leggibile."],
    ["the connection cut mid-answer", new TypeError("network error"), "answer", "La connessione con l'appliance si è interrotta durante la risposta."],
  ])("%s", (_case, error, stage, expected) => {
    expect(describeFailure(error, stage)).toBe(expected);
  });
});
