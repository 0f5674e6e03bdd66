/*
 * Turns a link into text for the log by cutting it at the first '#', then at the first '?', and
 * rewriting query and fragment one parameter at a time. Control characters are escaped last, over
 * the joined text, so names, kept values and the path are covered as well.
 */
#include "deeplink/redact.hpp"

#include "url_parameters.hpp"

#include <array>
#include <cstdio>

namespace veltrium::deeplink {

namespace {

bool secret_name(std::string_view piece) {
    constexpr std::array<std::string_view, 10> kSecretWords{"token", "jwt",  "secret",  "pass",       "key",
                                                          "code",  "auth", "session", "credential", "sig"};
    const std::optional<std::string> name = parameter_name(piece);
    if (!name) return true;  // a name that does not decode may hide one of the words
    for (std::string_view word : kSecretWords) {
        // A match anywhere in the name counts, so "access_token" is caught, but also "monkey",
        // which contains "key".
        if (name->find(word) != std::string::npos) return true;
    }
    return false;
}

// "a=1&token=x" with the values of secret-looking names replaced.
std::string redact_parameters(std::string_view parameters) {
    std::string out;
    bool first = true;
    for (std::string_view piece : split_parameters(parameters)) {
        if (!first) out += '&';
        first = false;
        const std::size_t equals = piece.find('=');
        if (equals != std::string_view::npos && secret_name(piece)) {
            out += piece.substr(0, equals + 1);
            out += kRedacted;
        } else {
            out += piece;
        }
    }
    return out;
}

std::string without_control_characters(std::string_view text) {
    std::string out;
    // Read as unsigned, so the bytes of UTF-8 text from 0x80 up do not compare as below 0x20.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            // Room for three characters and the terminating null: a newline becomes "%0A".
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

std::string loggable_link(std::string_view link) {
    const std::size_t hash = link.find('#');
    // Without a '#', hash is npos and substr takes the whole link. A '?' behind the '#' belongs to
    // the fragment and does not start a query.
    const std::string_view before_fragment = link.substr(0, hash);
    const std::size_t question = before_fragment.find('?');
    std::string out(before_fragment.substr(0, question));
    if (question != std::string_view::npos) out += "?" + redact_parameters(before_fragment.substr(question + 1));
    if (hash != std::string_view::npos) out += "#" + redact_parameters(link.substr(hash + 1));
    return without_control_characters(out);
}

}  // namespace veltrium::deeplink
