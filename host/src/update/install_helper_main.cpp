// veltrium-install-update: the Debian package's privileged update step, run
// as root through pkexec (see update/root_install.hpp).
#include "config/config.hpp"
#include "update/root_install.hpp"

int main(int argc, char** argv) {
    const veltrium::config::Config config = veltrium::config::build_config();
    veltrium::update::RootInstallSettings settings;
    settings.pubkey = config.updater.pubkey;
    settings.installed_version = config.version;
    return veltrium::update::root_install_main({argv + 1, argv + argc}, settings);
}
