// What the hover card over a link shows and where.

const documentEndings = [".pdf", ".doc", ".docx", ".xls", ".xlsx", ".ppt", ".pptx", ".txt", ".csv"];

export const isDocumentLink = (href: string) => documentEndings.some((ending) => href.toLowerCase().endsWith(ending));

/** The link text without a leading "FONTE" and what separates it from the rest. */
export const cardLabel = (text: string) => text.replace(/^FONTE\s*[-–—:]?\s*/, "");

export const hostOf = (href: string) => {
  try {
    return new URL(href).host;
  } catch {
    return href;
  }
};

export const cardPosition = (link: { left: number; bottom: number }, windowWidth: number) => ({
  left: Math.min(link.left, windowWidth - 320),
  top: link.bottom + 8,
});
