#pragma once

// What the end-to-end tests and the start-up benchmark share: a temporary
// installation (a copy of the build's bin/ and etc/, since the program finds
// its installation through /proc/self/exe, which resolves links) with the
// test guard beside the program, a user folder served by the stand-in
// servers, and child processes with their output.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/Screen.h"
#include "testkit/TempDir.h"

namespace apptest {

class XDisplay;

// A child process; its standard output is read through a pipe.
class Child {
public:
    Child() = default;
    // Throws std::runtime_error when the program cannot start. Its standard
    // error goes to AErrors (appended) when given, else to the caller's.
    Child(const std::vector<std::string>& AArgv, const std::map<std::string, std::string>& AEnv,
          const std::filesystem::path& AErrors = {});
    ~Child();
    Child(Child&& AOther) noexcept;
    Child& operator=(Child&& AOther) noexcept;

    // The next line of its output, or nullopt when none came in time or it ended.
    std::optional<std::string> ReadLine(std::chrono::milliseconds ATimeout);
    // Its exit code (128 + n for signal n), or nullopt when it did not end in time.
    std::optional<int> Wait(std::chrono::milliseconds ATimeout);
    void Signal(int ASignal) const;
    pid_t Pid() const { return FPid; }
    // Its peak resident set in kilobytes, known once Wait saw it end (0 before).
    long PeakRssKb() const { return FPeakRssKb; }

private:
    pid_t FPid = -1;
    int FOut = -1;
    std::string FBuffer;
    std::optional<int> FExit;
    long FPeakRssKb = 0;
};

// While a rig lives, every wait of the process stretches by the program's
// slowdown (ProgramSlowdown below).
class Rig {
public:
    Rig();
    // Stops the stand-ins (SIGTERM) and waits for them.
    ~Rig();
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // How many times slower than a plain build on an idle machine the
    // program answers: $TARSK_WALK_SCALE (a whole number from 1 to 100) when
    // set, else the test's own testkit::slowdown() (the build's factor, 3
    // under a sanitizer, times the machine's load), which every wait
    // already stretches by.
    static long ProgramSlowdown();

    const std::filesystem::path& Root() const { return FTmp.path(); }
    std::filesystem::path Install() const { return FTmp / "inst"; }
    std::filesystem::path DataHome() const { return FTmp / "data"; }
    std::filesystem::path UserFolder() const { return FTmp / "data" / "Tarsk"; }
    std::filesystem::path RuntimeDir() const { return FTmp / "run"; }
    std::filesystem::path GuardJournal() const { return FTmp / "guard.txt"; }
    // The programs' home: its certificate store trusts the stand-ins' authority.
    std::filesystem::path Home() const { return FTmp / "home"; }

    // Starts the stand-in servers on the user folder, AArgs before the
    // folder, and makes the home's store trust their authority; false when
    // they did not say "ready" in time (in a slowed build, that their file
    // tables are made) or the store could not be made.
    bool StartStandins(const std::vector<std::string>& AArgs = {});
    // The stand-ins' messaging link broken (its connections closed, no
    // answer to new ones) or mended; true once they said so.
    bool BreakMessaging(bool ABroken);
    // Starts Tarsk of the installation with the given arguments, offscreen,
    // on the rig's folders; AEnv adds to the environment.
    Child StartTarsk(const std::vector<std::string>& AArgs, std::map<std::string, std::string> AEnv = {}) const;
    // Starts Tarsk on a real X server, with its screen dump switched on.
    Child StartTarskOn(const XDisplay& ADisplay, const std::vector<std::string>& AArgs,
                       std::map<std::string, std::string> AEnv = {}) const;
    std::filesystem::path DumpFolder() const { return FTmp / "dumps"; }
    // Asks the running program for the text of its screen (over the
    // installation's bus) and reads it; an empty screen when none came in
    // time.
    Screen Dump(std::chrono::milliseconds ATimeout = std::chrono::seconds(10));
    // Asks for the program's short report (app/ScreenDump.h: its input tally,
    // windows, the widget at APoint and the keyboard focus); an empty screen
    // when none came in time.
    Screen Probe(std::optional<std::pair<int, int>> APoint,
                 std::chrono::milliseconds ATimeout = std::chrono::seconds(5));
    // Asks for the commands the program registered (app/ScreenDump.h), one
    // "command id=…" line each; an empty list when none came in time.
    Screen Commands(std::chrono::milliseconds ATimeout = std::chrono::seconds(10));
    // The dump after its line of times ("clock key_at=… painted_at=… now=…",
    // steady-clock microseconds: the last key's arrival, the last paint's
    // end, the dump); an empty screen when none came in time.
    Screen TimedDump(std::chrono::milliseconds ATimeout = std::chrono::seconds(10));
    // The active window repainted at once ("repaint class=… us=…").
    Screen IdleRepaint(std::chrono::milliseconds ATimeout = std::chrono::seconds(10));
    // Dumps until APredicate holds of the screen or the time is up; the last
    // screen read either way.
    Screen WaitForScreen(const std::function<bool(const Screen&)>& APredicate,
                         std::chrono::milliseconds ATimeout = std::chrono::seconds(20));
    // The environment of the programs the rig starts.
    std::map<std::string, std::string> Environment() const;

    std::vector<std::string> GuardLines() const;
    // What the programs of the installation wrote to standard error.
    std::string TarskErrors() const;
    // The lines of the application logs (code page 936 on disk), in UTF-8.
    std::vector<std::string> AppLogLines() const;
    // Sockets left in the runtime folder.
    std::vector<std::filesystem::path> Sockets() const;
    // Lock files in the runtime folder that someone still holds.
    std::vector<std::filesystem::path> HeldLocks() const;

private:
    Screen Ask(const std::string& AName, std::chrono::milliseconds ATimeout);
    bool TrustStandinAuthority() const;

    testkit::TempDir FTmp{"tarsk-e2e"};
    Child FStandins;
    bool FStandinsRunning = false;
    int FDumps = 0;
    // Whether the program last started has answered a request over the bus.
    mutable bool FProgramHeard = false;
    long FOuterStretch = 1;
};

}  // namespace apptest
