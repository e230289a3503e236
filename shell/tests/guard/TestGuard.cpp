// A stand-in for the guard program "Korguard" that tests place beside the
// program under test. It journals its arguments and what it hears into
// $TARSK_GUARD_JOURNAL ("start <args>", "heard <name>" for every other bus
// message, then "exit notice" or "parent gone") and ends when the program's
// exit notice arrives on the installation's bus or the program it guards is
// gone.
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/ipc/Bus.h"
#include "platform/paths/Paths.h"

namespace {

void journal(const std::string& line) {
    if (const char* file = std::getenv("TARSK_GUARD_JOURNAL"))
        std::ofstream(file, std::ios::app) << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    std::string args;
    for (int i = 1; i < argc; ++i)
        args += std::string(i > 1 ? " " : "") + argv[i];
    if (argc != 5) {
        journal("bad arguments: " + args);
        return 2;
    }
    const pid_t parent = static_cast<pid_t>(std::atol(argv[1]));
    const std::string exitMessage = std::string("WM_KRM_EXIT_") + argv[3];
    try {
        platform::ipc::BusListener bus(platform::ipc::busName(platform::paths::installRoot()),
                                       [](const std::string& reason) { journal("skipped: " + reason); });
        journal("start " + args);
        for (;;) {
            if (auto m = bus.receive(std::chrono::milliseconds(200))) {
                if (m->name == exitMessage) {
                    journal("exit notice");
                    return 0;
                }
                journal("heard " + m->name);
            } else if (parent <= 0 || ::kill(parent, 0) != 0) {
                journal("parent gone");
                return 0;
            }
        }
    } catch (const std::exception& e) {
        journal(std::string("failed: ") + e.what());
        return 1;
    }
}
