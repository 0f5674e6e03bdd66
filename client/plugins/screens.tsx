export { PagePlugIn } from "./page/PagePlugIn";
