/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_ACCOUNT_URL?: string;
  readonly VITE_BOX_HOST?: string;
  readonly VITE_LOGO_URL?: string;
}

/** Version, build time and commit of this build, stamped by vite.config.ts. */
declare const __BUILD_INFO__: { version: string; buildTime: string; buildCommit: string };
