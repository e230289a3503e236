// standin-servers: loopback stand-ins of the terminal's servers.
//
//   standin-servers [--seed N] [--view minute|kline] [--rate N] [--market-time hhmmss]
//                   [--role R] [--login-type T] [--rights A,B,...] [--radar-on] <user folder>
//
// Starts the servers on 127.0.0.1, writes into <user folder> what points the
// terminal at them, prints one line per server and then "ready", and runs
// until SIGTERM or SIGINT (exit code 0). SIGUSR1 breaks the messaging link
// (its connections closed, new ones not answered), SIGUSR2 mends it.
#include "testkit/standin/StandinServers.h"

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr const char* kUsage =
    "usage: standin-servers [--seed N] [--view minute|kline] [--rate N] [--market-time hhmmss]\n"
    "                       [--role R] [--login-type T] [--rights A,B,...] [--radar-on]\n"
    "                       <user folder>\n"
    "Starts loopback stand-ins of the login, online, quote and messaging servers and\n"
    "writes into the user folder (a new or empty one, or one it used before) the files\n"
    "that point the terminal at them, and a layout whose first master page shows\n"
    "the quotes page in the intraday (default) or the K-line view. --rate N makes\n"
    "N quote updates a second across the market, spread over twenty steps a\n"
    "second (default: every security once a second). --market-time hhmmss starts the\n"
    "market's clock at that time of today (UTC+8); without it the market keeps the\n"
    "wall clock inside the sessions and starts at 10:00:00 outside them, so that it\n"
    "trades at any hour. --role R and --rights A,B,... give the user that role\n"
    "(default S) and only those function rights (default: every right the terminal\n"
    "checks). --login-type T: the login's user type, a number (default 5).\n"
    "--radar-on: the user switched the opinion radar on before. Runs until\n"
    "SIGTERM or SIGINT.\n";

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    testkit::standin::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            options.seed = std::strtoull(argv[++i], &end, 10);
            if (!end || *end) {
                std::fprintf(stderr, "standin-servers: the seed is no number: %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--rate" && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long long rate = std::strtoull(argv[++i], &end, 10);
            if (!end || *end || argv[i][0] == '-' || rate > 10'000'000) {
                std::fprintf(stderr, "standin-servers: the rate is a number of updates a second: %s\n", argv[i]);
                return 2;
            }
            options.updatesPerSecond = static_cast<size_t>(rate);
        } else if (arg == "--market-time" && i + 1 < argc) {
            char* end = nullptr;
            const long t = std::strtol(argv[++i], &end, 10);
            if (!end || *end || t < 0 || t > 235959 || t / 100 % 100 > 59 || t % 100 > 59) {
                std::fprintf(stderr, "standin-servers: the market time is a time of day hhmmss: %s\n", argv[i]);
                return 2;
            }
            options.marketTime = static_cast<int32_t>(t);
        } else if (arg == "--role" && i + 1 < argc) {
            options.role = argv[++i];
            if (options.role.empty() || options.role.find_first_of("&=|,") != std::string::npos) {
                std::fprintf(stderr, "standin-servers: the role is a plain name: %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--login-type" && i + 1 < argc) {
            options.loginType = argv[++i];
            if (options.loginType.empty() || options.loginType.find_first_not_of("0123456789") != std::string::npos) {
                std::fprintf(stderr, "standin-servers: the login type is a number: %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--rights" && i + 1 < argc) {
            const std::string list = argv[++i];
            options.rights.clear();
            for (size_t at = 0; at <= list.size();) {
                const size_t comma = std::min(list.find(',', at), list.size());
                if (comma > at)
                    options.rights.push_back(list.substr(at, comma - at));
                at = comma + 1;
            }
            if (options.rights.empty()) {
                std::fprintf(stderr, "standin-servers: the rights are a comma list of names: %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--radar-on") {
            options.radarOn = true;
        } else if (arg == "--view" && i + 1 < argc) {
            const std::string_view view = argv[++i];
            if (view == "minute") {
                options.view = testkit::standin::StartView::Minute;
            } else if (view == "kline") {
                options.view = testkit::standin::StartView::KLine;
            } else {
                std::fprintf(stderr, "standin-servers: the view is minute or kline: %s\n", argv[i]);
                return 2;
            }
        } else if (!arg.empty() && arg[0] != '-' && options.userFolder.empty()) {
            options.userFolder = arg;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (options.userFolder.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // Keys, sessions and tokens stay the user's alone.
    ::umask(077);
    // A client that goes away must not end the servers.
    std::signal(SIGPIPE, SIG_IGN);
    // Every thread started from here on leaves these to the wait below.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGUSR1);
    sigaddset(&stop, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    try {
        testkit::standin::StandinServers servers(options);
        for (const std::string& line : servers.describe())
            say(line);
        say("ready");
        // The file tables take seconds in a sanitized build, longer than a
        // file request of the program waits: they are made at once, aside,
        // and a line says when they are (a slow program waits for it).
        std::thread tables([&servers] {
            try {
                servers.makeFileTables();
                say("file-tables ready");
            } catch (const std::exception& e) {
                std::fprintf(stderr, "standin-servers: the file tables: %s\n", e.what());
            }
        });
        int signal = 0;
        while (sigwait(&stop, &signal) == 0 && (signal == SIGUSR1 || signal == SIGUSR2)) {
            servers.breakMessaging(signal == SIGUSR1);
            say(signal == SIGUSR1 ? "messaging broken" : "messaging mended");
        }
        tables.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "standin-servers: %s\n", e.what());
        return 1;
    }
    return 0;
}
