// Which folder may import which. Every top-level folder other than the foundation (core/) and the
// application layer (app/) is an area, so a new area is covered the day its folder appears.
import { readdirSync } from "node:fs";

export const foundation = "core";
export const appLayer = "app";
/** The one app-layer module that names every area: the lazily loaded route screens. */
export const routeLoader = "app/routing/screens.ts";

const notAreas = new Set([foundation, appLayer, "node_modules", "dist", "public"]);

/** The few places where one area builds on another: importer → imported area → its allowed folders. */
export const areaEdges = {
  chat: { knowledge: ["status", "upload"] },
  documents: { knowledge: ["status", "upload"], chat: ["share"] },
  knowledge: { chat: ["share"] },
  plugins: { chat: ["engine"] },
  settings: { knowledge: ["status", "upload"] },
};

export function listAreas(clientDir) {
  return readdirSync(clientDir, { withFileTypes: true })
    .filter((entry) => entry.isDirectory() && !entry.name.startsWith(".") && !notAreas.has(entry.name))
    .map((entry) => entry.name)
    .sort();
}

/** Zones for import-x/no-restricted-paths, grouped by where they apply. */
export function areaZones(clientDir) {
  const areas = listAreas(clientDir);
  const everywhere = [
    {
      target: `./${foundation}`,
      from: [`./${appLayer}`, ...areas.map((area) => `./${area}`)],
      message: "The foundation (core/) imports no area and nothing of the app layer.",
    },
  ];
  for (const area of areas) {
    for (const other of areas) {
      if (other === area) continue;
      const allowed = areaEdges[area]?.[other] ?? [];
      everywhere.push({
        target: `./${area}`,
        from: `./${other}`,
        except: allowed.map((folder) => `./${folder}`),
        message: allowed.length
          ? `${area}/ may use only ${allowed.map((folder) => `${other}/${folder}`).join(", ")} of ${other}/.`
          : `Areas do not import each other; move what both need into core/.`,
      });
    }
  }
  const areasToApp = areas.map((area) => ({
    target: `./${area}`,
    from: `./${appLayer}`,
    message: "Areas reach the app layer's state through the foundation's accessors (core/...), never app/ itself.",
  }));
  const appToAreas = [
    {
      target: `./${appLayer}`,
      from: areas.map((area) => `./${area}`),
      message: `Only ${routeLoader} names the areas, through lazy route loading.`,
    },
  ];
  return { everywhere, areasToApp, outsideTests: [...areasToApp, ...appToAreas], routeLoader };
}
