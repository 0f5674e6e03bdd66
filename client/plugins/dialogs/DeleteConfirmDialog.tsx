import { TriangleAlert } from "lucide-react";
import type { InstalledPlugin } from "../model/records";
import { DialogButton, DialogFrame } from "../ui/DialogFrame";

export function DeleteConfirmDialog({ plugin, onCancel, onConfirm }: { plugin: InstalledPlugin; onCancel: () => void; onConfirm: () => void }) {
  return (
    <DialogFrame
      title={
        <span className="flex items-center gap-2">
          <TriangleAlert aria-hidden className="size-5 text-red-500" />
          Conferma eliminazione
        </span>
      }
      description={`Sei sicuro di voler rimuovere lo strumento "${plugin.name}"? Questa azione non può essere annullata e il container Docker associato verrà fermato.`}
      onClose={onCancel}
      footer={
        <>
          <DialogButton onClick={onCancel}>Annulla</DialogButton>
          <DialogButton kind="destructive" onClick={onConfirm}>
            Elimina
          </DialogButton>
        </>
      }
    />
  );
}
