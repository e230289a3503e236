#include "app/tests/TarskRig.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "app/tests/XDisplay.h"
#ifdef TARSK_RIG_ENGINE_TRUST
#include "pagrhost/tests/EngineTrust.h"
#endif
#include "platform/file/AtomicFile.h"
#include "platform/ipc/Bus.h"
#include "platform/text/Text.h"
#include "testkit/Paths.h"
#include "testkit/TimeScale.h"
#include "testkit/WaitFor.h"

extern char** environ;

namespace fs = std::filesystem;

namespace apptest {

namespace {

// A file that cannot be opened gives no lines, the same as an empty one. Both line endings are
// taken: "a\r\n" and "a\n" each give "a".
std::vector<std::string> linesOf(const fs::path& AFile) {
    std::vector<std::string> out;
    std::ifstream in(AFile);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        out.push_back(l);
    }
    return out;
}

}  // namespace

// --- Child -------------------------------------------------------------------------

Child::Child(const std::vector<std::string>& AArgv, const std::map<std::string, std::string>& AEnv,
             const std::filesystem::path& AErrors) {
    int pipeFds[2];
    // Both ends close on exec, and only the dup2 copy on the child's standard output outlives it.
    // A write end inherited by some other child would keep ReadLine from seeing the end of the
    // output.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // The inherited variables go in first and AEnv over them, so a name set in both appears once,
    // with the caller's value. All of it is built before the fork, because allocating memory
    // between fork and exec may deadlock.
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const std::size_t eq = kv.find('=');
        env[kv.substr(0, eq)] = eq == std::string::npos ? std::string() : kv.substr(eq + 1);
    }
    for (const auto& [k, v] : AEnv)
        env[k] = v;
    std::vector<std::string> envText;
    for (const auto& [k, v] : env)
        envText.push_back(k + "=" + v);
    // These pointers lead into the strings of envText and args, so neither vector may change or go
    // away before execve has run.
    std::vector<char*> envp, argv;
    for (std::string& s : envText)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = AArgv;
    for (std::string& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    // Forked by hand rather than spawned so that the child asks to be killed
    // with the test: a test that ctest kills on its time-out must not leave an
    // X server, a window manager or stand-ins running, holding its folder.
    const pid_t parent = ::getpid();
    // Appending lets several runs share one error file without wiping the earlier text. With no
    // path, or when the file cannot be opened, the child keeps the test's own standard error.
    const int errorsFd =
        AErrors.empty() ? -1 : ::open(AErrors.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    FPid = ::fork();
    if (FPid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died between the fork and the prctl would never trigger the death signal;
        // the changed parent id shows this, and the child leaves by itself.
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        if (errorsFd >= 0)
            ::dup2(errorsFd, STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // The close calls below may overwrite errno, so it is kept for the message.
    const int forkError = errno;
    if (errorsFd >= 0)
        ::close(errorsFd);
    ::close(pipeFds[1]);
    // A constructor that throws gets no destructor call, so the read end has to be closed here.
    if (FPid < 0) {
        ::close(pipeFds[0]);
        FPid = -1;
        throw std::runtime_error("cannot start " + AArgv.front() + ": " + std::strerror(forkError));
    }
    FOut = pipeFds[0];
}

// A child not yet reaped is killed and then waited for, so that it leaves no zombie. Once FExit is
// set the pid is no longer ours and gets no signal.
Child::~Child() {
    if (FPid > 0 && !FExit) {
        ::kill(FPid, SIGKILL);
        Wait(std::chrono::seconds(10));
    }
    if (FOut >= 0)
        ::close(FOut);
}

// The source is left with -1 for both pid and pipe, so its destructor neither kills the process
// nor closes the pipe that has moved here.
Child::Child(Child&& AOther) noexcept
    : FPid(std::exchange(AOther.FPid, -1)),
      FOut(std::exchange(AOther.FOut, -1)),
      FBuffer(std::move(AOther.FBuffer)),
      FExit(AOther.FExit),
      FPeakRssKb(AOther.FPeakRssKb) {}

// The present child moves into "old", whose destructor kills and reaps it on return. Assigning
// over a running Child therefore ends that process.
Child& Child::operator=(Child&& AOther) noexcept {
    Child old(std::move(*this));
    FPid = std::exchange(AOther.FPid, -1);
    FOut = std::exchange(AOther.FOut, -1);
    FBuffer = std::move(AOther.FBuffer);
    FExit = AOther.FExit;
    FPeakRssKb = AOther.FPeakRssKb;
    return *this;
}

// Gives the next whole line without its newline. If one read brings "a\nb", "a" is returned and
// "b" stays in FBuffer for the next call. Time-out, end of output and a read error all give
// nullopt, and text without a closing newline is not handed out.
std::optional<std::string> Child::ReadLine(std::chrono::milliseconds ATimeout) {
    const auto deadline = std::chrono::steady_clock::now() + ATimeout;
    for (;;) {
        const std::size_t nl = FBuffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = FBuffer.substr(0, nl);
            FBuffer.erase(0, nl + 1);
            return line;
        }
        // Counted from one fixed deadline, so output that trickles in without a newline cannot
        // stretch the wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (FOut < 0 || left.count() <= 0)
            return std::nullopt;
        pollfd p{FOut, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char buf[4096];
        const ssize_t n = ::read(FOut, buf, sizeof buf);
        if (n <= 0)
            return std::nullopt;
        FBuffer.append(buf, static_cast<std::size_t>(n));
    }
}

// Gives the exit code, or nullopt if the child still runs at the time-out. A death by signal
// counts as 128 plus its number, so SIGKILL (9) gives 137. Later calls return the kept result,
// since a process can be reaped only once.
std::optional<int> Child::Wait(std::chrono::milliseconds ATimeout) {
    if (FExit || FPid <= 0)
        return FExit;
    testkit::waitFor(
        [this] {
            int status = 0;
            struct rusage usage {};
            // wait4 also reports the resources used, which is where the peak memory comes from;
            // they can be had only at the moment of reaping.
            const pid_t r = ::wait4(FPid, &status, WNOHANG, &usage);
            if (r == FPid) {
                FExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                FPeakRssKb = usage.ru_maxrss;
            }
            // Zero means still running. An error (-1) ends the wait as well, with FExit left
            // empty.
            return r != 0;
        },
        ATimeout);
    return FExit;
}

// After the reaping the system may give the pid to another process, hence the check of FExit.
void Child::Signal(int ASignal) const {
    if (FPid > 0 && !FExit)
        ::kill(FPid, ASignal);
}

// --- Rig ---------------------------------------------------------------------------

namespace {

// Takes away the folders of earlier rigs whose test process is gone (one
// that ctest killed on its time-out never ran its destructors).
void sweepStaleRigFolders(const fs::path& AOwn) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(AOwn.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (e.path() == AOwn || name.rfind("tarsk-e2e-", 0) != 0)
            continue;
        std::ifstream in(e.path() / "owner.pid");
        pid_t owner = 0;
        if (!(in >> owner) || owner <= 0)
            continue;  // not ours, or still being set up
        // Signal 0 only asks whether the process exists. Just ESRCH proves it gone; a refusal for
        // lack of permission means it lives, and its folder stays.
        if (::kill(owner, 0) != 0 && errno == ESRCH)
            fs::remove_all(e.path(), ec);
    }
}

// The installation's programs are linked, not copied, where the folders share
// a file system: nothing writes into them, and each rig saves a gigabyte.
void installProgram(const fs::path& AFrom, const fs::path& ATo) {
    // A hard link cannot cross file systems; the error then leads to a copy, which throws if it
    // fails too.
    std::error_code ec;
    fs::create_hard_link(AFrom, ATo, ec);
    if (ec)
        fs::copy_file(AFrom, ATo);
}

}  // namespace

// The factor is read once per process, so a later change of the variable has no effect. "3" gives
// 3, while "3x", "0" or "101" fall back to the build's own slowdown.
long Rig::ProgramSlowdown() {
    static const long factor = [] {
        if (const char* text = std::getenv("TARSK_WALK_SCALE"); text && *text) {
            char* end = nullptr;
            const long n = std::strtol(text, &end, 10);
            if (*end == '\0' && n >= 1 && n <= 100)
                return n;
        }
        return testkit::slowdown();
    }();
    return factor;
}

namespace {

// What a rig's waits need beyond the slowdown every wait has.
long extraStretch() {
    const long own = testkit::slowdown();
    // Division rounded up: a program slowed by 10 in a test slowed by 4 gives (10 + 3) / 4 = 3, so
    // the waits reach 12, not 8.
    return std::max(1L, (Rig::ProgramSlowdown() + own - 1) / own);
}

}  // namespace

// The stretch applies to the whole test process, so what stretchWaits returns is kept for the
// destructor to hand back.
Rig::Rig() : FOuterStretch(testkit::stretchWaits(extraStretch())) {
    sweepStaleRigFolders(FTmp.path());
    // Marks the folder as in use: the sweeps of other rigs leave it alone while this process
    // lives.
    std::ofstream(FTmp / "owner.pid") << ::getpid() << "\n";
    const fs::path build = testkit::binDir().parent_path();
    fs::create_directories(Install() / "bin");
    for (const auto& e : fs::directory_iterator(build / "bin")) {
        const std::string name = e.path().filename().string();
        if (name == "Tarsk" || (name.rfind("lib", 0) == 0 && e.path().extension() == ".so"))
            installProgram(e.path(), Install() / "bin" / name);
    }
    installProgram(build / "tests" / "guard" / "Korguard", Install() / "bin" / "Korguard");
    // The widgets' pictures live beside the program.
    fs::copy(build / "bin" / "PlovanRes", Install() / "bin" / "PlovanRes", fs::copy_options::recursive);
    // Copied rather than linked, so whatever is written to the settings here does not reach the
    // build's files.
    fs::copy(build / "etc", Install() / "etc", fs::copy_options::recursive);
    fs::create_directories(UserFolder());
    // The runtime folder must be open to its owner alone, as the XDG rules ask; create_directories
    // follows the umask, so the mode is set afterwards.
    fs::create_directories(RuntimeDir());
    ::chmod(RuntimeDir().c_str(), 0700);
}

Rig::~Rig() {
    if (FStandinsRunning) {
        FStandins.Signal(SIGTERM);
        FStandins.Wait(testkit::scaled(std::chrono::seconds(20)));
    }
    testkit::stretchWaits(FOuterStretch);
}

std::map<std::string, std::string> Rig::Environment() const {
    return {
        {"HOME", Home().string()},
        {"XDG_DATA_HOME", DataHome().string()},
        {"XDG_RUNTIME_DIR", RuntimeDir().string()},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"TARSK_GUARD_JOURNAL", GuardJournal().string()},
    };
}

bool Rig::StartStandins(const std::vector<std::string>& AArgs) {
    const fs::path program = testkit::binDir().parent_path() / "testkit" / "standin-servers";
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), AArgs.begin(), AArgs.end());
    argv.push_back(UserFolder().string());
    FStandins = Child(argv, Environment());
    FStandinsRunning = true;
    // A slowed program asks for the file server's tables sooner after the
    // stand-ins' start than a slowed stand-in makes them, and its request
    // times out: such a build waits until they are made.
    const std::string last = ProgramSlowdown() > 1 ? "file-tables ready" : "ready";
    // The limit holds for each line, not for the whole start; other lines are read and dropped.
    while (auto line = FStandins.ReadLine(testkit::scaled(std::chrono::seconds(30))))
        if (*line == last)
            return TrustStandinAuthority();
    return false;
}

