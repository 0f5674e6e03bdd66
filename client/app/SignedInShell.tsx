import { Router } from "./routing/routes";
import { Page } from "./shell/Page";

/** The navigation shell with the signed-in route table; loaded once a session exists. */
export function SignedInShell() {
  return (
    <Page>
      <Router />
    </Page>
  );
}
