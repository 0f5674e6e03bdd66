/*
 * Tests the lookup of embedded page files, their decompression and the choice of content type.
 * Fixture compresses small bodies with Brotli and builds the entries that a Table is made from;
 * the table tests then resolve request paths against it and compare the path served, not the body.
 * Entries point into the Fixture's storage, so it must outlive the Table. The content type test
 * needs no table.
 */
#include "assets/content_type.hpp"
#include "assets/table.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace veltrium::assets {
namespace {

// A small table like the generated one, with compressed bodies.
class Fixture {
public:
    Fixture& add(std::string path, std::string body) {
        std::string packed(BrotliEncoderMaxCompressedSize(body.size()) + 16, '\0');
        // Goes in as the room in the buffer and comes back as the compressed length, to which the
        // buffer is then cut.
        size_t size = packed.size();
        EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, body.size(),
                                          reinterpret_cast<const uint8_t*>(body.data()), &size,
                                          reinterpret_cast<uint8_t*>(packed.data())));
        packed.resize(size);
        paths_.push_back(std::move(path));
        blobs_.push_back(std::move(packed));
        entries_.push_back(Entry{paths_.back(), reinterpret_cast<const unsigned char*>(blobs_.back().data()),
                                 blobs_.back().size(), body.size()});
        return *this;
    }
    std::vector<Entry>& entries() { return entries_; }

private:
    // Deques, because push_back leaves existing elements where they are. In a vector, growth could
    // move short strings and leave the entries pointing at freed memory. Copying a Fixture would
    // leave the copy's entries pointing into the original.
    std::deque<std::string> paths_;
    std::deque<std::string> blobs_;
    std::vector<Entry> entries_;
};

Fixture site() {
    Fixture f;
    f.add("/index.html", "<shell>")
        .add("/about.html", "about")
        .add("/docs/index.html", "docs")
        .add("/assets/app.js", "console.log(1)")
        .add("/a b.txt", "spaced");
    return f;
}

TEST(AssetTable, ResolvesExactThenFallbacks) {
    Fixture f = site();
    const Table table(f.entries());
    // The exact path wins, then the path with .html, then its index.html, and last the shell.
    // Escapes are decoded first, so app%2Ejs finds app.js, and even a missing script gets the
    // shell.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/assets/app.js", "/assets/app.js"},
        {"/", "/index.html"},
        {"/about", "/about.html"},
        {"/docs", "/docs/index.html"},
        {"/docs/", "/docs/index.html"},
        {"/assets/missing.js", "/index.html"},
        {"/settings/profile", "/index.html"},
        {"/a%20b.txt", "/a b.txt"},
        {"/assets/app%2Ejs", "/assets/app.js"},
        {"", "/index.html"},
    };
    for (const auto& [request, served] : cases) {
        EXPECT_EQ(table.resolve(request).path, served) << request;
    }
}

TEST(AssetTable, HostilePathsGetTheShell) {
    Fixture f = site();
    // Makes the target exist in the table. Without it a traversal that got through would find
    // nothing and fall back to the shell, and the test would pass for the wrong reason.
    f.add("/etc/passwd", "not reachable by a crafted path");
    const Table table(f.entries());
    // An encoded slash is refused even where decoding would name a real file. The length 19 keeps
    // the NUL inside the string: 14 characters, the NUL, then ".png".
    const std::vector<std::string> cases = {
        "/../etc/passwd",    "/assets/../../etc/passwd", "/assets%2Fapp.js", "/assets%2fapp.js",
        "/assets/app.js%00", std::string("/assets/app.js\0.png", 19), "/%zz", "/%4",
        "/%",                "/..%2Fetc%2Fpasswd",
    };
    for (const std::string& request : cases) {
        EXPECT_EQ(table.resolve(request).path, "/index.html") << request;
    }
}

TEST(AssetTable, DecompressesPerRequestAndRejectsCorruptData) {
    Fixture f = site();
    const Table table(f.entries());
    EXPECT_EQ(decompress(table.resolve("/about")), "about");

    // A copy, so the table's own entry stays intact. It keeps the original uncompressed size and
    // gets bytes that are no Brotli stream.
    Entry broken = *table.find("/about.html");
    const unsigned char garbage[] = {0xff, 0xff, 0xff, 0xff};
    broken.data = garbage;
    broken.size = sizeof garbage;
    EXPECT_THROW(decompress(broken), std::runtime_error);
}

TEST(AssetTable, RequiresTheDocumentShell) {
    Fixture f;
    f.add("/app.js", "x");
    // The constructor itself must throw, since every failed lookup falls back to /index.html.
    EXPECT_THROW(Table{f.entries()}, std::invalid_argument);
}

TEST(ContentType, ByExtensionThenContent) {
    using namespace std::string_literals;
    const std::string png = "\x89PNG\r\n\x1a\n rest"s;
    // This format is recognised by the letters LP at offsets 34 and 35, not by its first bytes, so
    // the sample needs more than 36 bytes.
    std::string eot(40, '\0');
    eot[34] = 'L';
    eot[35] = 'P';
    struct Case {
        std::string path, bytes, type;
    };
    // Rows with empty bytes are decided by the extension, the image and font rows with bytes by
    // their content. So /anim is a GIF without an extension, while /icon.png with other content is
    // not a PNG. In /.html nothing precedes the dot, so it does not count as an extension.
    const std::vector<Case> cases = {
        {"/index.html", "", "text/html"},
        {"/assets/app.js", "", "text/javascript"},
        {"/assets/worker.mjs", "", "text/javascript"},
        {"/assets/index.css", "", "text/css"},
        {"/manifest.json", "", "application/json"},
        {"/favicon.ico", "", "image/vnd.microsoft.icon"},
        {"/logo.svg", "", "image/svg+xml"},
        {"/assets/intro.mp4", "", "video/mp4"},
        {"/intro.webm", "", "video/webm"},
        {"/icon-192x192.png", png, "image/png"},
        {"/assets/photo.jpg", "\xff\xd8\xff\xe0"s, "image/jpeg"},
        {"/anim", "GIF89a..", "image/gif"},
        {"/pic", "RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
        {"/font/Age-Normal.woff", "wOFF\0\1"s, "font/woff"},
        {"/assets/inter.woff2", "wOF2\0\1"s, "font/woff2"},
        {"/font/Age-Normal.ttf", "\0\1\0\0\0\x10"s, "font/ttf"},
        {"/font/x.otf", "OTTO", "font/otf"},
        {"/font/Age-Normal.eot", eot, "application/vnd.ms-fontobject"},
        {"/icon.png", "not a picture", "application/octet-stream"},
        {"/noext", "", "application/octet-stream"},
        {"/.html", "", "application/octet-stream"},
    };
    for (const Case& c : cases) EXPECT_EQ(content_type(c.path, c.bytes), c.type) << c.path;
}

}  // namespace
}  // namespace veltrium::assets
