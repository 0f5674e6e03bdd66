export { UserSettings } from "./user/UserSettings";
export { UpdateNotification } from "./update/UpdateNotification";
