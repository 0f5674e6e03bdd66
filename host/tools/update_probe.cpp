// Runs check_for_updates or install_update once, as the bridge would, and
// prints what the page and the log would see: the diagnostic lines,
// "event <name> <payload>" and finally "resolve <json>" or "reject <text>".
//
// probe check|install --endpoint URL --pubkey KEY --ca FILE --target FILE
//       [--version V] [--deb --record FILE]
#include "update/commands.hpp"

#include <cstdio>
#include <fstream>
#include <string>

using namespace veltrium;

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string command = argv[1];
    update::UpdaterSettings settings;
    settings.current_version = "2.1.0";
    std::string record;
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
        else if (flag == "--record") record = value;
        else return 2;
    }
    if (!record.empty()) {
        settings.run = [record](const std::vector<std::string>& args) {
            std::ofstream(record, std::ios::app) << nlohmann::json(args).dump() << '\n';
            return 0;
        };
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
