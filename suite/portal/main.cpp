// vtaj52-portal: the reference web portal. Answers the web-service method
// "PORTAL.getAllUser" on the loopback address with the portal users of the
// suite database, over a maintained HTTP server library.
#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "PortalService.h"
#include "ReportCounter.h"
#include "platform/data/ZbADO.h"

namespace {

// Printed to standard output by --help, after which the program exits 0.
constexpr const char* kUsage =
    "usage: vtaj52-portal [options]\n"
    "\n"
    "Serves the portal's web service on 127.0.0.1: a SOAP call of PORTAL.getAllUser\n"
    "at http://127.0.0.1:PORT/portal is answered with the portal users (table ZEBPU)\n"
    "of the organization the request names. Prints \"listening on 127.0.0.1:PORT\"\n"
    "once it serves; stops on SIGINT or SIGTERM.\n"
    "\n"
    "options:\n"
    "  --port N          port to listen on, 0 for any free one (default 8788)\n"
    "  --database FILE   the suite database, a SQLite file\n"
    "  --connect TEXT    the suite database as an ODBC connection string\n"
    "                    (default for both: ZB_SUITE_CONNECT, ZB_SUITE_DB, or\n"
    "                    suite.db in the registered server folder)\n"
    "  --register        switch the site's portal on: the integration settings\n"
    "                    (ZEBINTMA) get StartupPortal Y and this portal's address\n"
    "  --fail TEXT       answer every call with a failing Status described by TEXT\n"
    "  --help            this text\n";

// Only the loopback address is bound, and it is also the host written into the registered address.
constexpr const char* kHost = "127.0.0.1";
// A SOAP request larger than this is no call of this portal.
constexpr std::size_t kMaxRequestBytes = 1 << 20;

// Line breaks become spaces so an exception text stays on one stderr line. Returning 1 lets
// callers return the result as the exit status.
int Fail(const std::string& line) {
    std::string text = line;
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    std::cerr << "vtaj52-portal: " << text << '\n';
    return 1;
}

// One to five digits only. "70000" passes the digit check but fails the range, while "-1" and
// "123456" fail before conversion. 0 passes and means any free port.
bool ParsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::atoi(text.c_str());
    return port <= 65535;
}

struct TPortalOptions {
    int port = zb::suite::kPortalDefaultPort;
    std::string database, connect, failWith;
    bool registerPortal = false;
};

// An exit status when the program is done already (--help, a bad option).
std::optional<int> ParseOptions(int argc, char** argv, TPortalOptions& o) {
    // Options are read in order, and a repeated option overwrites the earlier value.
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        // Consumes the next argument by advancing i. A missing or empty argument counts as no
        // value.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return !out.empty();
        };
        std::string text;
        if (opt == "--help" || opt == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (opt == "--port") {
            // Fail's 1 becomes the engaged optional, so main exits 1 on every bad option.
            if (!value(text) || !ParsePort(text, o.port)) return Fail("--port needs a number from 0 to 65535");
        } else if (opt == "--database") {
            if (!value(o.database)) return Fail("--database needs a file name");
        } else if (opt == "--connect") {
            if (!value(o.connect)) return Fail("--connect needs a connection string");
        } else if (opt == "--register") {
            o.registerPortal = true;
        } else if (opt == "--fail") {
            if (!value(o.failWith)) return Fail("--fail needs a description");
        } else {
            return Fail("unknown option \"" + opt + "\" (try --help)");
        }
    }
    // Checked after the loop, so the order of --database and --connect does not matter.
    if (!o.database.empty() && !o.connect.empty()) return Fail("give --database or --connect, not both");
    return std::nullopt;
}

// Stops the server on SIGINT or SIGTERM: the signals are taken by a thread of
// their own (blocked everywhere else), so the stop runs outside a handler.
class TStopOnSignal {
public:
    // The signals are blocked before the thread starts, so it and every later thread, the server's
    // included, inherit the mask. SIGINT and SIGTERM then reach only sigwait.
    explicit TStopOnSignal(httplib::Server& server) {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        thread_ = std::thread([this, &server] {
            int signal = 0;
            sigwait(&signals_, &signal);
            // stop() runs on an ordinary thread and makes listen_after_bind return in main.
            server.stop();
        });
    }
    // Wakes the waiting thread when the server ended on its own.
    ~TStopOnSignal() {
        // If the server ended on its own, the thread still waits in sigwait. This signal releases
        // it so join can return.
        pthread_kill(thread_.native_handle(), SIGTERM);
        thread_.join();
    }

private:
    sigset_t signals_;
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
    TPortalOptions o;
    if (std::optional<int> done = ParseOptions(argc, argv, o)) return *done;
    // Keeps a client that closes mid-reply from ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    std::string connection;
    std::unique_ptr<zb::suite::TPortalService> service;
    try {
        // --connect comes first, then a SQLite --database, then the default. The service opens the
        // database at once, so a bad database ends the program before any port is bound.
        connection = !o.connect.empty()    ? o.connect
                     : !o.database.empty() ? zb::SqliteConnectionString(o.database)
                                           : zb::suite::ServerConnectionString();
        service = std::make_unique<zb::suite::TPortalService>(connection, o.failWith);
    } catch (const std::exception& e) {
        return Fail(std::string("cannot open the suite database: ") + e.what());
    }

    httplib::Server server;
    server.set_payload_max_length(kMaxRequestBytes);
    // Exceptions from the service, such as database errors, become a plain-text 500, still
    // labelled text/xml.
    server.Post(zb::suite::kPortalPath, [&service](const httplib::Request& request, httplib::Response& response) {
        zb::suite::TSoapReply reply;
        try {
            reply = service->Call(request.body);
        } catch (const std::exception& e) {
            reply = {500, std::string("portal failure: ") + e.what()};
        }
        response.status = reply.Status;
        response.set_content(reply.Body, "text/xml; charset=utf-8");
    });
    // Built before bind and listen so the server threads start with the signals blocked. It is
    // destroyed on every later return.
    TStopOnSignal stopper(server);
    // With port 0 the library picks a free port and returns it, or -1. A fixed port gives itself
    // or -1, so from here port is the real port.
    const int port = o.port == 0 ? server.bind_to_any_port(kHost) : (server.bind_to_port(kHost, o.port) ? o.port : -1);
    if (port < 0) return Fail("cannot listen on " + std::string(kHost) + ":" + std::to_string(o.port));
    // Registration follows binding, so even --port 0 registers the actual port. It precedes the
    // listening line, so whoever waits for that line finds the portal registered.
    if (o.registerPortal) {
        try {
            zb::suite::RegisterPortal(connection, zb::suite::PortalAddress(kHost, port));
        } catch (const std::exception& e) {
            return Fail(std::string("cannot register the portal: ") + e.what());
        }
    }
    // endl flushes, so a parent reading through a pipe gets the line at once.
    std::cout << "listening on " << kHost << ':' << port << std::endl;
    if (!server.listen_after_bind()) return Fail("the portal stopped serving");
    return 0;
}
