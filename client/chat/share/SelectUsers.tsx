import { useEffect, useMemo, useState } from "react";
import AsyncSelect from "react-select/async";
import { useText } from "../../core/i18n";
import { useTransport } from "../../core/transport/transportContext";
import { Spinner } from "../../core/ui/Spinner";
import { CustomOptionComponent } from "./CustomOptionComponent";
import { rightChoices, rightOf, type PermissionEntry, type Profile, type Right } from "./permissions";
import { UserIdentity } from "./UserAvatar";
import { createUserSearch } from "./userSearch";

const SEARCH_TIMEOUT_MS = 15_000;

type Props = {
  itemId: string;
  entries: readonly PermissionEntry[];
  userIds: readonly string[];
  pending: ReadonlySet<string>;
  onAdd: (user: Profile) => void;
  onChangeRight: (userId: string, right: Right) => void;
  /** Shows the rows without the search field and with their rights fixed. */
  readOnly?: boolean;
};

function Hint({ title, line }: { title: string; line: string }) {
  return (
    <span className="flex flex-col items-center gap-1 py-2 text-sm">
      <span className="font-medium text-gray-700">{title}</span>
      <span className="text-xs text-gray-500">{line}</span>
    </span>
  );
}

function Updating() {
  return (
    <span className="flex items-center gap-2 text-sm text-gray-500">
      <Spinner className="size-4 text-gray-400" />
      Updating...
    </span>
  );
}

/** The search field that adds people, and one row per grant with its right. */
export function SelectUsers({ itemId, entries, userIds, pending, onAdd, onChangeRight, readOnly = false }: Props) {
  const t = useText();
  const transport = useTransport();
  const placeholder = t("shareWith") || "Search by name or email...";
  const yetKey = userIds.join(",");

  // A new search (and fresh remembered answers) whenever the set of grant holders changes.
  const load = useMemo(() => {
    const yet = yetKey ? yetKey.split(",") : [];
    return createUserSearch(
      (query) =>
        transport
          .getClient()
          .call("mutation", "auth.user.searchUsers", { id: itemId, query, yet }, { signal: AbortSignal.timeout(SEARCH_TIMEOUT_MS) })
          .then((found) => (found as Profile[]).filter((user) => !yet.includes(user.id))),
    );
  }, [transport, itemId, yetKey]);

  const [defaults, setDefaults] = useState<Profile[]>([]);
  useEffect(() => {
    let live = true;
    void load("").then((found) => live && setDefaults(found));
    return () => {
      live = false;
    };
  }, [load]);

  return (
    <>
      {!readOnly && (
        <AsyncSelect<Profile, false>
          aria-label={placeholder}
          placeholder={placeholder}
          loadOptions={load}
          defaultOptions={defaults}
          value={null}
          isClearable={false}
          controlShouldRenderValue={false}
          getOptionLabel={(user) => user.name ?? ""}
          getOptionValue={(user) => user.id}
          onChange={(user) => user && onAdd(user)}
          components={{ Option: CustomOptionComponent }}
          noOptionsMessage={({ inputValue }) =>
            inputValue ? (
              <Hint title="No users found" line="Try searching with a different name or email" />
            ) : (
              <Hint title="No team members available" line="Start typing to search for users to share with" />
            )
          }
          loadingMessage={() => (
            <span className="flex items-center justify-center gap-2 text-sm text-gray-500">
              <Spinner className="size-4 text-gray-400" />
              Searching users...
            </span>
          )}
        />
      )}
      {entries.length > 0 && (
        <div className="mt-6">
          <h4 className="mb-2 text-sm font-medium text-gray-700">Team members with access</h4>
          <ul className="flex flex-col divide-y divide-gray-100" aria-label="Team members with access">
            {entries.map((entry) => (
              <li key={entry.userId} className="flex items-center justify-between gap-3 py-2" data-user={entry.userId}>
                <UserIdentity name={entry.name} email={entry.email} image={entry.image} />
                {pending.has(entry.userId) ? (
                  <Updating />
                ) : (
                  <select
                    aria-label={`Access for ${entry.name || entry.email || entry.userId}`}
                    className="rounded-md border border-gray-200 bg-white px-2 py-1 text-sm"
                    value={rightOf(entry)}
                    disabled={readOnly}
                    onChange={(event) => onChangeRight(entry.userId, Number(event.target.value) as Right)}
                  >
                    {rightChoices.map((choice) => (
                      <option key={choice.value} value={choice.value}>
                        {choice.label}
                      </option>
                    ))}
                  </select>
                )}
              </li>
            ))}
          </ul>
        </div>
      )}
    </>
  );
}
