#include "update/endpoint.hpp"
#include "update/manifest.hpp"
#include "update/semver.hpp"

#include <gtest/gtest.h>

namespace veltrium::update {
namespace {

TEST(Semver, OrdersReleasesAndPreReleases) {
    // Each version ranks strictly above the one before it.
    const char* ascending[] = {"0.9.9",       "1.0.0-alpha",      "1.0.0-alpha.1", "1.0.0-alpha.beta",
                               "1.0.0-beta",  "1.0.0-beta.2",     "1.0.0-beta.11", "1.0.0-rc.1",
                               "1.0.0",       "1.0.1",            "1.2.0",         "2.1.0",
                               "2.10.0"};
    for (std::size_t i = 1; i < std::size(ascending); ++i) {
        const auto lower = parse_version(ascending[i - 1]), higher = parse_version(ascending[i]);
        ASSERT_TRUE(lower && higher) << ascending[i];
        EXPECT_LT(compare(*lower, *higher), 0) << ascending[i - 1] << " < " << ascending[i];
        EXPECT_GT(compare(*higher, *lower), 0);
    }
    EXPECT_EQ(compare(*parse_version("v2.1.0+build.7"), *parse_version("2.1.0")), 0);
}

TEST(Semver, RejectsWhatIsNotASemanticVersion) {
    for (const char* bad : {"", "2.1", "2.1.0.1", "02.1.0", "2.1.0-", "2.1.0-01", "2.1.x", "2.1.0+", "latest"}) {
        EXPECT_FALSE(parse_version(bad)) << bad;
    }
}

TEST(Endpoint, ReplacesPlainAndPercentEncodedPlaceholders) {
    EXPECT_EQ(expand_endpoint("https://u.example/{{target}}/{{arch}}/{{current_version}}?v=%7B%7Bcurrent_version%7D%7D"
                              "&t=%7B%7Btarget%7D%7D",
                              "2.1.0"),
              "https://u.example/linux/" + arch_name() + "/2.1.0?v=2.1.0&t=linux");
    EXPECT_EQ(expected_manifest_url("https://u.example:8443/x/{{target}}/latest.json?q=1"),
              "https://u.example:8443/update/linux/" + arch_name() + "/latest.json");
    EXPECT_TRUE(is_https("https://u.example/a"));
    EXPECT_FALSE(is_https("http://u.example/a"));
    EXPECT_FALSE(is_https("file:///etc/passwd"));
}

TEST(Manifest, RefusesAnOverlongDateInsteadOfOverflowingTheStack) {
    const nlohmann::json manifest = {{"version", "1.0.0"},
                                     {"pub_date", "2026-01-01T00:00:00." + std::string(1'000'000, '1') + "Z"},
                                     {"url", "https://u.example/p"},
                                     {"signature", "c2ln"}};
    EXPECT_THROW(parse_manifest(manifest), ManifestError);
    EXPECT_EQ(parse_manifest({{"version", "1.0.0"},
                              {"pub_date", "2026-01-01T00:00:00.123456789+02:00"},
                              {"url", "https://u.example/p"},
                              {"signature", "c2ln"}})
                  .date,
              "2026-01-01 00:00:00 +02:00");
}

}  // namespace
}  // namespace veltrium::update
