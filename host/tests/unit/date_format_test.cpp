/*
 * Checks the script that hands a date pattern to the page, and the pattern read from the C
 * library's locale. The script must stay plain ASCII and keep the pattern inside one string
 * literal: quotes and backslashes are escaped, and an invalid byte becomes U+FFFD.
 */
#include "app/date_format_script.hpp"

#include <gtest/gtest.h>

#include <clocale>

namespace veltrium::app {
namespace {

TEST(DateFormatScript, HandsThePatternOverAsOneAsciiString) {
    const struct {
        std::string pattern;
        std::string script;
    } cases[] = {
        {"%d/%m/%Y", R"(window.__VELTRIUM_DATE_FORMAT__ = "%d/%m/%Y";)"},
        {"%Y年%m月%d日", R"(window.__VELTRIUM_DATE_FORMAT__ = "%Y\u5e74%m\u6708%d\u65e5";)"},
        {"\";alert(1)//\\", R"(window.__VELTRIUM_DATE_FORMAT__ = "\";alert(1)//\\";)"},
        {"%d\xff%m", R"(window.__VELTRIUM_DATE_FORMAT__ = "%d\ufffd%m";)"},
    };
    for (const auto& c : cases) EXPECT_EQ(date_format_script(c.pattern), c.script) << c.pattern;
}

TEST(DateFormatScript, ReadsTheLocalesShortDatePattern) {
    // The locale is process-wide state; setting it here makes the result independent of the
    // machine's settings.
    std::setlocale(LC_TIME, "C");
    EXPECT_EQ(locale_date_pattern(), "%m/%d/%y");
}

}  // namespace
}  // namespace veltrium::app
