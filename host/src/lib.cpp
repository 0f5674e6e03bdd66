#include "lib.hpp"

#include "app/automation.hpp"
#include "app/date_format_script.hpp"
#include "app/host_commands.hpp"
#include "app/launch_options.hpp"
#include "app/main_window.hpp"
#include "app/navigation_guard.hpp"
#include "app/startup_thread.hpp"
#include "app/startup_trace.hpp"
#include "app/web_context.hpp"
#include "app/worker_pool.hpp"
#include "app/zoom.hpp"
#include "ble/ble_service.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/events.hpp"
#include "bridge/origin.hpp"
#include "bridge/permissions.hpp"
#include "bridge/router.hpp"
#include "bridge/webview_bridge.hpp"
#include "deeplink/flow.hpp"
#include "glib_ptr.hpp"
#include "log.hpp"
#include "opener/click_script.hpp"
#include "opener/opener.hpp"
#include "update/commands.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace veltrium {

namespace {

// Ends by abort, so no destructors run and the process dies of SIGABRT instead of returning an
// exit status.
[[noreturn]] void fail_to_run(const std::string& why) {
    log_line(stderr, "fatal: error while running the application: " + why);
    std::abort();
}

// Four draws of 32 bits, each printed as eight hex digits, give 32 characters. The zero padding
// keeps the length fixed: a draw of 0x1f becomes "0000001f". The ninth byte of each part is for
// the terminating null.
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

// The link names the running binary by its full path, whatever argv[0] or the working directory
// say; argv[0] is used only when the link cannot be read.
std::string executable_path(const char* argv0) {
    GCharPtr path(g_file_read_link("/proc/self/exe", nullptr));
    return path ? path.get() : argv0;
}

// GLib returns a new array that ends with a null pointer. No count is asked for, so the loop
// depends on that end.
std::vector<std::string> arguments_of(GApplicationCommandLine* command_line) {
    GStrvPtr argv(g_application_command_line_get_arguments(command_line, nullptr));
    std::vector<std::string> args;
    for (gchar** arg = argv.get(); *arg != nullptr; ++arg) args.emplace_back(*arg);
    return args;
}

// The services of one program run, wired in order, and its main window.
class Host {
public:
    Host(GtkApplication* app, app::Generated generated, app::LaunchOptions options, std::string executable)
        : app_(app),
          config_(std::move(generated.config)),
          table_(std::move(generated.table)),
          options_(std::move(options)),
          app_origin_(options_.dev_url.empty() ? config_.app_origin : bridge::origin_of(options_.dev_url)),
          token_(random_token()),
          deep_links_(config_, events_, executable),
          opener_(options_.opener_record),
          navigation_(app_origin_,
                      [this](const std::string& url) {
                          if (auto error = opener_.open(url)) log_line(stderr, "Failed to open a link: " + *error);
                      }),
          router_(app_origin_, token_, dispatcher_, permissions_),
          bridge_(router_, events_, app_origin_, token_) {
        // Services, in order: BLE central, URL scheme, opener, updater.
        ble_.register_commands(dispatcher_);
        deep_links_.register_commands(dispatcher_);
        opener_.register_commands(dispatcher_);
        update::register_commands(dispatcher_, update_pool_, events_, config_, executable);
        app::register_host_commands(dispatcher_, config_, deep_links_.initial());
        events_.register_commands(dispatcher_);
    }

    // The first start of the program, on the main thread.
    void start(const std::vector<std::string>& args) {
        // Has to come first, since both automation and the window are set up on this context.
        context_ = app::create_web_context(config_, table_);
        if (options_.automation) {
            // No window until the driver asks for the view; then closing it ends the process, as usual.
            g_application_hold(G_APPLICATION(app_));
            automation_.enable(context_.get(), [this] {
                // The hold is given up only once the window exists, so the application is not left
                // without both, which would let its main loop end.
                if (window_.window == nullptr) {
                    open_main_window();
                    g_application_release(G_APPLICATION(app_));
                }
                return window_.view;
            });
        } else {
            open_main_window();
        }
        deep_links_.start(args);
    }

    void on_second_instance(const std::vector<std::string>& args) {
        // There is no window under automation until the driver asks for the view, nor after the
        // window was destroyed. The links are then logged, but no event goes out.
        if (window_.window != nullptr) {
            gtk_window_present(window_.window);
            gtk_window_deiconify(window_.window);
            gtk_widget_show(GTK_WIDGET(window_.window));
        }
        deep_links_.receive(args, window_.window != nullptr);
    }

private:
    void open_main_window() {
        GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
        // A named variable, because page_scripts holds only views: the text has to live until
        // install has read it.
        const std::string date_format = app::date_format_script(app::locale_date_pattern());
        const std::array<std::string_view, 2> page_scripts{opener::click_interception_script(), date_format};
        // The scripts are in the content manager before the view is created and loads anything, so
        // the first page already gets them.
        bridge_.install(content.get(), page_scripts);
        window_ = app::create_main_window(app_, context_.get(), content.get(), config_, table_,
                                          options_.automation, navigation_);
        bridge_.attach(window_.view);
        zoom_.attach(window_.window, window_.view);
        if (options_.startup_trace) app::install_startup_trace(content.get(), window_.view);
        // Clears window_ when the window goes, so that later starts and the automation callback do
        // not use a destroyed widget. The unary plus turns the lambda into a plain function
        // pointer for G_CALLBACK, and the swapped connection passes `this` as its first argument.
        g_signal_connect_swapped(window_.window, "destroy", G_CALLBACK(+[](Host* self) {
                                     self->window_ = {};
                                 }),
                                 this);
        // The constructor derives app_origin_ from the same choice, so the page loaded here
        // matches the origin given to the navigation guard, the router and the bridge.
        const std::string start = options_.dev_url.empty() ? config_.app_origin + "/" : options_.dev_url;
        webkit_web_view_load_uri(window_.view, start.c_str());
        // Shown only now: the web process starts on the load while GTK maps the window, instead
        // of after it.
        gtk_widget_show_all(GTK_WIDGET(window_.window));
    }

