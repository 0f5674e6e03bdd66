/// <reference types="vite/client" />

/** Version, build time and commit of this build, stamped by vite.config.ts. */
declare const __BUILD_INFO__: { version: string; buildTime: string; buildCommit: string };

/** Account service, default appliance host and logo address of this build (see scripts/build-defaults.env). */
declare const __BUILD_SETTINGS__: { accountUrl: string; boxHost: string; logoUrl: string };
