export { Page } from "../shell/Page";
