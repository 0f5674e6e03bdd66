import type { MutationPath } from "./catalogue";

/**
 * Whether a mutation may be sent again by itself after a failure. A failure may be a lost answer
 * to a call the server did carry out, so only calls that set a value (and change nothing more
 * when repeated) are repeated; calls that create, start, toggle or delete something never are.
 */
const repeatable: Record<MutationPath, boolean> = {
  "artifactState.markViewed": true,
  "auth.user.deleteUser": false,
  "auth.user.searchUsers": true,
  "auth.user.updateLanguage": true,
  "auth.user.updateUser": true,
  "auth.user.updateboxAdress": true,
  "chat.bsonmutation": false,
  "chat.createCustomChat": false,
  "chat.deleteChat": false,
  "chat.setChat": true,
  "chat.updateToolSettings": true,
  "docTemplate.add": false,
  "docTemplate.delete": false,
  "docTemplate.extractFromDocument": false,
  "docTemplate.save": true,
  "docTemplate.update": true,
  "docTemplateInvocation.createFile": false,
  "docTemplateInvocation.deleteFile": false,
  "docTemplateInvocation.upsetInvocation": false,
  "editor.createBlank": false,
  "editor.delete": false,
  "editor.setEditor": true,
  "editor.update": true,
  "interaction.setLove": true,
  "plugIn.delete": false,
  "plugIn.installFromRegistry": false,
  "plugIn.startContainer": false,
  "plugIn.stopContainer": false,
  "plugIn.toggle": false,
  "plugIn.updateFromRegistry": false,
  "plugIn.updateUserConfig": true,
  "storage.generateV4UploadSignedUrl": true,
  "user.createUserPermission": false,
  "user.deletePermisson": false,
  "user.updateToolSettings": true,
  "user.updateUserPermisson": true,
  "vector.add": false,
  "vector.checkfolder": true,
  "vector.delete": false,
  "vector.startGraphRAGAnalysis": false,
  "vector.syncFolder": false,
  "vector.update": true,
};

/** Whether a failed call of `path` may be retried by the cache's default (once, 1 s later). */
export function mayRetryMutation(path: MutationPath): boolean {
  return repeatable[path];
}
