// The developer's probe run as a program from a copy of the build's
// installation: its own bin folder with both libraries, the shipped etc
// files, and an empty user folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "quodex/tests/QuodexFixture.h"

// Builds a small installation in a temporary folder, runs the probe from it as a child process,
// and checks the exit code and both output streams. Install has to come before Start, because
// Start launches the copy in the installation's bin folder. Each test gets a fixture of its own,
// and may add or remove a library between runs to see what the next process reports. The
// environment declared here is read only to pass sanitizer settings on to the child.
extern char** environ;

namespace quodex::test {
namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the child could not be started; a child that ran gives 0 or more.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

class Probe : public ::testing::Test {
protected:
    // bin/ holds the probe and the given libraries; etc/ the shipped files
    // the libraries read.
    void Install(std::initializer_list<const char*> libraries) {
        const fs::path build = testkit::binDir().parent_path();
        fs::create_directories(install / "bin");
        // The probe moves from tests to bin, so that etc lies beside its own folder. copy_file
        // throws when the target exists, so a test can call Install only once.
        fs::copy_file(build / "tests/QuodexProbe", install / "bin/QuodexProbe");
        for (const char* lib : libraries)
            fs::copy_file(build / "bin" / lib, install / "bin" / lib);
        for (const char* file : {"HQ/StockTypeMap.xml", "HQ/StockTypeVariables.xml", "Corvex/SecurityRules.cfg"}) {
            fs::create_directories((install / "etc" / file).parent_path());
            fs::copy_file(build / "etc" / file, install / "etc" / file);
        }
    }

    Outcome Start(std::vector<std::string> args) {
        args.insert(args.begin(), (install / "bin/QuodexProbe").string());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The child's environment is built from nothing, so the settings and user folder of
        // whoever runs the tests cannot change the result.
        std::vector<std::string> env{"XDG_DATA_HOME=" + (install / "user").string(), "HOME=" + install.path().string()};
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).starts_with("ASAN_OPTIONS=") || std::string_view(*e).starts_with("UBSAN_") ||
                std::string_view(*e).starts_with("LSAN_"))
                env.emplace_back(*e);
        std::vector<char*> envp;
        // Pointers are taken only once env is complete: growing the vector moves its strings, and
        // a short string keeps its characters inside itself.
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        const fs::path out = install / "out.txt", err = install / "err.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Truncating matters because a test may call Start several times, and a shorter output
        // must not end in the remains of a longer one.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Outcome run;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0);
        // EXPECT_EQ only records the failure, and without a child there is no process id to wait
        // for.
        if (rc != 0)
            return run;
        int status = 0;
        waitpid(pid, &status, 0);
        // A signal is reported the way a shell does it: exit code 2 stays 2, while an abort
        // (signal 6) gives 134.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = install.read("out.txt");
        run.err = install.read("err.txt");
        return run;
    }

    testkit::TempDir install{"quodex-probe"};
};

TEST_F(Probe, ReadsTheShippedConfigurationThroughBothLibraries) {
    Install({"libQuodex.so", "libCorvex.so"});
    // "variable" takes two more words, a code and a variable's name, so the two uses here account
    // for the last two lines of the output.
    const Outcome run = Start({"create", "stocktype", "liststatus", "stockname", "cabname", "variable", "600000.sh",
                               "F10_URL", "variable", "USDCNY.FX", "F10_URL", "destroy", "stockname"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "type A\n"
              "list status L\n"
              "type code A.SH\n"
              "type id 1\n"
              "type code of the id A.SH\n"
              "open 930\n"
              "clean 835\n"
              "close 1500\n"
              "name 浦发银行\n"
              "F10_URL F10Server/f10.aspx?code=[CODE]\n"
              "F10_URL (none)\n");  // exchange rates have no information page
}

TEST_F(Probe, FailuresAreTheDialogsMessages) {
    // Without libQuodex.so the outside factory has no map manager to give.
    Install({"libCorvex.so"});
    Outcome run = Start({"create", "stockname"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "IID_StockTypeMapManager接口获取失败!\n");
    EXPECT_EQ(run.out, "");

    // Each Start is a new process, so nothing created by an earlier run is left for this one.
    run = Start({"stockname"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("stockname: nothing created"), std::string::npos) << run.err;

    // After stockname the information object is gone; the record stays.
    fs::copy_file(testkit::binDir() / "libQuodex.so", install / "bin/libQuodex.so");
    run = Start({"create", "stockname", "stocktype", "stockname"});
    EXPECT_EQ(run.exitCode, 1);
    // The output written before the failing command is kept, which shows that the commands run in
    // order up to the failure.
    EXPECT_NE(run.out.find("type A\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("stockname: nothing created"), std::string::npos) << run.err;

    fs::remove(install / "bin/libCorvex.so");
    run = Start({"create"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "cant load DLL: \"libCorvex.so\"\n");
    // An unknown command ends with 2, not 1, even while libCorvex.so is still absent.
    run = Start({"bogus"});
    EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
}  // namespace quodex::test
