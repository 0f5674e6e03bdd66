import { keepPreviousData } from "@tanstack/react-query";
import { useCallback, useMemo, useRef, useState } from "react";
import type { PermissionRecord, SharedItem } from "../../core/transport/catalogue";
import { useMutation, useQuery, useTRPCUtils } from "../../core/transport/hooks";
import { doneIfSeen } from "../../core/transport/lostAnswer";
import { useTransport } from "../../core/transport/transportContext";
import { toast } from "../../core/ui/toast";
import { mergeProfiles, planRightChange, type PermissionEntry, type Profile, type Right } from "./permissions";

const noIds: readonly string[] = [];

/**
 * The grants of one item merged with their holders' profiles, and the changes the block makes.
 * Every change is shown at once and its row reads "Updating..." until the reloaded list confirms
 * it; a change the appliance refuses puts the row back as it was and says so. A change whose answer
 * was lost counts as done once the grants read again show it.
 */
export function useShareSection({ id, table }: SharedItem) {
  const utils = useTRPCUtils();
  const transport = useTransport();
  const item = useMemo(() => ({ id, table }), [id, table]);
  const grants = useQuery("user.getListOfUsersPermisson", item, { enabled: id !== "" });
  const userIds = useMemo(() => grants.data?.map((grant) => grant.userId) ?? noIds, [grants.data]);
  const profiles = useQuery("auth.user.getUsers", [...userIds], { enabled: userIds.length > 0, placeholderData: keepPreviousData });
  // Users picked here keep their name and picture while their profile is being fetched.
  const [picked, setPicked] = useState<readonly Profile[]>([]);
  const entries = useMemo(
    () => mergeProfiles(grants.data, [...picked, ...((profiles.data as Profile[] | undefined) ?? [])]),
    [grants.data, picked, profiles.data],
  );

  const createGrant = useMutation("user.createUserPermission", { retry: false });
  const updateGrant = useMutation("user.updateUserPermisson", { retry: false });
  const deleteGrant = useMutation("user.deletePermisson", { retry: false });

  const busy = useRef(new Set<string>());
  const [pending, setPending] = useState<ReadonlySet<string>>(new Set());
  const mark = useCallback((userId: string, on: boolean) => {
    if (on) busy.current.add(userId);
    else busy.current.delete(userId);
    setPending(new Set(busy.current));
  }, []);

  const edit = useCallback(
    (change: (list: PermissionRecord[]) => PermissionRecord[]) =>
      utils.setData("user.getListOfUsersPermisson", item, (list) => (list ? change(list) : list)),
    [utils, item],
  );

  const grantsNow = useCallback(
    async () => (await transport.getClient().call("query", "user.getListOfUsersPermisson", item)) as PermissionRecord[],
    [transport, item],
  );

  /** Runs one change for `userId`: shown at once, confirmed by a reload, undone when refused; `took` tells whether the grants hold it. */
  const run = useCallback(
    async (
      userId: string,
      apply: () => void,
      undo: () => void,
      send: () => Promise<unknown>,
      took: (grant: PermissionRecord | undefined) => boolean,
      failure: string,
    ) => {
      mark(userId, true);
      await utils.cancel("user.getListOfUsersPermisson", item);
      apply();
      try {
        await doneIfSeen(grantsNow, (list) => took(list.find((grant) => grant.userId === userId)), send);
      } catch (error) {
        console.error("Permission change error:", error);
        undo();
        toast.error(failure);
      }
      await utils.invalidate("user.getListOfUsersPermisson", item).catch(() => undefined);
      mark(userId, false);
    },
    [utils, item, mark, grantsNow],
  );

  const add = useCallback(
    (user: Profile) => {
      if (busy.current.has(user.id) || userIds.includes(user.id)) return;
      setPicked((list) => [...list.filter((known) => known.id !== user.id), user]);
      const row: PermissionRecord = { userId: user.id, editor: false, owner: false, name: user.name, email: user.email, image: user.image };
      void run(
        user.id,
        () => edit((list) => [...list, row]),
        () => edit((list) => list.filter((grant) => grant.userId !== user.id)),
        () => createGrant.mutateAsync({ ...item, userId: user.id, editor: false, owner: false }),
        (grant) => grant !== undefined,
        "Could not share with this user",
      );
    },
    [userIds, run, edit, createGrant, item],
  );

  const changeRight = useCallback(
    (userId: string, right: Right) => {
      if (busy.current.has(userId)) return;
      const plan = planRightChange(entries, userId, right);
      if (plan.kind === "unchanged") return;
      if (plan.kind === "refused") {
        toast.error("You need at least one owner");
        return;
      }
      const before = grants.data ?? [];
      const index = before.findIndex((grant) => grant.userId === userId);
      const previous = before[index];
      const undo = () =>
        edit((list) => {
          const rest = list.filter((grant) => grant.userId !== userId);
          return [...rest.slice(0, index), previous, ...rest.slice(index)];
        });
      if (plan.kind === "delete") {
        void run(
          userId,
          () => undefined,
          undo,
          () => deleteGrant.mutateAsync({ ...item, userId }),
          (grant) => grant === undefined,
          "Could not remove access",
        );
        return;
      }
      void run(
        userId,
        () => edit((list) => list.map((grant) => (grant.userId === userId ? { ...grant, ...plan.grant } : grant))),
        undo,
        () => updateGrant.mutateAsync({ ...item, userId, ...plan.grant }),
        (grant) => grant?.owner === plan.grant.owner && grant.editor === plan.grant.editor,
        "Could not change access",
      );
    },
    [entries, grants.data, run, edit, deleteGrant, updateGrant, item],
  );

  return {
    entries: entries as PermissionEntry[],
    loaded: grants.data !== undefined,
    userIds,
    pending,
    add,
    changeRight,
  };
}
