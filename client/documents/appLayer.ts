// The app-layer services the documents area uses, named in one place.
export { useBoxAddress } from "../core/boxAddress/BoxAddressProvider";
export { useDeepLink } from "../core/session/DeepLinkProvider";
export { Dynamic } from "../core/shell/Dynamic";
