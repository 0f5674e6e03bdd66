// Deep links (veltrium://...) from the command line or a second instance:
// picking them out, the URL-scheme service's normalised form, the loggable
// form and the query parameter reader.

#include "bridge/origin.hpp"
#include "check.hpp"
#include "deeplink/deep_link.hpp"
#include "deeplink/redact.hpp"
#include "url_parameters.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace veltrium;
using veltrium::fuzz::require;

namespace {

const std::vector<std::string> kSchemes{"veltrium"};

// Bytes are taken as unsigned char, so the UTF-8 bytes from 0x80 up do not turn negative and count
// as control characters.
bool has_control_character(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Joining the pieces again shows that the split loses nothing, empty pieces included: "a=1&&b" has
// to give "a=1", "" and "b", since dropping the middle one would join to "a=1&b".
void check_parameters(std::string_view parameters) {
    const auto pieces = split_parameters(parameters);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) joined += (i == 0 ? "" : "&") + std::string(pieces[i]);
    require(joined == parameters, "the parameter pieces join back to the parameters");
    for (std::string_view piece : pieces) {
        const auto name = parameter_name(piece);
        if (name) require(name->find('\0') == std::string::npos, "a decoded name holds no NUL");
    }
}

// A name that cannot be decoded counts as secret, so its value has to be redacted too. The words
// match anywhere in the name: "keyboard" counts because of "key".
bool secret_looking(std::string_view piece) {
    const auto name = parameter_name(piece);
    if (!name) return true;
    for (std::string_view word : {"token", "jwt", "secret", "pass", "key", "code", "auth", "session", "credential",
                                  "sig"}) {
        if (name->find(word) != std::string::npos) return true;
    }
    return false;
}

// Every "name=value" piece of a logged query or fragment whose name looks
// secret shows kRedacted as its value.
void check_redacted(std::string_view parameters) {
    for (std::string_view piece : split_parameters(parameters)) {
        const auto equals = piece.find('=');
        // A piece without "=" has no value to hide. The value runs from the first "=", so for
        // "token=a=b" the whole "a=b" must have been replaced.
        if (equals != std::string_view::npos && secret_looking(piece)) {
            require(piece.substr(equals + 1) == deeplink::kRedacted, "a secret-looking parameter is redacted");
        }
    }
}

void check_link(const std::string& link) {
    const std::string logged = deeplink::loggable_link(link);
    require(!has_control_character(logged), "a loggable link holds no control characters");
    if (link.find_first_of("?#") == std::string::npos && !has_control_character(link)) {
        require(logged == link, "a link without parameters is logged as it is");
    }
    if (!has_control_character(link)) {
        const std::string_view shown = logged;
        const auto hash = shown.find('#');
        const auto question = shown.substr(0, hash).find('?');
        if (question != std::string_view::npos) check_redacted(shown.substr(question + 1, hash - question - 1));
        if (hash != std::string_view::npos) check_redacted(shown.substr(hash + 1));
    }
    // This reads the raw link, not the logged one, and keeps any fragment in the last piece; the
    // split has to hold for arbitrary text.
    if (const auto question = link.find('?'); question != std::string::npos) {
        check_parameters(std::string_view(link).substr(question + 1));
    }
    const std::string origin = bridge::origin_of(link);
    require(origin == "null" || origin.find("://") != std::string::npos, "an origin is null or scheme://host");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::make_glib_warnings_fatal();
    return 0;
}

// The input is a command line: arguments separated by NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    // Empty arguments are kept: "a", NUL, NUL, "b" gives three, and empty input gives one. After a
    // trailing NUL, start equals the size, where substr still returns an empty string instead of
    // throwing.
    for (std::size_t start = 0;;) {
        const auto end = input.find('\0', start);
        args.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }

    const auto links = deeplink::deep_links(args);
    const auto prefixed = std::count_if(args.begin(), args.end(),
                                        [](const std::string& arg) { return deeplink::is_deep_link(arg); });
    require(static_cast<std::size_t>(prefixed) == links.size(), "every argument with the prefix is a deep link");
    for (const std::string& link : links) require(deeplink::is_deep_link(link), "only prefixed arguments are links");

    if (const auto url = deeplink::first_scheme_url(args, kSchemes)) {
        require(url->starts_with("veltrium:"), "the URL-scheme service answers a veltrium: URL");
        const std::vector<std::string> again{*url};
        // An empty optional never equals a string, so this also fails if the normalised URL is
        // refused the second time.
        require(deeplink::first_scheme_url(again, kSchemes) == *url, "the normalised form is stable");
    }
    // Every argument goes through, not just the deep links, so the redaction and origin code also
    // meet text without the prefix.
    for (const std::string& arg : args) check_link(arg);
    return 0;
}
