/*
 * Replaces the running process with a fresh start of the given program, keeping the original
 * command line. restart_process() gathers the arguments and checks the program, then gives up the
 * application's D-Bus name and calls execv. It returns only on failure, with the reason as text.
 */
#include "update/restart.hpp"

#include "glib_ptr.hpp"

#include <gio/gio.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace veltrium::update {

namespace {

std::vector<std::string> own_arguments() {
    gchar* contents = nullptr;
    gsize length = 0;
    std::vector<std::string> args;
    if (g_file_get_contents("/proc/self/cmdline", &contents, &length, nullptr)) {
        GCharPtr owned(contents);
        for (gsize at = 0; at < length;) {
            // Arguments are separated by NUL bytes: "prog" and "--a" occupy 9 bytes and start at 0
            // and 5. Empty arguments are kept.
            args.emplace_back(contents + at);
            at += args.back().size() + 1;
        }
    }
    return args;
}

// GApplication treats a second process as a remote of whichever one owns its id on the bus.
// Releasing the name and waiting for the answer, for up to 5 seconds, lets the restarted program
// become the primary instance.
void release_instance_name() {
    GApplication* app = g_application_get_default();
    if (app == nullptr || g_application_get_application_id(app) == nullptr) return;
    GDBusConnection* bus = g_application_get_dbus_connection(app);
    if (bus == nullptr) return;
    GVariantPtr answer(g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "ReleaseName",
                                                   g_variant_new("(s)", g_application_get_application_id(app)),
                                                   nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

}  // namespace

std::string restart_process(const std::filesystem::path& program) {
    std::vector<std::string> args = own_arguments();
    if (args.empty()) args.push_back(program.string());
    // Checked while the name is still held, so a program that cannot be executed leaves the
    // running instance as it was.
    if (access(program.c_str(), X_OK) != 0) return program.string() + ": " + std::strerror(errno);
    std::vector<char*> argv;
    // The pointers refer to the strings in `args`, which must stay unchanged until execv.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    release_instance_name();
    execv(program.c_str(), argv.data());
    return program.string() + ": " + std::strerror(errno);
}

}  // namespace veltrium::update
