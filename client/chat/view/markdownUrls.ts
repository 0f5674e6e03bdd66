import { defaultUrlTransform, type UrlTransform } from "react-markdown";
import { defaultBoxAddress } from "../../core/config";

const FILE_SCHEME = "httpfile://";

/**
 * The address a link in an answer points at. Links to the built-in default
 * appliance address go to the current appliance, "httpfile://" links open over
 * http, and anything whose scheme is not http(s), irc(s), mailto or xmpp is
 * emptied (addresses without a scheme are kept).
 */
export function linkAddress(url: string, boxAddress: string): string {
  let address = url;
  if (boxAddress && address.startsWith(defaultBoxAddress)) address = boxAddress + address.slice(defaultBoxAddress.length);
  else if (address.startsWith(FILE_SCHEME)) address = "http://" + address.slice(FILE_SCHEME.length);
  return defaultUrlTransform(address);
}

/** Every address in rendered markdown: links rewritten as above, images and the rest only limited to the same schemes. */
export function markdownUrlTransform(boxAddress: string): UrlTransform {
  return (url, key, node) => (node.tagName === "a" && key === "href" ? linkAddress(url, boxAddress) : defaultUrlTransform(url));
}
