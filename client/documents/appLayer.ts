// The shared services the documents area uses, named in one place.
export { useBoxAddress } from "../core/boxAddress/useBoxAddress";
export { useDeepLink } from "../core/session/useDeepLink";
export { Dynamic } from "../core/ui/Dynamic";
export { useContextSession } from "../core/session/useContextSession";
