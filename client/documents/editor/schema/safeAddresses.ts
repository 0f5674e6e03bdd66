// Which addresses may stand in a document: links open the web or a mail program, pictures come
// from the web or from inside the document.

export const isAllowedLink = (url: string | null | undefined) => typeof url === "string" && /^(https?:\/\/|mailto:)/i.test(url.trim());

export const isAllowedImage = (src: string | null | undefined) =>
  typeof src === "string" && (/^https?:\/\//i.test(src.trim()) || /^data:image\/[a-z0-9.+-]+[;,]/i.test(src.trim()) || /^\/(?!\/)/.test(src.trim()));
