/*
 * Picks a MIME type by comparing the end of the file name with a table of extensions and, when
 * none fits, by testing the bytes for known signatures. Extensions go first because formats such
 * as CSS carry no signature. The returned views point at string literals, so they stay valid for
 * the whole run.
 */
#include "assets/content_type.hpp"

#include <array>
#include <utility>

namespace veltrium::assets {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kByExtension{{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".ico", "image/vnd.microsoft.icon"},
    {".svg", "image/svg+xml"},
    {".mp4", "video/mp4"},
    {".webm", "video/webm"},
    {".txt", "text/plain"},
    {".xml", "text/xml"},
}};

bool at(std::string_view bytes, std::size_t offset, std::string_view magic) {
    // The size test must come first: substr throws when the offset lies past the end, so a 3-byte
    // file just fails a test at offset 8.
    return bytes.size() >= offset + magic.size() && bytes.substr(offset, magic.size()) == magic;
}

std::string_view by_content(std::string_view b) {
    using namespace std::string_view_literals;
    if (at(b, 0, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
    if (at(b, 0, "\xff\xd8\xff"sv)) return "image/jpeg";
    if (at(b, 0, "GIF87a"sv) || at(b, 0, "GIF89a"sv)) return "image/gif";
    if (at(b, 0, "RIFF"sv) && at(b, 8, "WEBP"sv)) return "image/webp";
    if (at(b, 0, "wOFF"sv)) return "font/woff";
    if (at(b, 0, "wOF2"sv)) return "font/woff2";
    // The sv suffix keeps the NUL bytes. Made from a plain literal, the view would end before the
    // first one and match every file.
    if (at(b, 0, "\x00\x01\x00\x00"sv) || at(b, 0, "true"sv)) return "font/ttf";
    if (at(b, 0, "OTTO"sv)) return "font/otf";
    if (at(b, 34, "LP"sv)) return "application/vnd.ms-fontobject";
    if (at(b, 4, "ftyp"sv)) return "video/mp4";
    if (at(b, 0, "%PDF-"sv)) return "application/pdf";
    return "application/octet-stream";
}

}  // namespace

std::string_view content_type(std::string_view path, std::string_view bytes) {
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (const auto& [ext, type] : kByExtension) {
        // A file named just ".js" is left to the byte tests, and so is "A.JS", since case counts.
        if (name.size() > ext.size() && name.ends_with(ext)) return type;
    }
    return by_content(bytes);
}

}  // namespace veltrium::assets
