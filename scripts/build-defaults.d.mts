/** Every setting of build-defaults.env, by name: the environment's value where it is set and not empty. */
export function buildSettings(env?: Record<string, string | undefined>): Record<string, string>;
