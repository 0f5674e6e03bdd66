// Build settings, with developer defaults that point at the local simulator.
const env = import.meta.env;

const withoutTrailingSlashes = (url: string): string => url.replace(/\/+$/, "");

/** Base URL of the account service. */
export const accountUrl = withoutTrailingSlashes(env.VITE_ACCOUNT_URL || "http://127.0.0.1:8788");
/** Default host name of the appliance. */
export const defaultBoxHost: string = env.VITE_BOX_HOST || "localhost:8787";
export const defaultBoxAddress = `http://${defaultBoxHost}`;
/** Address of the product logo picture. */
export const logoUrl: string = env.VITE_LOGO_URL || "/logo.svg";