bool Rig::BreakMessaging(bool ABroken) {
    if (!FStandinsRunning)
        return false;
    FStandins.Signal(ABroken ? SIGUSR1 : SIGUSR2);
    const std::string said = ABroken ? "messaging broken" : "messaging mended";
    while (auto line = FStandins.ReadLine(testkit::scaled(std::chrono::seconds(20))))
        if (*line == said)
            return true;
    return false;
}

bool Rig::TrustStandinAuthority() const {
#ifdef TARSK_RIG_ENGINE_TRUST
    // The real browser engine checks the event pages' certificates against
    // the home's store only; the store is made for the programs' home, and
    // this process keeps its own.
    const char* was = std::getenv("HOME");
    // Copied because a later setenv may invalidate the pointer getenv gave. An unset HOME is unset
    // again below, not left as an empty string.
    const std::string home = was ? was : "";
    std::string why;
    const bool trusted =
        pagrhost::testing::TrustAuthorityForEngine(Home(), UserFolder() / "etc" / "StandinCA.pem", why);
    if (was)
        ::setenv("HOME", home.c_str(), 1);
    else
        ::unsetenv("HOME");
    if (!trusted)
        std::fprintf(stderr, "the rig's certificate store: %s\n", why.c_str());
    return trusted;
#else
    std::error_code ec;
    fs::create_directories(Home(), ec);
    return true;
#endif
}

