#pragma once

#include "bridge/reply.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrium::bridge {

// Thrown by argument readers; the dispatcher turns it into the rejection.
class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a required text argument or throws ArgumentError.
std::string string_arg(const nlohmann::json& args, std::string_view key, std::string_view command);
// Reads an optional text argument (absent or null gives ""), or throws ArgumentError.
std::string optional_string_arg(const nlohmann::json& args, std::string_view key,
                                 std::string_view command);
// Reads a required integer argument or throws ArgumentError.
long long integer_arg(const nlohmann::json& args, std::string_view key, std::string_view command);

// The command table: name -> handler. A handler answers through its Reply,
// at once or later (background work hands the Reply back to the main loop).
class Dispatcher {
public:
    using Handler = std::function<void(const nlohmann::json& args, const Reply& reply)>;

    void add(std::string name, Handler handler);
    bool contains(std::string_view name) const;

    // Unknown names are rejected with "unknown command: <name>"; an
    // ArgumentError from the handler becomes the rejection text.
    void dispatch(std::string_view name, const nlohmann::json& args, const Reply& reply) const;

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace veltrium::bridge
