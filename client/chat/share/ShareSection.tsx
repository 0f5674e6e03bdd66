import { useText } from "../../core/i18n";
import { SelectUsers } from "./SelectUsers";
import { panelLine } from "./permissions";
import { useItemAccess } from "./useItemAccess";
import { useShareSection } from "./useShareSection";

export type ShareSectionProps = {
  /** The shared item's id; nothing is asked while it is empty. */
  id: string;
  /** The kind of item: "vector" for a knowledge base, "documentTemplate" for a document template. */
  table: string;
  title?: string;
  subtitle?: string;
};

/** Who has access to an item and with which right; placed on the item's settings screen. */
export function ShareSection({ id, table, title, subtitle }: ShareSectionProps) {
  const t = useText();
  const share = useShareSection({ id, table });
  // Only owners manage who has access; everyone else sees the list.
  const { isOwner } = useItemAccess({ id, table });
  return (
    <section className="flex flex-col gap-6 md:flex-row" aria-labelledby="share-section-title">
      <div className="md:w-1/3">
        <h3 id="share-section-title" className="text-base font-semibold text-gray-900">
          {title ?? t("vector.settings.share")}
        </h3>
        <p className="mt-1 text-sm text-gray-500">{subtitle ?? t("vector.settings.shareSubtitle")}</p>
      </div>
      <div className="flex-1 rounded-xl bg-blue-50/60 p-5">
        <h4 className="text-sm font-semibold text-gray-900">Collaborate with your team</h4>
        <p className="mb-4 text-sm text-gray-600">{panelLine(table)}</p>
        {share.loaded && (
          <SelectUsers
            itemId={id}
            entries={share.entries}
            userIds={share.userIds}
            pending={share.pending}
            onAdd={share.add}
            onChangeRight={share.changeRight}
            readOnly={!isOwner}
          />
        )}
      </div>
    </section>
  );
}