    GtkApplication* app_;  // owned by Program
    config::Config config_;
    assets::Table table_;
    app::LaunchOptions options_;
    std::string app_origin_;
    std::string token_;
    bridge::Dispatcher dispatcher_;
    bridge::Permissions permissions_ = bridge::Permissions::main_window_defaults();
    bridge::EventHub events_;
    ble::Service ble_{events_};
    deeplink::Flow deep_links_;
    opener::Opener opener_;
    app::NavigationGuard navigation_;
    bridge::Router router_;
    bridge::WebViewBridge bridge_;
    // The update commands' blocking work: a thread per call, up to 8 at once.
    app::WorkerPool update_pool_{8};
    app::Automation automation_;
    GObjectPtr<WebKitWebContext> context_;
    app::WindowZoom zoom_{app::ZoomStore::for_application(config_.identifier)};
    app::MainWindow window_;
};

// The GApplication: switches, the single-instance guard, and the hand-over
// of each start's arguments to the host.
class Program {
public:
    Program(app::Generated generated, std::string executable)
        : generated_(std::move(generated)), executable_(std::move(executable)) {}

    int run(int argc, char** argv) {
        GObjectPtr<GtkApplication> app(
            gtk_application_new(generated_.config.identifier.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE));
        app_ = app.get();
        app::add_launch_switches(G_APPLICATION(app.get()));
        // Both handlers must be connected before g_application_run, which emits the two signals in
        // this order. They get `this` as a raw pointer.
        g_signal_connect(app.get(), "handle-local-options", G_CALLBACK(on_local_options), this);
        g_signal_connect(app.get(), "command-line", G_CALLBACK(on_command_line), this);
        return g_application_run(G_APPLICATION(app.get()), argc, argv);
    }

private:
    // Runs in the process that was just started, before its command line is handed to any
    // instance. A result of 0 or more ends the program with that exit status; -1 lets the start go
    // on.
    static int on_local_options(GApplication* app, GVariantDict* switches, gpointer data) {
        auto* self = static_cast<Program*>(data);
        if (g_variant_dict_contains(switches, "version")) {
            const auto& config = self->generated_.config;
            std::printf("%s %s\n", config.product_name.c_str(), config.version.c_str());
            return 0;  // exit before the window, the display or the session bus are needed
        }
        app::LaunchOptions options = app::read_launch_options(switches, self->generated_.config);
        // A driven instance never hands its session over to a copy that is
        // already running (the driver would wait forever); when it is alone
        // it is the single instance as usual, so second starts reach it.
        if (options.automation && app::session_bus_name_taken(self->generated_.config.identifier)) {
            // Flags can be changed only before the application is registered. The present flags
            // are or-ed in, so G_APPLICATION_HANDLES_COMMAND_LINE stays set.
            g_application_set_flags(app, static_cast<GApplicationFlags>(g_application_get_flags(app) |
                                                                         G_APPLICATION_NON_UNIQUE));
        }
        // generated_ is moved from here on, so anything needed from its configuration has to be
        // read above. A second start builds a Host as well, though its command line is then
        // handled in the first process.
        self->host_.emplace(self->app_, std::move(self->generated_), std::move(options), self->executable_);
        GErrorHolder error;
        // g_application_run would register by itself; doing it here puts the reason on the fatal
        // line. Finding another instance already running is no failure.
        if (!g_application_register(app, nullptr, error.out())) {
            fail_to_run("cannot register the single-instance guard: " + error.message());
        }
        return -1;  // go on: a second start hands its command line over
    }

    // Runs in the primary instance, both for its own start and for those of later processes. The 0
    // returned becomes the exit status of the process the command line came from.
    static int on_command_line(GApplication*, GApplicationCommandLine* command_line, gpointer data) {
        Host& host = *static_cast<Program*>(data)->host_;
        if (g_application_command_line_get_is_remote(command_line)) {
            host.on_second_instance(arguments_of(command_line));
        } else {
            host.start(arguments_of(command_line));
        }
        return 0;
    }

    app::Generated generated_;  // moved into the host once the switches are known
    std::string executable_;
    GtkApplication* app_ = nullptr;  // owned by run()
    // Empty until the switches are read; a start with the version switch ends without building
    // one.
    std::optional<Host> host_;
};

}  // namespace

// Program is a local of this function, so the pointers to it held by the signal handlers stay
// valid until the main loop has ended.
int run(int argc, char** argv) {
    Program program(app::build_generated(), executable_path(argv[0]));
    return program.run(argc, argv);
}

}  // namespace veltrium
