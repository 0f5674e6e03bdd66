import { defaultUrlTransform, type UrlTransform } from "react-markdown";
import { defaultBoxAddress } from "../../core/config";

const FILE_SCHEME = "httpfile://";
// "//host/x" names another host. (Backslashes arrive percent-encoded, so "/\\host" stays a path.)
const PROTOCOL_RELATIVE = /^\/\//;

/** True when the address is on the built-in default appliance address itself, not merely starting with its text. */
function onDefaultBox(address: string): boolean {
  if (!address.startsWith(defaultBoxAddress)) return false;
  const next = address.charAt(defaultBoxAddress.length);
  return next === "" || next === "/" || next === "?" || next === "#";
}

/** A protocol-relative address as the external web address it names; anything else unchanged. */
function absolute(address: string): string {
  return PROTOCOL_RELATIVE.test(address) ? "https:" + address : address;
}

/**
 * The address a link in an answer points at. Links to the built-in default
 * appliance address go to the current appliance, "httpfile://" links open over
 * http, protocol-relative links are external web links, and anything whose
 * scheme is not http(s), irc(s), mailto or xmpp is emptied (addresses without a
 * scheme are kept).
 */
export function linkAddress(url: string, boxAddress: string): string {
  let address = absolute(url);
  if (boxAddress && onDefaultBox(address)) address = boxAddress + address.slice(defaultBoxAddress.length);
  else if (address.startsWith(FILE_SCHEME)) address = "http://" + address.slice(FILE_SCHEME.length);
  return defaultUrlTransform(address);
}

/** Every address in rendered markdown: links rewritten as above, images and the rest only made absolute and limited to the same schemes. */
export function markdownUrlTransform(boxAddress: string): UrlTransform {
  return (url, key, node) => (node.tagName === "a" && key === "href" ? linkAddress(url, boxAddress) : defaultUrlTransform(absolute(url)));
}
