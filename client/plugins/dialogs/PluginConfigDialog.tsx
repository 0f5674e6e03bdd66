// Settings asked before installing a registry plugin.
import { LoaderCircle } from "lucide-react";
import { useMemo, useState } from "react";
import { toast } from "../../core/ui/toast";
import { ConfigForm } from "../config/ConfigForm";
import { firstMissingRequired, formFields, requiredMessage, type FormValues } from "../config/formFields";
import type { RegistryPlugin } from "../model/records";
import { DialogButton, DialogFrame } from "../ui/DialogFrame";

type Props = {
  plugin: RegistryPlugin;
  onClose: () => void;
  /** Installs with the entered values; false when it failed. */
  install: (plugin: RegistryPlugin, config: FormValues) => Promise<boolean>;
};

export function PluginConfigDialog({ plugin, onClose, install }: Props) {
  const fields = useMemo(() => formFields(plugin.configSchema), [plugin.configSchema]);
  // Only what the user entered: a default that is merely shown is not sent. Closing the dialog
  // in any way without installing drops the entries.
  const [values, setValues] = useState<FormValues>({});
  const [installing, setInstalling] = useState(false);
  const name = plugin.name ?? plugin.id;

  const change = (field: string, value: unknown) => setValues((previous) => ({ ...previous, [field]: value }));

  const submit = async () => {
    if (installing) return;
    const missing = firstMissingRequired(fields, values);
    if (missing) {
      toast.error(requiredMessage(missing.name));
      return;
    }
    setInstalling(true);
    const installed = await install(plugin, values);
    setInstalling(false);
    if (installed) onClose();
  };

  return (
    <DialogFrame
      testId="plugin-config-dialog"
      title={`Configura ${name}`}
      description={plugin.description}
      onClose={onClose}
      footer={
        <>
          <DialogButton onClick={onClose}>Annulla</DialogButton>
          <DialogButton kind="primary" busy={installing} onClick={() => void submit()}>
            {installing ? (
              <>
                <LoaderCircle aria-hidden className="size-4 animate-spin" />
                Installazione...
              </>
            ) : (
              "Installa"
            )}
          </DialogButton>
        </>
      }
    >
      {fields.length ? (
        <ConfigForm fields={fields} values={values} onChange={change} />
      ) : (
        <p className="text-sm text-gray-600">Questo strumento non richiede configurazione.</p>
      )}
    </DialogFrame>
  );
}
