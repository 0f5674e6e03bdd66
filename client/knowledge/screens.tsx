export { PageVector } from "./page/PageVector";
export { PageVectorSettings } from "./settings/PageVectorSettings";
