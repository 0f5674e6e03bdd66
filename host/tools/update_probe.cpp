// Runs check_for_updates or install_update once, as the bridge would, and
// prints what the page and the log would see: the diagnostic lines,
// "event <name> <payload>" and finally "resolve <json>" or "reject <text>".
//
// probe check|install --endpoint URL --pubkey KEY --ca FILE --target FILE
//       [--version V] [--timeout SECONDS] [--deb --pkexec FILE --helper FILE]
//
// It also plays the Debian package's root helper with a key and a package
// manager of the test's choosing (a fake pkexec starts it this way):
//
// probe root-install --pubkey KEY --apt FILE -- <helper> --version V --signature S < package
#include "update/commands.hpp"
#include "update/root_install.hpp"

#include <cstdio>
#include <string>
#include <vector>

using namespace veltrium;

namespace {

int root_install(const std::vector<std::string>& args) {
    update::RootInstallSettings settings;
    settings.installed_version = "2.1.0";
    std::size_t i = 0;
    for (; i + 1 < args.size() && args[i] != "--"; i += 2) {
        if (args[i] == "--pubkey") settings.pubkey = args[i + 1];
        else if (args[i] == "--apt") settings.apt_get = args[i + 1];
        else return 2;
    }
    if (i + 1 >= args.size() || args[i] != "--") return 2;
    // Past "--": the helper's path as pkexec got it, then the helper's own arguments.
    return update::root_install_main({args.begin() + static_cast<std::ptrdiff_t>(i + 2), args.end()}, settings);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string command = argv[1];
    if (command == "root-install") return root_install({argv + 2, argv + argc});
    update::UpdaterSettings settings;
    settings.current_version = "2.1.0";
    for (int i = 2; i + 1 < argc || (i < argc && std::string(argv[i]) == "--deb"); ++i) {
        const std::string flag = argv[i];
        if (flag == "--deb") {
            settings.target.kind = update::InstallTarget::Kind::DebianPackage;
            continue;
        }
        const std::string value = argv[++i];
        if (flag == "--endpoint") settings.endpoints.push_back(value);
        else if (flag == "--pubkey") settings.pubkey = value;
        else if (flag == "--ca") settings.ca_file = value;
        else if (flag == "--target") settings.target.file = value;
        else if (flag == "--version") settings.current_version = value;
        else if (flag == "--timeout") settings.timeout_seconds = static_cast<unsigned>(std::stoul(value));
        else if (flag == "--pkexec") settings.pkexec = value;
        else if (flag == "--helper") settings.install_helper = value;
        else return 2;
    }
    const auto print = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    const auto emit = [&](const std::string& event, const nlohmann::json& payload) {
        print("event " + event + " " + payload.dump());
    };
    update::remove_leftovers(update::staging_dir(settings.target), settings.target.file.filename().string());
    const bridge::Outcome outcome = command == "check" ? update::check_for_updates(settings, print)
                                                       : update::install_update(settings, print, emit);
    if (const auto* rejection = std::get_if<bridge::Rejection>(&outcome)) {
        print("reject " + rejection->message);
    } else {
        print("resolve " + std::get<nlohmann::json>(outcome).dump());
    }
    return 0;
}