Child Rig::StartTarsk(const std::vector<std::string>& AArgs, std::map<std::string, std::string> AEnv) const {
    // $TARSK_RIG_WRAPPER runs the program under a debugger or checker
    // ("gdb -batch -ex run -ex bt --args"); its words come first.
    std::vector<std::string> argv;
    if (const char* wrapper = std::getenv("TARSK_RIG_WRAPPER")) {
        // Split at blanks only; quotes mean nothing here, so no single wrapper argument can
        // contain a blank.
        std::istringstream words(wrapper);
        for (std::string w; words >> w;)
            argv.push_back(w);
    }
    argv.push_back((Install() / "bin" / "Tarsk").string());
    argv.insert(argv.end(), AArgs.begin(), AArgs.end());
    std::map<std::string, std::string> env = Environment();
    for (auto& [k, v] : AEnv)
        env[k] = v;
    // The new program has not joined the bus yet, so Ask must repeat its requests again.
    FProgramHeard = false;
    return Child(argv, env, Root() / "tarsk-stderr.txt");
}

Child Rig::StartTarskOn(const XDisplay& ADisplay, const std::vector<std::string>& AArgs,
                        std::map<std::string, std::string> AEnv) const {
    fs::create_directories(DumpFolder());
    // These three override whatever the caller put in AEnv, and the rig's offscreen default with
    // it.
    AEnv["DISPLAY"] = ADisplay.Name();
    AEnv["QT_QPA_PLATFORM"] = "xcb";
    AEnv["TARSK_SCREEN_DUMP"] = DumpFolder().string();
    return StartTarsk(AArgs, std::move(AEnv));
}

