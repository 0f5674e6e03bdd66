#include "opener/opener.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace veltrium::opener {
namespace {

TEST(Opener, OnlyWebMailAndPhoneLinks) {
    for (const char* url : {"http://example.com/", "https://example.com/a?b=c", "HTTPS://EXAMPLE.COM",
                            "mailto:someone@example.com", "tel:+390612345"}) {
        EXPECT_EQ(check_openable(url), std::nullopt) << url;
    }
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "veltrium://a", "app://localhost/",
                            "smb://host/share", "data:text/html,x", "", "not a url", "/relative"}) {
        EXPECT_NE(check_openable(url), std::nullopt) << url;
    }
    EXPECT_EQ(check_openable("ftp://example.com"), "not allowed to open URLs with scheme `ftp`");
}

class OpenUrlCommand : public ::testing::Test {
protected:
    OpenUrlCommand() : record_(make_record()), opener_(record_) { opener_.register_commands(dispatcher_); }
    ~OpenUrlCommand() override { std::remove(record_.c_str()); }

    static std::string make_record() {
        gchar* path = nullptr;
        const int fd = g_file_open_tmp("opener-XXXXXX", &path, nullptr);
        close(fd);
        std::string result = path;
        g_free(path);
        return result;
    }
    std::pair<bool, nlohmann::json> call(const nlohmann::json& args) {
        std::pair<bool, nlohmann::json> answer{false, "unanswered"};
        dispatcher_.dispatch("opener.open_url", args,
                             bridge::Reply([&](bool ok, const nlohmann::json& v) { answer = {ok, v}; }));
        return answer;
    }
    std::string recorded() const {
        std::ifstream in(record_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string record_;
    Opener opener_;
    bridge::Dispatcher dispatcher_;
};

TEST_F(OpenUrlCommand, HandsAllowedUrlsToTheDesktopAndRefusesTheRest) {
    EXPECT_EQ(call({{"url", "https://example.com/sign-in"}}), std::make_pair(true, nlohmann::json()));
    EXPECT_EQ(call({{"url", "mailto:a@b.c"}, {"with", nullptr}}), std::make_pair(true, nlohmann::json()));
    EXPECT_FALSE(call({{"url", "file:///etc/passwd"}}).first);
    EXPECT_FALSE(call({{"url", "https://example.com/"}, {"with", "/bin/sh"}}).first);
    EXPECT_EQ(call({{"url", 5}}).second, "invalid args `url` for command `open_url`: expected a string");
    EXPECT_EQ(recorded(), "https://example.com/sign-in\nmailto:a@b.c\n");
}

}  // namespace
}  // namespace veltrium::opener
