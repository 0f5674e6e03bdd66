/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_ACCOUNT_URL?: string;
  readonly VITE_BOX_HOST?: string;
  readonly VITE_LOGO_URL?: string;
}
