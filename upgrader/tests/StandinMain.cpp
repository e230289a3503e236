// A stand-in for the main program: it writes the arguments it was started
// with, one a line, into standin-args.txt beside itself. Started with
// "--serve" it then waits on its installation's bus until message 2023
// asks it to close (at most a minute); started with "--deaf" it stays a
// minute whatever it is asked.
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/ipc/Bus.h"

int main(int argc, char** argv) {
    char self[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    const std::filesystem::path program(std::string(self, static_cast<std::size_t>(n)));
    const std::filesystem::path folder = program.parent_path();
    const bool serve = argc > 1 && std::string(argv[1]) == "--serve";
    std::unique_ptr<platform::ipc::BusListener> bus;
    if (serve)
        bus = std::make_unique<platform::ipc::BusListener>(platform::ipc::busName(folder.parent_path()),
                                                           [](const std::string&) {});
    {
        std::ofstream out(folder / "standin-args.txt.part");
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
    // Complete or absent: the test waits for the file.
    std::filesystem::rename(folder / "standin-args.txt.part", folder / "standin-args.txt");
    if (argc > 1 && std::string(argv[1]) == "--deaf") {
        std::this_thread::sleep_for(std::chrono::minutes(1));
        return 0;
    }
    if (!serve)
        return 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end) {
        const auto m = bus->receive(std::chrono::milliseconds(200));
        if (m && m->name == "2023")
            return 0;
    }
    return 2;
}
