#include "platform/dynlib/DynLib.h"

#include "platform/thread/AffinityHandOver.h"
#include "testkit/AffinityProbe.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

using platform::DynLib;
using platform::DynLibError;

namespace {

// The fixture library is built next to the test program.
std::filesystem::path testFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynLibError& e) {
        return e.what();
    }
    return "no error";
}

TEST(DynLib, LoadsAWindowsNameAndCallsIt) {
    for (const char* name : {"PlatformFixture.dll", "PLATFORMFIXTURE.DLL", "libPlatformFixture.so"}) {
        DynLib lib(name, testFolder());
        auto add = lib.function<int (*)(int, int)>("PlatformFixtureAdd");
        EXPECT_EQ(add(2, 3), 5) << name;
        EXPECT_EQ(lib.path(), testFolder() / "libPlatformFixture.so");
    }
    EXPECT_EQ(platform::sharedLibraryFileName("Tavro.Dll"), "libTavro.so");
    EXPECT_EQ(platform::sharedLibraryFileName("libz.so.1"), "libz.so.1");
}

TEST(DynLib, FolderOfTheFileHoldingAnAddress) {
    DynLib lib("PlatformFixture.dll", testFolder());
    EXPECT_EQ(platform::folderOfAddress(lib.symbol("PlatformFixtureAdd")), testFolder());
    static int here = 0;  // inside the test program itself
    EXPECT_EQ(platform::folderOfAddress(&here), testFolder());
    int onTheStack = 0;
    EXPECT_EQ(platform::folderOfAddress(&onTheStack), std::filesystem::path());
}

TEST(DynLib, ErrorsKeepTheCallersTexts) {
    EXPECT_EQ(errorOf([] { DynLib("NimraClient.dll", testFolder()); }), "cant load DLL: \"NimraClient.dll\"");
    DynLib lib("PlatformFixture.dll", testFolder());
    EXPECT_EQ(errorOf([&] { lib.symbol("CreateBaseNimraClient"); }),
              "cant find func address: \"CreateBaseNimraClient\"");
    EXPECT_EQ(lib.findSymbol("CreateBaseNimraClient"), nullptr);

    // A file that is no library fails to load with the same text.
    testkit::TempDir tmp("dynlib");
    tmp.write("libBroken.so", "not an ELF file");
    EXPECT_EQ(errorOf([&] { DynLib("Broken.dll", tmp.path()); }), "cant load DLL: \"Broken.dll\"");
}

TEST(DynLib, MovesOwnership) {
    DynLib a("PlatformFixture.dll", testFolder());
    DynLib b(std::move(a));
    EXPECT_FALSE(a.loaded());
    ASSERT_TRUE(b.loaded());
    DynLib c;
    c = std::move(b);
    EXPECT_NE(c.findSymbol("PlatformFixtureAdd"), nullptr);
    EXPECT_EQ(b.findSymbol("PlatformFixtureAdd"), nullptr);
}

// A library keeps its own thread-check state; the one DynLib loads reports
// where the loading image does, with the report it has when the check fails.
TEST(DynLib, AThreadPromiseBrokenInsideALoadedLibraryIsReportedHere) {
    DynLib lib("PlatformFixture.dll", testFolder());
    const auto breakAffinity = lib.function<unsigned long long (*)()>("PlatformFixtureBreakAffinity");
    const testkit::AffinityProbe probe;
    EXPECT_EQ(breakAffinity(), 1u);
    EXPECT_EQ(probe.violations(), 1u);

    EXPECT_EQ(platform::affinityHandOverName("libMirel.so"), "MirelSetAffinityReport");
    for (const char* name : {"libz.so.1", "Mirel.dll", "lib.so", "libMirel.sox"})
        EXPECT_EQ(platform::affinityHandOverName(name), "") << name;
}

}  // namespace
