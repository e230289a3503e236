#include "platform/dynlib/VersionNote.h"

#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The fixture library carries the note the build writes into every library.
std::filesystem::path fixture() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libPlatformFixture.so";
}

std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Offset of the note's header (namesz, descsz, type) in the file.
std::size_t noteHeader(const std::string& file) {
    const std::string owner("Tarsk\0", 6);
    std::size_t at = file.find(owner);
    while (at != std::string::npos) {
        std::uint32_t namesz = 0, type = 0;
        std::memcpy(&namesz, file.data() + at - 12, 4);
        std::memcpy(&type, file.data() + at - 4, 4);
        if (namesz == 6 && type == platform::kVersionNoteType)
            return at - 12;
        at = file.find(owner, at + 1);
    }
    return std::string::npos;
}

TEST(VersionNote, TheBuildWritesAVersionIntoLibraries) {
    const std::string v = platform::ReadVersionNote(fixture());
    EXPECT_TRUE(std::regex_match(v, std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << v;
}

TEST(VersionNote, DamagedOrForeignFilesHaveNoVersion) {
    const std::string good = bytesOf(fixture());
    const std::string version = platform::ReadVersionNote(fixture());
    const std::size_t note = noteHeader(good);
    ASSERT_NE(note, std::string::npos);
    testkit::TempDir tmp("vnote");

    auto patched = [&](std::size_t offset, std::uint32_t value) {
        std::string f = good;
        std::memcpy(f.data() + offset, &value, 4);
        return f;
    };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no ELF file", "just some text, long enough to hold an ELF header's sixty-four bytes......"},
        {"empty file", ""},
        {"cut inside the header", good.substr(0, 20)},
        {"cut before the section table", good.substr(0, good.size() / 2)},
        {"name size past the section", patched(note, 0x7fffffff)},
        {"descriptor size past the section", patched(note + 4, 0x7fffffff)},
        {"another note type", patched(note + 8, 77)},
    };
    for (const Case& c : cases) {
        const auto path = tmp.write(std::string("lib") + std::to_string(&c - cases) + ".so", c.bytes);
        EXPECT_EQ(platform::ReadVersionNote(path), "") << c.what;
    }
    // The undamaged copy still reads, and a missing file is no version.
    EXPECT_EQ(platform::ReadVersionNote(tmp.write("libGood.so", good)), version);
    EXPECT_EQ(platform::ReadVersionNote(tmp / "libMissing.so"), "");
}

}  // namespace
