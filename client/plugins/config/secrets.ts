// Which plugin settings may hold credentials, and how a shown value hides them. A setting's value
// is hidden unless its schema says `secret: false`; inside visible values (lists, objects, command
// lines, addresses) the parts that carry credentials are hidden too.
import { isObject } from "../model/records";

export const HIDDEN = "••••••••";

/** Names that say they hold a credential: API_KEY, DB_PASS, SMTP_PASSWD, GITHUB_PAT, headers.Authorization, … */
const secretWord = /key|token|secret|pass|pwd|auth|credential|cookie|session|private|signature|dsn|(?:^|[^a-z])pat(?:[^a-z]|$)/i;

export const isSecretName = (name: string) => secretWord.test(name);

/** A schema entry is secret unless it says `secret: false`; an on/off switch never is. */
export const isSecretEntry = (entry: Record<string, unknown>, type: string) => entry.secret !== false && type !== "boolean";

const blank = (value: unknown) => value === undefined || value === null || value === "";

/** "postgres://app:pw@db/x" keeps its user and hides the password. */
const maskAddressPassword = (text: string) => text.replace(/(\b[a-z][a-z0-9+.-]*:\/\/[^\s/:@]*:)[^\s/@]+@/gi, `$1${HIDDEN}@`);

/** "Bearer abc", "Basic abc": the scheme stays, the credential goes. */
const maskAuthorization = (text: string) => text.replace(/\b(Bearer|Basic|Token)\s+\S+/gi, `$1 ${HIDDEN}`);

const flag = /^(--?[\w.-]+)(=(.*))?$/;

/** Command arguments: the value after a flag naming a credential ("--api-key X", "--token=X"). */
export function maskArguments(words: readonly string[]): string[] {
  return words.map((word, index) => {
    const own = flag.exec(word);
    if (own && own[2] !== undefined) return isSecretName(own[1]) && own[3] !== "" ? `${own[1]}=${HIDDEN}` : word;
    const before = flag.exec(words[index - 1] ?? "");
    return before && before[2] === undefined && isSecretName(before[1]) && !flag.test(word) ? HIDDEN : word;
  });
}

/** A visible text with the credentials it carries hidden: addresses, authorization values and command arguments. */
export function maskText(text: string): string {
  const parts = text.split(/(\s+)/);
  const words = maskArguments(parts.filter((_, index) => index % 2 === 0));
  const joined = parts.map((part, index) => (index % 2 === 0 ? words[index / 2] : part)).join("");
  return maskAuthorization(maskAddressPassword(joined));
}

/** A value as shown: hidden whole when `secret`, otherwise with every credential inside it hidden. */
export function maskValue(value: unknown, secret: boolean): unknown {
  if (blank(value) || typeof value === "boolean") return value;
  if (Array.isArray(value)) {
    const items = value.every((item) => typeof item === "string") && !secret ? maskArguments(value) : value;
    return items.map((item) => maskValue(item, secret));
  }
  if (isObject(value)) return Object.fromEntries(Object.entries(value).map(([name, inner]) => [name, maskValue(inner, secret || isSecretName(name))]));
  if (secret) return HIDDEN;
  return typeof value === "string" ? maskText(value) : value;
}
