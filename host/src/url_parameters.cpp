/*
 * Splits a query or fragment into raw pieces and reads the name of one, leaving the values
 * undecoded.
 */
#include "url_parameters.hpp"

#include "glib_ptr.hpp"

#include <glib.h>

#include <cctype>

namespace veltrium {

std::vector<std::string_view> split_parameters(std::string_view parameters) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        // "a=1&&b" gives "a=1", "" and "b"; empty input gives one empty piece.
        const std::size_t end = parameters.find('&', start);
        pieces.push_back(parameters.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

std::optional<std::string> parameter_name(std::string_view piece) {
    // Cut at the first '=' before decoding, so an encoded %3D stays part of the name. Without '='
    // the whole piece is the name.
    const std::string_view raw = piece.substr(0, piece.find('='));
    const GCharPtr decoded(g_uri_unescape_segment(raw.data(), raw.data() + raw.size(), nullptr));
    if (!decoded) return std::nullopt;
    std::string name = decoded.get();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace veltrium
