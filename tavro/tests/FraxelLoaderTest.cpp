#include "tavro/FieldValues.h"
#include "tavro/FraxelLoader.h"
#include "tavro/MessageDecoder.h"
#include "tavro/tests/WireWriter.h"

#include "testkit/Paths.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tavro {
namespace {

namespace fs = std::filesystem;

// An installation in a temporary folder: bin/ with the library, etc/tavro/
// with the rules file.
class FraxelLoader : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "bin");
        fs::copy_file(testkit::binDir() / "libFraxelInterface.so", dir_ / "bin" / "libFraxelInterface.so");
    }
    void TearDown() override { UnloadFraxel(); }
    fs::path bin() const { return dir_ / "bin"; }
    void writeRules(const char* text) { dir_.write("etc/tavro/CodeRule.cfg", text); }

    testkit::TempDir dir_{"fraxel"};
};

TEST_F(FraxelLoader, FactorsReplaceTheBuiltInRules) {
    writeRules("# suffix rule, then a code rule\n*.SH * 2\n600000.SH 3 4\n* * 0\n");
    LoadFraxel(bin());
    ASSERT_TRUE(FraxelFactorsActive());
    CodeScale s("600000.SH");
    EXPECT_EQ(s.Unit(3), 4);
    EXPECT_EQ(s.Unit(8), 2);  // built in: 0
    EXPECT_EQ(CodeScale("0005.HK").Unit(3), 0);

    // A decoded value is scaled by the library's unit.
    std::string f = test::Wire().u(1).raw("\xBC\x80").u(1).u(3).u(105000).frame(64);
    DecodedMessage m(test::bytesOf(f), f.size());
    ASSERT_TRUE(m.ok());
    EXPECT_DOUBLE_EQ(m.as<CDecodedPacket>()->valueLists.first->values[0].value.d, 10.5);

    UnloadFraxel();
    EXPECT_FALSE(FraxelFactorsActive());
    EXPECT_EQ(CodeScale("600000.SH").Unit(3), 2);
}

TEST_F(FraxelLoader, MissingLibraryOrFailedInitialisationKeepsTheBuiltInRules) {
    LoadFraxel(bin());  // no rules file: the initialisation fails
    EXPECT_FALSE(FraxelFactorsActive());
    EXPECT_EQ(CodeScale("600000.SH").Unit(3), 2);
    UnloadFraxel();
    writeRules("600000.SH three 4\n");  // malformed
    LoadFraxel(bin());
    EXPECT_FALSE(FraxelFactorsActive());
    UnloadFraxel();
    LoadFraxel(dir_.path() / "nowhere");
    EXPECT_FALSE(FraxelFactorsActive());
}

}  // namespace
}  // namespace tavro
