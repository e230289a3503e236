#include <gtest/gtest.h>

#include "core/pinyin/ZrPinYinCache.h"
#include "core/pinyin/ZrToolsChinese.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "testkit/Hex.h"
#include "testkit/TempDir.h"

using namespace core;

namespace {

std::string gb(std::uint16_t code) {
    return platform::text::cp936ToUtf8(std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)});
}

TEST(PinYin, InitialsOfChineseTexts) {
    struct Case {
        const char* text;
        const char* initials;
    };
    const Case cases[] = {
        {"银行", "yh"},  // through the replacement 银航
        {"行业", "hy"},  // through 航业
        {"中国", "zg"},
        {"浦发银行", "pfyh"},
        {"工商银行", "gsyh"},
        {"", ""},
        {"a b.c-d_e*f 1", "abc-d_e*f1"},  // first blank removed, the rest dropped
        {"（", "?"},                      // full-width punctuation
        {"中、国、行", "zg?x"},           // only the first 、 is removed
        {"k线", "kx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToPinYinInitials(c.text, false), c.initials) << c.text;
}

TEST(PinYin, InitialsOfCodesAtTheTableEdges) {
    EXPECT_EQ(PinYinInitialOfCode(0xB0A1), 'a');
    EXPECT_EQ(PinYinInitialOfCode(0xD7F9), 'z');
    EXPECT_EQ(PinYinInitialOfCode(0xD7FA), '?');
    EXPECT_EQ(PinYinInitialOfCode(0xD8A1), 'c');
    EXPECT_EQ(PinYinInitialOfCode(0xD8AD), '?');  // a "*" entry of the level-2 table
    EXPECT_EQ(PinYinInitialOfCode(0xF7FE), 'z');
    EXPECT_EQ(PinYinInitialOfCode(0xF7FF), '?');
    EXPECT_EQ(PinYinInitialOfCode(0xA3A8), '?');
    EXPECT_EQ(TextToPinYinInitials(gb(0xD8A1) + gb(0xF7FE), false), "cz");
}

TEST(PinYin, HardWordLines) {
    const std::string file =
        "dbda,Z\r\n"  // no "//": nothing
        "dbda,Z//圳\r\n"
        " $E3F2, l // 泸\r\n"  // "$", blanks and either case
        "7fff,A//too low\r\n"
        "e5b7,//no letter\r\n"
        "zzzz,Q//not hex\r\n";
    auto words = ParseHardWords(platform::text::utf8ToCp936(file));
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].Value, 0xDBDA);
    EXPECT_EQ(words[0].PYLetter, 'Z');
    EXPECT_EQ(words[1].Value, 0xE3F2);
    EXPECT_EQ(words[1].PYLetter, 'l');
    EXPECT_EQ(DefaultHardWords().size(), 20u);
}

TEST(PinYin, MultiPronounceFileReplacesTheDefaults) {
    testkit::TempDir dir;
    tools::Configure({dir / "inst", dir / "user"});
    dir.write("inst/etc/Base/CMultiPronouce.config",
              platform::text::utf8ToCp936("银 行,银航\r\n长城,常城\r\nnocomma\r\n"));
    InitMultiPronounce();
    const auto& mp = MultiPronounce();
    ASSERT_EQ(mp.MultiPronouncePatterns.size(), 3u);
    EXPECT_EQ(mp.MultiPronouncePatterns[0], "银行");
    EXPECT_EQ(mp.MultiPronouncePatterns[2], "");
    EXPECT_EQ(TextToPinYinInitials("长城", false), "cc");
    EXPECT_EQ(TextToPinYinInitials("行业", false), "xy");  // no longer in the list
    std::filesystem::remove(dir / "inst/etc/Base/CMultiPronouce.config");
    InitMultiPronounce();
    EXPECT_EQ(MultiPronounce().MultiPronouncePatterns.size(), 17u);
    EXPECT_EQ(TextToPinYinInitials("行业", false), "hy");
}

TEST(PinYinCache, FileRoundTripAndAddIsForTheNextRun) {
    testkit::TempDir dir;
    auto file = dir / "Base/PinYinCache.dat";
    {
        TZrPinYinCache cache(file, file);
        EXPECT_EQ(cache.GetPinYin("浦发银行"), "");
        cache.AddPinYin("浦发银行", "pfyh");
        cache.AddPinYin("中国", "zg");
        cache.AddPinYin("浦发银行", "pfyh");
        EXPECT_EQ(cache.GetPinYin("浦发银行"), "");
        cache.Save();
    }
    // N: "中国=zg\r\n" is 7 UTF-16 units, "浦发银行=pfyh\r\n" 11; a repeated line
    // is written once, at its last place: 18.
    std::string bytes = dir.read("Base/PinYinCache.dat");
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(testkit::toHex(bytes.substr(0, 4)), "12 00 00 00");
    EXPECT_EQ(bytes.size(), 4u + 2 * 18);
    EXPECT_EQ(testkit::toHex(bytes.substr(4, 4)), "2D 4E FD 56");  // 中 U+4E2D, 国 U+56FD
    TZrPinYinCache again(file, file);
    EXPECT_EQ(again.GetPinYin("浦发银行"), "pfyh");
    EXPECT_EQ(again.GetPinYin("中国"), "zg");
    EXPECT_EQ(again.Lines().size(), 2u);
}

TEST(PinYinCache, ShortFileGivesWhatItHolds) {
    testkit::TempDir dir;
    // Count 100, but only "a=b" follows.
    dir.write("c.dat", testkit::fromHex("64 00 00 00 61 00 3D 00 62 00"));
    TZrPinYinCache cache(dir / "c.dat", dir / "c.dat");
    EXPECT_EQ(cache.GetPinYin("a"), "b");
    TZrPinYinCache none(dir / "missing.dat", dir / "x.dat");
    EXPECT_TRUE(none.Lines().empty());
}

TEST(PinYinCache, ProcessCacheServesInitialsWithTheCacheUsed) {
    testkit::TempDir dir;
    tools::Configure({dir / "inst", dir / "user"});
    TZrPinYinCache seed(dir / "none", dir / "user/etc/Base/PinYinCache.dat");
    seed.AddPinYin("平安", "PA-CACHED");
    seed.Save();
    TZrPinYinCache::FreeInstance();
    EXPECT_EQ(TextToPinYinInitials("平安", true), "PA-CACHED");
    EXPECT_EQ(TextToPinYinInitials("平安", false), "pa");
    TZrPinYinCache::CreateInstance()->AddPinYin("中国", "zg");
    TZrPinYinCache::FreeInstance();  // saves into the user's etc copy
    TZrPinYinCache back(dir / "user/etc/Base/PinYinCache.dat", dir / "x");
    EXPECT_EQ(back.GetPinYin("中国"), "zg");
}

}  // namespace
