import { useParams } from "react-router";
import { useText } from "../../core/i18n";
import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { ShareSection } from "./ShareSection";

type Props = { screen: string; table: "vector" | "documentTemplate"; param: string };

/** An item's settings screen holding, for now, only its sharing block. */
export function SharingSettingsScreen({ screen, table, param }: Props) {
  const t = useText();
  const id = useParams()[param] ?? "";
  const template = table === "documentTemplate";
  return (
    <ScreenFrame title={template ? t("docTemplate.settings.title") : t("vector.settings.title")}>
      <div className="mx-auto max-w-5xl p-6" data-screen={screen}>
        <ShareSection
          id={id}
          table={table}
          title={template ? t("docTemplate.settings.share") : undefined}
          subtitle={template ? t("docTemplate.settings.shareSubtitle") : undefined}
        />
      </div>
    </ScreenFrame>
  );
}
