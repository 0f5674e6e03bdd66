import js from "@eslint/js";
import globals from "globals";
import { createNodeResolver, importX } from "eslint-plugin-import-x";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";
import { areaZones } from "./importZones.js";

const here = import.meta.dirname;
const zones = areaZones(here);

export default tseslint.config(
  { ignores: ["dist", "node_modules"] },
  {
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    files: ["**/*.{ts,tsx}"],
    languageOptions: { ecmaVersion: 2022, globals: globals.browser },
    plugins: { "react-hooks": reactHooks, "import-x": importX },
    settings: {
      "import-x/resolver-next": [createNodeResolver({ extensions: [".ts", ".tsx", ".js", ".json", ".css"] })],
    },
    rules: {
      ...reactHooks.configs.recommended.rules,
      "import-x/no-restricted-paths": ["error", { basePath: here, zones: zones.everywhere }],
    },
  },
  {
    files: ["**/*.{ts,tsx}"],
    ignores: ["**/*.test.{ts,tsx}", "**/testing/**"],
    rules: {
      "import-x/no-restricted-paths": ["error", { basePath: here, zones: [...zones.everywhere, ...zones.outsideTests] }],
    },
  },
  {
    files: [zones.routeLoader],
    rules: {
      "import-x/no-restricted-paths": ["error", { basePath: here, zones: [...zones.everywhere, ...zones.areasToApp] }],
    },
  },
);
