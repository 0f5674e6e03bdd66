#include "lib.hpp"

#include "app/host_commands.hpp"
#include "app/launch_options.hpp"
#include "app/main_window.hpp"
#include "app/startup_thread.hpp"
#include "app/startup_trace.hpp"
#include "app/web_context.hpp"
#include "app/worker_pool.hpp"
#include "ble/ble_service.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/events.hpp"
#include "bridge/origin.hpp"
#include "bridge/permissions.hpp"
#include "bridge/router.hpp"
#include "bridge/webview_bridge.hpp"
#include "deeplink/deep_link.hpp"
#include "deeplink/desktop_entry.hpp"
#include "glib_ptr.hpp"
#include "opener/click_script.hpp"
#include "opener/opener.hpp"
#include "update/commands.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace veltrium {

namespace {

void log_line(FILE* stream, const std::string& text) {
    std::fprintf(stream, "%s\n", text.c_str());
    std::fflush(stream);
}

[[noreturn]] void fail_to_run(const std::string& why) {
    log_line(stderr, "fatal: error while running the application: " + why);
    std::abort();
}

std::string random_token() {
    std::random_device random;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", random());
        token += part;
    }
    return token;
}

std::string executable_path(const char* argv0) {
    GCharPtr path(g_file_read_link("/proc/self/exe", nullptr));
    return path ? path.get() : argv0;
}

class Host {
public:
    Host(app::Generated generated, app::LaunchOptions options, std::string executable)
        : config_(std::move(generated.config)),
          table_(std::move(generated.table)),
          options_(std::move(options)),
          executable_(std::move(executable)),
          app_origin_(options_.dev_url.empty() ? config_.app_origin : bridge::origin_of(options_.dev_url)),
          token_(random_token()),
          opener_(options_.opener_record),
          router_(app_origin_, token_, dispatcher_, permissions_),
          bridge_(router_, events_, app_origin_, token_) {
        // Services, in order: BLE central, URL scheme, opener, updater.
        ble::register_commands(dispatcher_);
        dispatcher_.add("url_scheme.get_current", [this](const nlohmann::json&, const bridge::Reply& reply) {
            reply.resolve(current_link_ ? nlohmann::json::array({*current_link_}) : nlohmann::json());
        });
        opener_.register_commands(dispatcher_);
        update::register_commands(dispatcher_, pool_, events_, config_, executable_);
        app::register_host_commands(dispatcher_, config_, initial_deep_link_);
        events_.register_commands(dispatcher_);
    }

    int run(int argc, char** argv) {
        GApplicationFlags flags = G_APPLICATION_HANDLES_COMMAND_LINE;
        // A driven instance never hands its session over to a copy that is
        // already running (the driver would wait forever); when it is alone
        // it is the single instance as usual, so second starts reach it.
        if (options_.automation && app::session_bus_name_taken(config_.identifier)) {
            flags = static_cast<GApplicationFlags>(flags | G_APPLICATION_NON_UNIQUE);
        }
        GObjectPtr<GtkApplication> app(gtk_application_new(config_.identifier.c_str(), flags));
        app_ = app.get();
        g_signal_connect(app.get(), "command-line", G_CALLBACK(on_command_line), this);
        GErrorHolder error;
        if (!g_application_register(G_APPLICATION(app.get()), nullptr, error.out())) {
            fail_to_run("cannot register the single-instance guard: " + error.message());
        }
        return g_application_run(G_APPLICATION(app.get()), argc, argv);
    }

private:
    static int on_command_line(GApplication*, GApplicationCommandLine* command_line, gpointer data) {
        auto* self = static_cast<Host*>(data);
        GStrvPtr argv(g_application_command_line_get_arguments(command_line, nullptr));
        std::vector<std::string> args;
        for (gchar** arg = argv.get(); *arg != nullptr; ++arg) args.emplace_back(*arg);
        if (g_application_command_line_get_is_remote(command_line)) {
            self->on_second_instance(args);
        } else {
            self->start(args);
        }
        return 0;
    }

