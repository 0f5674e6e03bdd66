export type Swatch = { name: string; value: string | null };

const names = ["Gray", "Brown", "Orange", "Yellow", "Green", "Blue", "Purple", "Pink", "Red"];
const swatches = (values: string[]): Swatch[] => [{ name: "Default", value: null }, ...names.map((name, i) => ({ name, value: values[i] }))];

export const textColors = swatches(["#6B7280", "#92400E", "#EA580C", "#EAB308", "#16A34A", "#2563EB", "#9333EA", "#DB2777", "#DC2626"]);
export const highlightColors = swatches(["#F3F4F6", "#FEF3C7", "#FED7AA", "#FEF08A", "#BBF7D0", "#BFDBFE", "#E9D5FF", "#FBCFE8", "#FECACA"]);
