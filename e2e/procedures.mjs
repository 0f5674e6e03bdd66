// Calls a procedure of the simulator's appliance at `applianceUrl` as the user signed in with
// `token`, for both end-to-end suites.
export async function callApplianceProcedure(applianceUrl, token, kind, path, input) {
  const headers = { "content-type": "application/json", "jwt-token": token };
  const envelope = JSON.stringify({ json: input });
  const response =
    kind === "query"
      ? await fetch(`${applianceUrl}/api/trpc/${path}?input=${encodeURIComponent(envelope)}`, { headers })
      : await fetch(`${applianceUrl}/api/trpc/${path}`, { method: "POST", headers, body: envelope });
  if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
  return (await response.json()).result.data.json;
}
