/*
 * Splits the content security policy into directives and checks which sources they name. Scripts
 * and the closed directives are compared as exact sets, while images are checked against a list of
 * needed and a list of refused sources. Both tests parse the same constant through directives, so
 * a repeated directive fails them both.
 */
#include "assets/scheme_handler.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace veltrium::assets {
namespace {

// Directive name -> its sources, as a browser reads the header.
std::map<std::string, std::set<std::string>> directives(std::string_view policy) {
    std::map<std::string, std::set<std::string>> parsed;
    // The braces matter: with parentheses this line would declare a function instead of a stream.
    std::stringstream all{std::string(policy)};
    for (std::string directive; std::getline(all, directive, ';');) {
        std::stringstream words(directive);
        std::string name;
        // A trailing semicolon or a blank piece between two semicolons holds no name and is
        // skipped.
        if (!(words >> name)) continue;
        EXPECT_FALSE(parsed.contains(name)) << "a repeated directive is ignored: " << name;
        // Creates the entry even when no sources follow, so a directive with an empty list still
        // counts as present.
        auto& sources = parsed[name];
        for (std::string source; words >> source;) sources.insert(source);
    }
    return parsed;
}

TEST(ContentSecurityPolicy, ScriptsStayLocalAndRequestsReachAnyAppliance) {
    const auto policy = directives(kContentSecurityPolicy);
    EXPECT_EQ(policy.at("script-src"), (std::set<std::string>{"'self'"}));
    for (const char* closed : {"object-src", "base-uri", "frame-src", "form-action"}) {
        // A missing directive makes at throw, which fails the test as well.
        EXPECT_EQ(policy.at(closed), (std::set<std::string>{"'none'"})) << closed;
    }
    // A connect-src or default-src would cut the page off from the appliance.
    EXPECT_FALSE(policy.contains("connect-src"));
    EXPECT_FALSE(policy.contains("default-src"));
}

TEST(ContentSecurityPolicy, PicturesComeOnlyFromTheAppDataBlobOrTheWeb) {
    const auto policy = directives(kContentSecurityPolicy);
    // With no default-src to fall back on, leaving out img-src would let images load from
    // anywhere.
    ASSERT_TRUE(policy.contains("img-src"));
    const auto& images = policy.at("img-src");
    for (const char* needed : {"'self'", "data:", "blob:", "http:", "https:"}) {
        EXPECT_TRUE(images.contains(needed)) << needed;
    }
    for (const char* refused : {"*", "file:", "ftp:", "filesystem:", "'unsafe-inline'"}) {
        EXPECT_FALSE(images.contains(refused)) << refused;
    }
}

}  // namespace
}  // namespace veltrium::assets