// Sends the name over the bus and waits for the file of that name. A failed first broadcast or a
// time-out gives an empty Screen. The name must be new each time, or an old answer could be taken
// for this one.
Screen Rig::Ask(const std::string& AName, std::chrono::milliseconds ATimeout) {
    const fs::path file = DumpFolder() / (AName + ".txt");
    const auto ask = [&] {
        try {
            platform::ipc::broadcast(platform::ipc::busName(Install()), {"TarskScreenDump", 0, 0, AName});
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    if (!ask())
        return {};
    // The program joins the bus only after its log-in, and a request sent
    // before is heard by no one: until it has answered once, the request is
    // sent again now and then (an answer it then writes twice is never read).
    const auto again = std::chrono::milliseconds(500) * ProgramSlowdown();
    auto sent = std::chrono::steady_clock::now();
    // The bound stretches with the build and the machine's load (waitFor).
    std::optional<std::string> text;
    testkit::waitFor(
        [&] {
            if ((text = platform::file::readFile(file, 64u << 20)))
                return true;
            // With a slowdown of 4 the request is repeated every 2 seconds. A failed repeat is
            // ignored, and the wait goes on to its limit.
            if (!FProgramHeard && std::chrono::steady_clock::now() - sent >= again) {
                ask();
                sent = std::chrono::steady_clock::now();
            }
            return false;
        },
        ATimeout);
    if (!text)
        return {};
    FProgramHeard = true;
    std::error_code ec;
    fs::remove(file, ec);
    return Screen(*text);
}

// All request kinds draw on the one counter FDumps, so no name comes twice in a rig; the word
// before the number sets the kind.
Screen Rig::Dump(std::chrono::milliseconds ATimeout) { return Ask("dump-" + std::to_string(++FDumps), ATimeout); }

Screen Rig::TimedDump(std::chrono::milliseconds ATimeout) { return Ask("timed-" + std::to_string(++FDumps), ATimeout); }

Screen Rig::IdleRepaint(std::chrono::milliseconds ATimeout) {
    return Ask("repaint-" + std::to_string(++FDumps), ATimeout);
}

Screen Rig::Commands(std::chrono::milliseconds ATimeout) {
    return Ask("commands-" + std::to_string(++FDumps), ATimeout);
}

Screen Rig::Probe(std::optional<std::pair<int, int>> APoint, std::chrono::milliseconds ATimeout) {
    std::string name = "probe-" + std::to_string(++FDumps);
    // The point (250, 200) in the third request gives "probe-3-250-200". Negative values become 0,
    // as their minus sign would read as one more separator.
    if (APoint)
        name += "-" + std::to_string(std::max(APoint->first, 0)) + "-" + std::to_string(std::max(APoint->second, 0));
    return Ask(name, ATimeout);
}

// Takes a fresh dump for each try. The last one is returned even if the predicate never held, so
// the caller has to check it again.
Screen Rig::WaitForScreen(const std::function<bool(const Screen&)>& APredicate, std::chrono::milliseconds ATimeout) {
    Screen last;
    testkit::waitFor(
        [&] {
            last = Dump();
            return !last.empty() && APredicate(last);
        },
        ATimeout);
    return last;
}

// Holds the output of every start in this rig, as StartTarsk appends to one file. No file gives an
// empty string.
std::string Rig::TarskErrors() const {
    std::ifstream in(Root() / "tarsk-stderr.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Rig::GuardLines() const { return linesOf(GuardJournal()); }

std::vector<std::string> Rig::AppLogLines() const {
    // The frame's trace and the named logs sit in folders of their own, and
    // the named ones are written ".Log".
    const auto isLog = [](const fs::path& AFile) {
        std::string ext = AFile.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        return ext == ".log";
    };
    // The lines are split before they are converted, which works because no second byte of a cp936
    // character is a line feed or carriage return. Files come in directory order, so lines of
    // different logs are not sorted by time.
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(UserFolder() / "log", ec))
        if (isLog(e.path()))
            for (const std::string& l : linesOf(e.path()))
                out.push_back(platform::text::cp936ToUtf8(l));
    return out;
}

std::vector<fs::path> Rig::Sockets() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(RuntimeDir()))
        if (e.is_socket())
            out.push_back(e.path());
    return out;
}

// A lock file may lie on disk with nobody holding it, so its presence proves nothing; only a
// refused attempt to lock it shows a holder.
std::vector<fs::path> Rig::HeldLocks() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(RuntimeDir())) {
        if (e.path().extension() != ".lock")
            continue;
        // A new open gets a lock state of its own, so a lock held elsewhere in this same process
        // is noticed too. Closing it gives up a lock the attempt did get.
        const int fd = ::open(e.path().c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            out.push_back(e.path());
        ::close(fd);
    }
    return out;
}

}  // namespace apptest