    void start(const std::vector<std::string>& args) {
        context_ = app::create_web_context(config_, table_);
        if (options_.automation) {
            // The driver asks for the view; until then no window exists.
            webkit_web_context_set_automation_allowed(context_.get(), TRUE);
            g_signal_connect(context_.get(), "automation-started", G_CALLBACK(on_automation_started), this);
            g_application_hold(G_APPLICATION(app_));
        } else {
            open_main_window();
        }
        init_url_scheme(args);
        startup_step(args);
    }

    void open_main_window() {
        GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
        const std::array<std::string_view, 1> page_scripts{opener::click_interception_script()};
        bridge_.install(content.get(), page_scripts);
        window_ = app::create_main_window(app_, context_.get(), content.get(), config_, table_,
                                          options_.automation);
        bridge_.attach(window_.view);
        if (options_.startup_trace) app::install_startup_trace(content.get(), window_.view);
        g_signal_connect_swapped(window_.window, "destroy", G_CALLBACK(+[](Host* self) {
                                     self->window_ = {};
                                 }),
                                 this);
        const std::string start = options_.dev_url.empty() ? config_.app_origin + "/" : options_.dev_url;
        webkit_web_view_load_uri(window_.view, start.c_str());
    }

    void init_url_scheme(const std::vector<std::string>& args) {
        current_link_ = deeplink::first_scheme_url(args, config_.deep_link_schemes);
        if (current_link_) events_.emit("deep-link://new-url", nlohmann::json::array({*current_link_}));
    }

    void startup_step(const std::vector<std::string>& args) {
        for (const std::string& scheme : config_.deep_link_schemes) {
            if (auto error = deeplink::register_scheme_handler(scheme, config_.identifier, config_.product_name,
                                                               executable_)) {
                log_line(stderr, "Failed to register deep link scheme: " + *error);
            }
        }
        for (const std::string& link : deeplink::deep_links(args)) {
            log_line(stdout, "Initial deep link: " + link);
            initial_deep_link_.store(link);
        }
    }

    void on_second_instance(const std::vector<std::string>& args) {
        if (window_.window != nullptr) {
            gtk_window_present(window_.window);
            gtk_window_deiconify(window_.window);
            gtk_widget_show(GTK_WIDGET(window_.window));
        }
        for (const std::string& link : deeplink::deep_links(args)) {
            log_line(stdout, "Received deep link: " + link);
            if (window_.window != nullptr) events_.emit("deep-link", link);
        }
    }

    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
        auto* self = static_cast<Host*>(data);
        std::unique_ptr<WebKitApplicationInfo, decltype(&webkit_application_info_unref)> info(
            webkit_application_info_new(), webkit_application_info_unref);
        webkit_application_info_set_name(info.get(), "veltrium");
        webkit_application_info_set_version(info.get(), 2, 1, 0);
        webkit_automation_session_set_application_info(session, info.get());
        g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), self);
    }

    static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
        auto* self = static_cast<Host*>(data);
        if (self->window_.window == nullptr) {
            self->open_main_window();
            // From now on closing the window ends the process, as usual.
            g_application_release(G_APPLICATION(self->app_));
        }
        return self->window_.view;
    }

    config::Config config_;
    assets::Table table_;
    app::LaunchOptions options_;
    std::string executable_;
    std::string app_origin_;
    std::string token_;
    bridge::Dispatcher dispatcher_;
    bridge::Permissions permissions_ = bridge::Permissions::main_window_defaults();
    bridge::EventHub events_;
    opener::Opener opener_;
    bridge::Router router_;
    bridge::WebViewBridge bridge_;
    app::WorkerPool pool_{2};
    deeplink::InitialDeepLink initial_deep_link_;
    std::optional<std::string> current_link_;
    GtkApplication* app_ = nullptr;  // owned by run()
    GObjectPtr<WebKitWebContext> context_;
    app::MainWindow window_;
};

}  // namespace

int run(int argc, char** argv) {
    app::Generated generated = app::build_generated();
    app::LaunchOptions options = app::parse_launch_options(argc, argv, generated.config);
    Host host(std::move(generated), std::move(options), executable_path(argv[0]));
    return host.run(argc, argv);
}

}  // namespace veltrium
