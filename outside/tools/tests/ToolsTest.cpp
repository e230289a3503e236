#include <gtest/gtest.h>

#include <zlib.h>

#include <array>

#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"

namespace {

TEST(Tools, FoldersEndWithASeparatorAndStayInsideTheirRoots) {
    testkit::TempDir dir;
    tools::Configure({dir / "inst", dir / "user"});
    EXPECT_EQ(tools::GetBinPath(), (dir / "inst/bin/").string());
    EXPECT_EQ(tools::GetEtcPath(), (dir / "inst/etc/").string());
    EXPECT_EQ(tools::GetUserEtcPath(), (dir / "user/etc/").string());
    EXPECT_EQ(tools::GetUserPath("u1"), (dir / "user/Users/u1/").string());
    EXPECT_EQ(tools::GetUserPath("../x/y"), (dir / "user/Users/_._x_y/").string());
    // A doubled separator still names the same file.
    dir.write("user/etc/Base/a.dat", "user");
    dir.write("inst/etc/Base/b.dat", "inst");
    EXPECT_EQ(tools::ResolveEtcFile("Base/a.dat"), dir / "user/etc/Base/a.dat");
    EXPECT_EQ(tools::ResolveEtcFile("Base/b.dat"), dir / "inst/etc/Base/b.dat");
}

TEST(Tools, InstanceNameIsPerInstallation) {
    testkit::TempDir dir;
    tools::Configure({dir / "a", dir / "user"});
    std::string a = tools::GetInstanceMutexName();
    EXPECT_EQ(a, tools::GetInstanceMutexName());
    tools::Configure({dir / "b", dir / "user"});
    EXPECT_NE(a, tools::GetInstanceMutexName());
}

TEST(Tools, ModuleLocale) {
    tools::SetModuleLocale("/x/libQ1101.so", "ENU");
    EXPECT_EQ(tools::GetModuleLocale("/x/libQ1101.so"), "ENU");
    EXPECT_EQ(tools::GetModuleLocale("/x/other.so"), "");
}

TEST(Tools, UnZipToStream) {
    std::string plain(5000, 'x');
    uLongf n = compressBound(plain.size());
    std::string packed(n, '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(plain.data()),
                       plain.size()),
              Z_OK);
    packed.resize(n);
    std::string out = "untouched";
    EXPECT_TRUE(tools::UnZipToStream(packed, out));
    EXPECT_EQ(out, plain);
    out = "untouched";
    EXPECT_FALSE(tools::UnZipToStream(packed.substr(0, packed.size() / 2), out));
    EXPECT_FALSE(tools::UnZipToStream("not zipped", out));
    EXPECT_EQ(out, "untouched");
}

}  // namespace

namespace {

TEST(Tools, RijndaelStreamRoundTripAndRefusals) {
    std::array<std::uint8_t, 16> key{};
    for (int i = 0; i < 16; ++i)
        key[i] = static_cast<std::uint8_t>(i * 7);
    const std::string plain = "answer \xD6\xD0 bytes " + std::string(100, 'z');
    std::string a, b;
    ASSERT_TRUE(tools::RijndaelEncodeStreamWithKey(plain, a, key));
    ASSERT_TRUE(tools::RijndaelEncodeStreamWithKey(plain, b, key));
    EXPECT_NE(a, b);  // a fresh IV each time
    EXPECT_EQ(a.size(), 16u + 128u);
    std::string out = "untouched";
    ASSERT_TRUE(tools::RijndaelDecodeStreamWithKey(a, out, key));
    EXPECT_EQ(out, plain);

    out = "untouched";
    auto wrong = key;
    wrong[0] ^= 1;
    std::string tmp;
    // A wrong key fails the padding check (almost always) or gives other bytes.
    if (tools::RijndaelDecodeStreamWithKey(a, tmp, wrong)) {
        EXPECT_NE(tmp, plain);
    }
    EXPECT_FALSE(tools::RijndaelDecodeStreamWithKey(a.substr(0, 40), out, key));
    EXPECT_FALSE(tools::RijndaelDecodeStreamWithKey("short", out, key));
    EXPECT_EQ(out, "untouched");
    std::string empty;
    ASSERT_TRUE(tools::RijndaelEncodeStreamWithKey("", empty, key));
    ASSERT_TRUE(tools::RijndaelDecodeStreamWithKey(empty, out, key));
    EXPECT_EQ(out, "");
}

TEST(Tools, ZipCarriesTheEntryNameAndUnzipsBack) {
    std::string zipped;
    ASSERT_EQ(tools::ZipToStream("hello\r\n", zipped, "___0020temp.zip"), 1);
    EXPECT_NE(zipped.find("___0020temp.zip"), std::string::npos);
    std::string back;
    ASSERT_TRUE(tools::UnZipToStream(zipped, back));
    EXPECT_EQ(back, "hello\r\n");
    ASSERT_EQ(tools::ZipToStream("", zipped, "e"), 1);
    ASSERT_TRUE(tools::UnZipToStream(zipped, back));
    EXPECT_EQ(back, "");
}

TEST(Tools, Md5AndDateAdd) {
    EXPECT_EQ(tools::MD5Encode("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(tools::MD5Encode("a::b"), tools::MD5Encode("a::b"));
    // 2024-01-31 is day 45322; day 45351 is 2024-02-29, day 45716 is 2025-02-28.
    const double jan31 = 45322.5;
    EXPECT_DOUBLE_EQ(tools::DateAdd(jan31, tools::dpMonth, 1), 45351.5);
    EXPECT_DOUBLE_EQ(tools::DateAdd(45351.5, tools::dpYear, 1), 45716.5);
    EXPECT_DOUBLE_EQ(tools::DateAdd(45351.5, tools::dpMonth, -1), 45322.5 - 2);  // 2024-01-29
    EXPECT_DOUBLE_EQ(tools::DateAdd(1.0, tools::dpSecond, 86400), 2.0);
    EXPECT_DOUBLE_EQ(tools::DateAdd(1.0, tools::dpMinute, 720), 1.5);
    EXPECT_DOUBLE_EQ(tools::DateAdd(1.0, 99, 5), 1.0);
}

}  // namespace
