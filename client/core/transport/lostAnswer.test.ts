import { describe, expect, it } from "vitest";
import { createOnce, deleteOnce } from "./lostAnswer";
import { ProcedureError } from "./errors";
import type { ProcedureClient } from "./procedureClient";

type Folder = { id: string; name: string };

/** An appliance holding `stored`; `create` stands for the create call and may change what is stored. */
function appliance(stored: Folder[]) {
  let reads = 0;
  const client: ProcedureClient = {
    boxAddress: "http://box.test",
    token: "t",
    call: async () => {
      reads++;
      return [...stored];
    },
  };
  return { client, reads: () => reads };
}

const unanswered = () => new ProcedureError("Nessuna risposta", { cause: new TypeError("Failed to fetch") });
const refused = () => new ProcedureError("Simulated failure", { status: 500, shape: { code: -32603, message: "x" } });
const target = { list: "vector.getAll" as const, matches: (item: { name: string }) => item.name === "Nuova" };

describe("createOnce", () => {
  it("an answered create is the created item; the list is read once, before", async () => {
    const { client, reads } = appliance([]);
    await expect(createOnce(client, target, async () => ({ id: "f2", name: "Nuova" }))).resolves.toEqual({ id: "f2", name: "Nuova" });
    expect(reads()).toBe(1);
  });

  it("a lost answer: the item the appliance made is found in the list read again, not made twice", async () => {
    const stored: Folder[] = [{ id: "f1", name: "Manuali" }];
    const { client } = appliance(stored);
    let sent = 0;
    const created = await createOnce(client, target, async () => {
      sent++;
      stored.push({ id: "f2", name: "Nuova" });
      throw unanswered();
    });
    expect(created).toEqual({ id: "f2", name: "Nuova" });
    expect(sent).toBe(1);
  });

  it.each([
    ["no item was made", [{ id: "f1", name: "Manuali" }], []],
    ["only an item of that name from before", [{ id: "f1", name: "Nuova" }], []],
    ["only a new item of another name", [], [{ id: "f3", name: "Altra" }]],
  ])("a failure without answer is reported when %s", async (_, before: Folder[], added: Folder[]) => {
    const stored = [...before];
    const { client } = appliance(stored);
    const error = unanswered();
    await expect(
      createOnce(client, target, async () => {
        stored.push(...added);
        throw error;
      }),
    ).rejects.toBe(error);
  });

  it("an error answer is reported as it came, without reading the list again", async () => {
    const stored: Folder[] = [];
    const { client, reads } = appliance(stored);
    const error = refused();
    await expect(
      createOnce(client, target, async () => {
        stored.push({ id: "f2", name: "Nuova" });
        throw error;
      }),
    ).rejects.toBe(error);
    expect(reads()).toBe(1);
  });

  it("the list unreadable after a lost answer: the create's own failure is reported", async () => {
    let reads = 0;
    const client: ProcedureClient = {
      boxAddress: "http://box.test",
      token: "t",
      call: async () => {
        if (++reads > 1) throw unanswered();
        return [];
      },
    };
    const error = unanswered();
    await expect(createOnce(client, target, () => Promise.reject(error))).rejects.toBe(error);
  });
});

describe("deleteOnce", () => {
  const target = { list: "vector.getAll" as const, id: "f1" };

  it("a lost answer to a deletion that happened is taken as done", async () => {
    const stored: Folder[] = [{ id: "f1", name: "Manuali" }, { id: "f2", name: "Altra" }];
    const { client } = appliance(stored);
    const answer = await deleteOnce(client, target, async () => {
      stored.splice(0, 1);
      throw unanswered();
    });
    expect(answer).toBeUndefined();
  });

  it.each([
    ["a failure without answer, the item still there", unanswered],
    ["an error answer, the item gone all the same", refused],
  ])("%s is reported", async (_, failure) => {
    const stored: Folder[] = [{ id: "f1", name: "Manuali" }];
    const { client } = appliance(stored);
    const error = failure();
    await expect(
      deleteOnce(client, target, async () => {
        if (failure === refused) stored.splice(0, 1);
        throw error;
      }),
    ).rejects.toBe(error);
  });

  it("an answered deletion gives its answer without reading the list", async () => {
    const { client, reads } = appliance([]);
    await expect(deleteOnce(client, target, async () => "ok")).resolves.toBe("ok");
    expect(reads()).toBe(0);
  });
});
