import { Card, SectionHeading, SwitchRow } from "../parts";
import type { UserForm } from "../userForm";

export function NotificationsSection({ form, change }: { form: UserForm; change: (patch: Partial<UserForm>) => void }) {
  return (
    <>
      <SectionHeading title="Notifications" subtitle="Choose what notifications you receive" />
      <Card title="Notifications">
        <SwitchRow
          label="Email Notifications"
          hint="Receive updates via email"
          checked={form.emailNotifications}
          onChange={(emailNotifications) => change({ emailNotifications })}
        />
        <SwitchRow
          label="Push Notifications"
          hint="Get notifications on your device"
          checked={form.pushNotifications}
          onChange={(pushNotifications) => change({ pushNotifications })}
        />
        <SwitchRow label="Sound Alerts" hint="Play sounds for notifications" checked={form.soundEnabled} onChange={(soundEnabled) => change({ soundEnabled })} />
      </Card>
    </>
  );
}
