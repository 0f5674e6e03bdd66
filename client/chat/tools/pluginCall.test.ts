import { describe, expect, it } from "vitest";
import { describePluginCall, mailFields, pluginResultView } from "./pluginCall";

describe("plugin call naming", () => {
  it.each([
    ["gmail_send_email", "send_email", true, "Send Email"],
    ["slack_send_message", "send_message", true, "Send Email"],
    ["crm_Export_EMAILS", "Export_EMAILS", true, "Send Email"],
    ["github_search_repositories", "search_repositories", false, "search repositories"],
    ["sender_list", "list", false, "list"],
    ["a_", "", false, ""],
  ])("%s → tool part %s, mail %s, title %s", (name, toolPart, isMail, title) => {
    expect(describePluginCall(name)).toEqual({ toolPart, isMail, title });
  });
});

describe("plugin result view", () => {
  const mail = describePluginCall("gmail_send_email");
  const other = describePluginCall("github_get_issue");

  it.each([
    ["object error", other, { error: "Issue not found" }, { kind: "error", error: "Issue not found" }],
    ["error in JSON text", other, '{"error":"boom"}', { kind: "error", error: "boom" }],
    ["structured error", mail, { error: { code: 5 } }, { kind: "error", error: '{"code":5}' }],
    ["empty error is no error", other, { error: "", ok: 1 }, { kind: "json", value: { error: "", ok: 1 } }],
    ["confirmation", mail, { type: "confirmation_required", message: "Confermi?" }, { kind: "confirmation", message: "Confermi?" }],
    ["confirmation without message", mail, { type: "confirmation_required" }, { kind: "confirmation", message: "This action requires your confirmation." }],
    ["confirmation is for mail calls only", other, { type: "confirmation_required" }, { kind: "json", value: { type: "confirmation_required" } }],
    ["sent mail with details", mail, { id: "m1" }, { kind: "mail", details: true }],
    ["sent mail, empty object", mail, {}, { kind: "mail", details: false }],
    ["sent mail, text answer", mail, "sent", { kind: "mail", details: false }],
    ["JSON text is parsed", other, '{"total_count":1}', { kind: "json", value: { total_count: 1 } }],
    ["text that is not JSON stays raw", other, "all good {", { kind: "text", text: "all good {" }],
    ["JSON number text", other, "42", { kind: "text", text: "42" }],
    ["boolean", other, false, { kind: "text", text: "false" }],
    ["null", other, null, { kind: "json", value: null }],
  ])("%s", (_, call, result, view) => {
    expect(pluginResultView(call, result)).toEqual(view);
  });

  it("reads only text recipients and subjects", () => {
    expect(mailFields({ to: "bruno@example.com", subject: 3 })).toEqual({ to: "bruno@example.com", subject: undefined });
    expect(mailFields("to")).toEqual({});
  });
});
