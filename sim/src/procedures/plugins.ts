import { z } from "zod";
import { TRPCError } from "@trpc/server";
import { newId } from "../ids.ts";
import { authedProcedure, ownRecord, router } from "./core.ts";
import type { Deps } from "../deps.ts";
import type { Job } from "../appliance/pipeline.ts";
import type { InstalledPlugin, RegistryPlugin } from "../state/types.ts";

// The whole registry record as the client listed it, so fields beyond those read here pass.
const registryPlugin = z.object({
  id: z.string(), name: z.string(), description: z.string().optional(), author: z.string().optional(), icon: z.string().optional(),
  tags: z.array(z.string()).optional(), downloads: z.number().optional(), size: z.number().optional(), featured: z.boolean().optional(),
  configSchema: z.record(z.unknown()).optional(),
}).passthrough();

/** Settings marked required in the schema must be present and non-empty. */
function missingRequired(schema: Record<string, unknown>, config: Record<string, unknown>): string[] {
  return Object.entries(schema)
    .filter(([, field]) => typeof field === "object" && field !== null && (field as { required?: unknown }).required === true)
    .map(([name]) => name)
    .filter((name) => config[name] === undefined || config[name] === "");
}

/** Containers of plugins whose registry id says "crash" exit one clock step after they come up. */
const crashes = (plugin: InstalledPlugin) => String(plugin.metadata.registryId ?? "").includes("crash");

/**
 * A container coming up on the pipeline clock: it stays as it is for one step (pulling or
 * restarting), then runs; a crashing one stops again one step later.
 */
function* containerUp(deps: Deps, plugin: InstalledPlugin): Job {
  yield undefined;
  plugin.containerStatus = "running";
  deps.store.changed();
  if (!crashes(plugin)) return;
  yield undefined;
  plugin.containerStatus = "stopped";
  deps.store.changed();
}

/** Restarts a running container (new settings or a new image) on the pipeline clock. */
function restart(deps: Deps, plugin: InstalledPlugin): void {
  if (plugin.mcpConfig.type !== "docker" || plugin.containerStatus !== "running") return;
  plugin.containerStatus = "stopped";
  deps.pipeline.add(containerUp(deps, plugin));
}

export const plugInRouter = router({
  getMCPPlugins: authedProcedure.query(({ ctx }) => ctx.state.plugins.filter((p) => p.userId === ctx.user.id)),

  getEnabledMCPPlugins: authedProcedure.query(({ ctx }) => ctx.state.plugins.filter((p) => p.userId === ctx.user.id && p.enabled)),

  getRegistryPlugins: authedProcedure.query(({ ctx }) => ctx.state.registry.docker),

  getOurRegistryPlugins: authedProcedure.query(({ ctx }) => ctx.state.registry.our),

  installFromRegistry: authedProcedure
    .input(z.strictObject({ id: z.string(), registryPlugin: registryPlugin, config: z.record(z.unknown()).optional() }))
    .mutation(({ ctx, input }) => {
      const reg = input.registryPlugin as RegistryPlugin;
      if (ctx.state.plugins.some((p) => p.userId === ctx.user.id && p.metadata.registryId === reg.id)) {
        throw new TRPCError({ code: "CONFLICT", message: `${reg.name} is already installed` });
      }
      const missing = missingRequired(reg.configSchema ?? {}, input.config ?? {});
      if (input.config && missing.length) throw new TRPCError({ code: "BAD_REQUEST", message: `Missing required settings: ${missing.join(", ")}` });
      const plugin: InstalledPlugin = {
        id: newId(), userId: ctx.user.id, name: reg.name, desc: reg.description, enabled: true, type: "mcp-plugin", containerStatus: "not_found",
        mcpConfig: { type: "docker", serverName: reg.id, configSchema: reg.configSchema ?? {} },
        metadata: { registryId: reg.id, icon: reg.icon, author: reg.author, version: "1.0.0", description: reg.description, tags: reg.tags, configSchema: reg.configSchema ?? {} },
      };
      ctx.state.plugins.push(plugin);
      if (input.config) ctx.state.pluginConfigs[plugin.id] = input.config;
      // The image is pulled and the container started on the pipeline clock.
      ctx.deps.pipeline.add(containerUp(ctx.deps, plugin));
      return { success: true, plugin };
    }),

  updateFromRegistry: authedProcedure.input(z.strictObject({ pluginId: z.string(), registryId: z.string() })).mutation(({ ctx, input }) => {
    const plugin = ownRecord(ctx.state.plugins, input.pluginId, ctx.user, "Plugin");
    plugin.metadata = { ...plugin.metadata, registryId: input.registryId, version: "1.0.1" };
    restart(ctx.deps, plugin);
    return { success: true };
  }),

  toggle: authedProcedure.input(z.strictObject({ id: z.string() })).mutation(({ ctx, input }) => {
    const plugin = ownRecord(ctx.state.plugins, input.id, ctx.user, "Plugin");
    plugin.enabled = !plugin.enabled;
    return { success: true, enabled: plugin.enabled };
  }),

  delete: authedProcedure.input(z.string()).mutation(({ ctx, input }) => {
    ownRecord(ctx.state.plugins, input, ctx.user, "Plugin");
    ctx.state.plugins = ctx.state.plugins.filter((p) => p.id !== input);
    delete ctx.state.pluginConfigs[input];
    return { success: true };
  }),

  startContainer: authedProcedure.input(z.strictObject({ pluginId: z.string() })).mutation(({ ctx, input }) => {
    const plugin = ownRecord(ctx.state.plugins, input.pluginId, ctx.user, "Plugin");
    if (plugin.mcpConfig.type !== "docker") throw new TRPCError({ code: "BAD_REQUEST", message: "Plugin has no container" });
    plugin.containerStatus = "running";
    if (crashes(plugin)) ctx.deps.pipeline.add(containerUp(ctx.deps, plugin));
    return { success: true, status: "running" };
  }),

  stopContainer: authedProcedure.input(z.strictObject({ pluginId: z.string() })).mutation(({ ctx, input }) => {
    const plugin = ownRecord(ctx.state.plugins, input.pluginId, ctx.user, "Plugin");
    if (plugin.mcpConfig.type !== "docker") throw new TRPCError({ code: "BAD_REQUEST", message: "Plugin has no container" });
    plugin.containerStatus = "stopped";
    return { success: true, status: "stopped" };
  }),

  getUserConfig: authedProcedure.input(z.strictObject({ pluginId: z.string() })).query(({ ctx, input }) => {
    ownRecord(ctx.state.plugins, input.pluginId, ctx.user, "Plugin");
    return { settings: ctx.state.pluginConfigs[input.pluginId] ?? {} };
  }),

  updateUserConfig: authedProcedure
    .input(z.strictObject({ pluginId: z.string(), settings: z.record(z.unknown()) }))
    .mutation(({ ctx, input }) => {
      const plugin = ownRecord(ctx.state.plugins, input.pluginId, ctx.user, "Plugin");
      ctx.state.pluginConfigs[input.pluginId] = input.settings;
      restart(ctx.deps, plugin);
      return { success: true };
    }),
});
