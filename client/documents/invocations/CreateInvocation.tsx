// "/dc/documentemplate/:docTemplateId/create": a template's snapshots with their authors, and a new one.
import { FilePlus2, Search } from "lucide-react";
import { useEffect, useState } from "react";
import { Link, useParams } from "react-router";
import type { InvocationRecord, UserProfile } from "../../core/transport/catalogue";
import { useQuery } from "../../core/transport/hooks";
import { ScreenFrame } from "../../core/ui/ScreenFrame";
import { Spinner } from "../../core/ui/Spinner";

const emptyUser: UserProfile = { id: "", name: "", image: "" };

export function withAuthors(invocations: InvocationRecord[], users: UserProfile[]) {
  return invocations.map((invocation) => ({ invocation, user: users.find((user) => user.id === invocation.userId) ?? emptyUser }));
}

function Avatar({ user }: { user: UserProfile }) {
  const [fallback, setFallback] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setFallback(true), 600);
    return () => clearTimeout(timer);
  }, []);
  if (user.image) return <img src={user.image} alt="Immagine profilo" className="size-8 rounded-full object-cover" />;
  return (
    <span aria-label="Immagine profilo" className="flex size-8 items-center justify-center rounded-full bg-gray-200 text-xs font-semibold">
      {fallback ? (user.name ?? "").slice(0, 2).toUpperCase() : ""}
    </span>
  );
}

export function CreateInvocation() {
  const { docTemplateId = "" } = useParams();
  const [search, setSearch] = useState("");
  const invocations = useQuery("docTemplateInvocation.getInvocations", docTemplateId);
  const userIds = [...new Set((invocations.data ?? []).map((i) => i.userId).filter((id): id is string => typeof id === "string"))];
  const users = useQuery("auth.user.getUsers", userIds, { enabled: userIds.length > 0 });
  const fresh = useQuery("chat.bson", undefined, { staleTime: 0 });
  const loading = invocations.isLoading;
  const rows = withAuthors(invocations.data ?? [], users.data ?? []).filter(({ invocation }) =>
    (invocation.name ?? "").toLowerCase().includes(search.toLowerCase()),
  );
  const base = `/dc/documentemplate/${docTemplateId}/create`;

  return (
    <ScreenFrame title="...">
      <div className={`mx-auto flex max-w-3xl flex-col gap-4 px-6 py-10 ${loading ? "pointer-events-none" : ""}`}>
        <label className="flex items-center gap-2 rounded-full border border-gray-300 bg-white px-4 py-2">
          <Search aria-hidden className="size-4 text-gray-400" />
          <input value={search} onChange={(event) => setSearch(event.target.value)} placeholder="Cerca o seleziona un snapShot" className="min-w-0 flex-1 bg-transparent text-sm outline-none" />
          {loading && <Spinner className="size-4 text-gray-400" />}
        </label>
        {fresh.data && (
          <Link to={`${base}/${fresh.data}`} className="flex items-center gap-3 rounded-xl border border-gray-200 bg-white p-4 hover:border-blue-400">
            <FilePlus2 aria-hidden className="size-6 text-blue-600" />
            <span>
              <span className="block font-semibold">Blank</span>
              <span className="text-sm text-gray-500">Crea una nuovo shapshot</span>
            </span>
          </Link>
        )}
        <ul className="space-y-2">
          {rows.map(({ invocation, user }) => (
            <li key={invocation.id}>
              <Link to={`${base}/${invocation.id}`} className="flex items-center justify-between rounded-lg border border-gray-200 bg-white px-4 py-3 hover:border-blue-400">
                <span>{invocation.name || "SnapShot no name"}</span>
                <Avatar user={user} />
              </Link>
            </li>
          ))}
        </ul>
      </div>
    </ScreenFrame>
  );
}
