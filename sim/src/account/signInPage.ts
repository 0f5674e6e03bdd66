import type { User } from "../state/types.ts";

const escape = (text: string) => text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);

/** The account service's web sign-in page: one button per demo user. */
export function signInPage(users: User[]): string {
  const [first, ...others] = users;
  const button = (u: User, primary: boolean) =>
    `<button type="submit" name="user" value="${escape(u.id)}" class="${primary ? "primary" : ""}">${primary ? "Accedi come " : ""}${escape(u.name)} <small>${escape(u.email)}</small></button>`;
  return `<!doctype html>
<html lang="it"><head><meta charset="utf-8"><title>Accedi a Veltrium</title>
<style>
body{font-family:system-ui,sans-serif;min-height:100vh;background:linear-gradient(#eee,#fff);display:flex;justify-content:center;padding-top:10vh;margin:0}
main{background:#fff;border-radius:12px;box-shadow:0 4px 20px #0002;padding:2rem;width:22rem;text-align:center}
button{display:block;width:100%;margin:.5rem 0;padding:.7rem;border-radius:8px;border:1px solid #ccc;background:#fff;cursor:pointer}
button.primary{background:#000;color:#fff;border-color:#000}small{opacity:.7}
</style></head>
<body><main>
<h1>Veltrium</h1><p>Account di prova del simulatore</p>
<form method="post" action="/sign-in/demo">
${first ? button(first, true) : "<p>Nessun utente</p>"}
${others.length ? `<p>Oppure come</p>${others.map((u) => button(u, false)).join("\n")}` : ""}
</form>
</main></body></html>`;
}
