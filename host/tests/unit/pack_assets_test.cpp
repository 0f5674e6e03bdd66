#include "assets/embedded.hpp"
#include "assets/table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace veltrium::assets {
namespace {

// The table generated from tests/fixtures/pack/{client,static}.
TEST(PackedAssets, GeneratedTableRoundTrips) {
    const auto entries = embedded_entries();
    std::vector<std::string> paths;
    for (const Entry& e : entries) paths.emplace_back(e.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/assets/app.js", "/empty.txt", "/index.html",
                                               "/odd name \xc3\xa9.txt", "/sub/style.css"}));

    const Table table(entries);
    // The client build wins over a static file with the same path.
    EXPECT_EQ(decompress(table.resolve("/assets/app.js")), "export const from = \"client\";\n");
    EXPECT_EQ(decompress(table.resolve("/sub/style.css")), "body { color: red; }\n");
    EXPECT_EQ(decompress(table.resolve("/odd%20name%20%C3%A9.txt")), "plain text with a space and an accent\n");
    EXPECT_EQ(decompress(table.resolve("/empty.txt")), "");
    EXPECT_EQ(decompress(table.resolve("/")).substr(0, 36), "<!doctype html><title>client</title>");
}

// The first load's files lie together at the blob's start: the page, then what it names in order.
TEST(PackedAssets, PageAndWhatItNamesComeFirstInTheBlob) {
    std::vector<Entry> entries(embedded_entries().begin(), embedded_entries().end());
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.data < b.data; });
    std::vector<std::string> paths;
    for (const Entry& e : entries) paths.emplace_back(e.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/index.html", "/sub/style.css", "/assets/app.js", "/empty.txt",
                                               "/odd name \xc3\xa9.txt"}));
}

}  // namespace
}  // namespace veltrium::assets
