export { Page } from "../../app/shell/Page";
