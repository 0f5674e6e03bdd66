import { z } from "zod";
import { createHmac } from "node:crypto";
import { TRPCError } from "@trpc/server";
import { mayUpload } from "../appliance/fileAccess.ts";
import { authedProcedure, router } from "./core.ts";

/** Signature of a storage PUT: HMAC over key and expiry with the server secret. */
export function storageSignature(secret: string, key: string, expires: number): string {
  return createHmac("sha256", secret).update(`${key}\n${expires}`).digest("hex");
}

export const storageRouter = router({
  generateV4UploadSignedUrl: authedProcedure
    .input(z.strictObject({ name: z.string().min(1), path: z.string(), contentType: z.string() }))
    .mutation(({ ctx, input }) => {
      const key = input.path + input.name;
      if (!mayUpload(ctx.state, ctx.user, key)) throw new TRPCError({ code: "FORBIDDEN", message: `No access to ${key}` });
      const expires = Date.now() + 15 * 60 * 1000;
      const sig = storageSignature(ctx.deps.options.jwtSecret, key, expires);
      const query = new URLSearchParams({ expires: String(expires), sig, type: input.contentType });
      return { url: `${ctx.deps.urls.appliance}/storage/${encodeURI(key)}?${query}`, method: "PUT" };
    }),
});
