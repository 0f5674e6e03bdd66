// Build settings, stamped by vite.config.ts from the environment or scripts/build-defaults.env.
const withoutTrailingSlashes = (url: string): string => url.replace(/\/+$/, "");

/** Base URL of the account service. */
export const accountUrl = withoutTrailingSlashes(__BUILD_SETTINGS__.accountUrl);
/** Default host name of the appliance. */
export const defaultBoxHost: string = __BUILD_SETTINGS__.boxHost;
export const defaultBoxAddress = `http://${defaultBoxHost}`;
/** Address of the product logo picture. */
export const logoUrl: string = __BUILD_SETTINGS__.logoUrl;
