import { Eye, EyeOff } from "lucide-react";
import { useState, type ReactNode } from "react";

/** A field drawn as dots until its eye button is pressed; `children` draws it, told whether to hide. */
export function Masked({ masked, children }: { masked: boolean; children: (hidden: boolean) => ReactNode }) {
  const [shown, setShown] = useState(false);
  if (!masked) return children(false);
  return (
    <div className="flex min-w-0 flex-1 items-start gap-1">
      {children(!shown)}
      <button
        type="button"
        // Named without the field's name, so the field alone answers to it.
        aria-label={shown ? "Nascondi valore" : "Mostra valore"}
        aria-pressed={shown}
        onClick={() => setShown(!shown)}
        className="flex size-9 shrink-0 items-center justify-center rounded-md text-gray-500 hover:bg-gray-100"
      >
        {shown ? <EyeOff aria-hidden className="size-4" /> : <Eye aria-hidden className="size-4" />}
      </button>
    </div>
  );
}

/** Dots in place of the characters of a text area. */
export const hiddenTextClass = "[-webkit-text-security:disc]";
