#include "updater/ModuleVersion.h"
#include "updater/SystemServices.h"

#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using namespace updater;
namespace fs = std::filesystem;
namespace reg = platform::registry;

namespace {

fs::path testFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

TEST(OsVersion, NoWindowsVersionHere) {
    EXPECT_EQ(GetOsVersionCode(), -1);
    std::string name = "unchanged";
    EXPECT_EQ(GetOsVersionName(GetOsVersionCode(), name), -1);
    EXPECT_EQ(name, "unchanged");
    EXPECT_EQ(GetOsVersionName(13, name), 1);
    EXPECT_EQ(name, "WINDOWS_7");
    EXPECT_EQ(GetOsVersionName(42, name), 1);
    EXPECT_EQ(name, "WINDOWS_STORAGE_SERVER_2003");
}

TEST(RunProgram, ArgumentsGoAsTheyAreWithoutAShell) {
    testkit::TempDir tmp("run");
    const fs::path odd = tmp.path() / "a b;'c' $(x)";
    ASSERT_TRUE(RunProgram({"/usr/bin/touch", odd.string()}));
    EXPECT_TRUE(testkit::waitFor([&] { return fs::exists(odd); }));
    EXPECT_FALSE(fs::exists(tmp.path() / "x"));

    errno = 0;
    EXPECT_FALSE(RunProgram({(tmp.path() / "no-such-program").string()}));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(RunProgram({}));
}

TEST(Processes, FoundByTheirUpperCasedProgramName) {
    EXPECT_EQ(IsProcessRunning("UPDATER_TESTS"), 1);
    EXPECT_EQ(IsProcessRunning("updater_tests"), 0);  // callers give upper case
    EXPECT_EQ(IsProcessRunning("NO_SUCH_PROGRAM.EXE"), 0);
    // Asked about a folder: only a process that has a file of it mapped.
    testkit::TempDir elsewhere("elsewhere");
    EXPECT_EQ(IsProcessRunning("UPDATER_TESTS", testFolder()), 1);
    EXPECT_EQ(IsProcessRunning("UPDATER_TESTS", testFolder().parent_path()), 1);
    EXPECT_EQ(IsProcessRunning("UPDATER_TESTS", elsewhere.path()), 0);
    EXPECT_EQ(ProcessHasName("UPDATER_TESTS", ::getpid()), 1);
    EXPECT_EQ(ProcessHasName("OTHER", ::getpid()), 0);
    EXPECT_EQ(ProcessHasName("UPDATER_TESTS", 0x7FFFFFF0), -1);
    EXPECT_EQ(IsUserAdmin(), ::geteuid() == 0 ? 1 : 0);
}

TEST(RunKey, IsAnAutostartEntry) {
    testkit::TempDir tmp("runkey");
    reg::setAutostartDir(reg::Root::CurrentUser, tmp.path() / "user");
    reg::setAutostartDir(reg::Root::LocalMachine, tmp.path() / "machine");
    reg::setStoreDir(tmp.path() / "store");
    const std::vector<std::string> command = {"/opt/t/bin/ZelmUpdate", "/STARTFROMRUNKEY"};
    EXPECT_EQ(RegistryValueExists(kRunKey, reg::Root::CurrentUser, "ZelmUpdate"), -1);
    EXPECT_EQ(WriteRunKeyValue(reg::Root::CurrentUser, "ZelmUpdate", command), 1);
    EXPECT_EQ(RegistryValueExists(kRunKey, reg::Root::CurrentUser, "ZelmUpdate"), 1);
    EXPECT_EQ(
        RegistryValueExists("software/microsoft/windows/currentversion/run", reg::Root::CurrentUser, "ZelmUpdate"), 1);
    EXPECT_EQ(RegistryValueExists(kRunKey, reg::Root::LocalMachine, "ZelmUpdate"), -1);
    EXPECT_EQ(WriteRunKeyValue(reg::Root::CurrentUser, "Empty", {}), -1);
    // Other keys are values of the registry store.
    const char* addIn = "Software\\Microsoft\\Office\\Excel\\Addins\\Vexla.AddIn";
    EXPECT_EQ(RegistryValueExists(addIn, reg::Root::LocalMachine, "FriendlyName"), -1);
    ASSERT_TRUE(reg::writeString(reg::Root::LocalMachine, addIn, "FriendlyName", "Vexla"));
    EXPECT_EQ(RegistryValueExists(addIn, reg::Root::LocalMachine, "FriendlyName"), 1);
    reg::setAutostartDir(reg::Root::CurrentUser, {});
    reg::setAutostartDir(reg::Root::LocalMachine, {});
    reg::setStoreDir({});
}

TEST(ModuleVersion, ReadsTheBuildWrittenNote) {
    const fs::path fixture = testFolder() / "updater_version_fixture";
    CModuleVersion v(fixture);
    EXPECT_EQ(v.dwSignature, kVersionSignature);
    EXPECT_EQ(v.dwProductVersionMS, 0x00020001u);
    EXPECT_EQ(v.dwProductVersionLS, 0x00030004u);
    EXPECT_EQ(v.dwFileVersionMS, 0x00020001u);
    EXPECT_EQ(v.GetStringValue("ProductVersion"), "2.1.3.4");  // not the other owner's 9.9
    EXPECT_EQ(v.GetStringValue("FileDescription"), "");
    EXPECT_TRUE(v.ReadVersionResource(fixture));
}

TEST(ModuleVersion, FilesWithoutANoteAnswerEmpty) {
    testkit::TempDir tmp("version");
    const std::vector<fs::path> files = {tmp.write("text.txt", "not a program"),
                                         tmp.write("elf",
                                                   "\x7F"
                                                   "ELF\x02\x01"),
                                         tmp.path() / "missing"};
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        CModuleVersion v(f);
        EXPECT_EQ(v.dwSignature, 0u);
        EXPECT_EQ(v.GetStringValue("ProductVersion"), "");
        EXPECT_FALSE(v.ReadVersionResource(f));
    }
    EXPECT_EQ(CModuleVersion().GetStringValue("ProductVersion"), "");
}

}  // namespace
