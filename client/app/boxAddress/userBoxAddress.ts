import type { UserRecord } from "../../core/transport/catalogue";

/** The appliance address stored for a user: their own, else their company's; "" when neither. */
export function userBoxAddress(user: UserRecord | null | undefined): string {
  return user?.boxAdress || user?.company?.boxAdress || "";
}
