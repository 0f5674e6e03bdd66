import { useEffect, useState } from "react";
import { initials } from "./permissions";

const FALLBACK_DELAY_MS = 600;

/** The user's picture; when it cannot be shown, after 600 ms the first two letters of the name. */
export function UserAvatar({ name, image }: { name?: string | null; image?: string | null }) {
  const [broken, setBroken] = useState<string | null>(null);
  const [lettersFor, setLettersFor] = useState<string | null>(null);
  const showPicture = Boolean(image) && broken !== image;
  const key = image ?? "";

  useEffect(() => {
    if (showPicture) return;
    const timer = setTimeout(() => setLettersFor(key), FALLBACK_DELAY_MS);
    return () => clearTimeout(timer);
  }, [showPicture, key]);

  return (
    <span className="flex size-8 shrink-0 items-center justify-center overflow-hidden rounded-full bg-gray-200 text-xs font-semibold text-gray-700" aria-hidden="true">
      {showPicture ? (
        <img src={image ?? undefined} alt="" className="size-full object-cover" onError={() => setBroken(image ?? null)} />
      ) : lettersFor === key ? (
        initials(name)
      ) : null}
    </span>
  );
}

export function UserIdentity({ name, email, image }: { name?: string | null; email?: string | null; image?: string | null }) {
  return (
    <span className="flex min-w-0 items-center gap-3">
      <UserAvatar name={name} image={image} />
      <span className="flex min-w-0 flex-col">
        <span className="truncate text-sm font-medium text-gray-900">{name}</span>
        <span className="truncate text-xs text-gray-500">{email}</span>
      </span>
    </span>
  );
}
