import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { ageFontPlugin } from "./core/fonts/ageFontPlugin.ts";
import { buildStamp } from "./core/ui/buildStamp.ts";
import { firstLoadGuard } from "./tooling/firstLoadGuard.ts";
import { firstScreenPrerender } from "./tooling/firstScreenPrerender.ts";
import { fontPreload } from "./tooling/fontPreload.ts";
import { buildSettings } from "../scripts/build-defaults.mjs";

const settings = buildSettings();
const define = {
  __BUILD_INFO__: JSON.stringify(buildStamp(import.meta.dirname)),
  __BUILD_SETTINGS__: JSON.stringify({ accountUrl: settings.ACCOUNT_URL, boxHost: settings.BOX_HOST, logoUrl: settings.LOGO_URL }),
};

export default defineConfig({
  plugins: [
    react(),
    tailwindcss(),
    ageFontPlugin(),
    firstLoadGuard(),
    fontPreload(),
    firstScreenPrerender(`${import.meta.dirname}/app/health/GateScreen.tsx`, define),
  ],
  define,
  publicDir: "../assets",
  server: { port: 1420, strictPort: true },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    sourcemap: false,
    rollupOptions: {
      output: {
        // React and the router load up front in one file; every other library goes with the
        // screens that import it (the first-load guard fails the build otherwise).
        manualChunks(id: string) {
          return /node_modules\/(react|react-dom|scheduler|react-router)\//.test(id) ? "react" : undefined;
        },
      },
    },
  },
  test: {
    environment: "jsdom",
    setupFiles: ["core/testing/setup.ts"],
    // CI runs on two shared cores; property tests and lazy chunks need the room.
    testTimeout: 30_000,
    include: ["**/*.test.{ts,tsx}"],
    exclude: ["node_modules/**", "dist/**"],
  },
});
