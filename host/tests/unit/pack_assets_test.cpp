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
    EXPECT_EQ(decompress(table.resolve("/")), "<!doctype html><title>client</title>\n");
}

}  // namespace
}  // namespace veltrium::assets
