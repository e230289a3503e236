// The shared bond functions over a context of a few bonds.
#include <gtest/gtest.h>

#include "bond/base/tests/B1TestKit.h"
#include "bond/base/uZrB1Utils.h"
#include "core/commands/ZrCommand.h"
#include "core/quote/UHQGlobalCommandIntf.h"

namespace {

using namespace bond::base;
using namespace std::chrono;

// The test framework builds a fresh fixture for each test, so a changed current code, sector or
// locale does not reach the next one. The three securities differ in type: Z, K and A.
struct Utils : ::testing::Test {
    ZrPtr<bond::test::Context> context{new bond::test::Context};
    void SetUp() override {
        context->bonds->security("010107.IB", "21国债07", "Z");
        context->bonds->security("110003.SH", "岭泰转债", "K");
        context->bonds->security("600000.SH", "浦发银行", "A");
    }
};

// The table covers a bare code that is known, a code with its market, a bare code that is unknown
// and an empty one. "999999" comes back as "999999.IB" although the look-up fails, so the argument
// is rewritten even when the result is false.
TEST_F(Utils, AnInterBankCodeGetsItsMarketBeforeTheLookUp) {
    const std::pair<std::string, std::pair<bool, std::string>> cases[] = {
        {"010107", {true, "010107.IB"}},
        {"110003.SH", {true, "110003.SH"}},
        {"999999", {false, "999999.IB"}},
        {"", {false, ""}},
    };
    for (const auto& [typed, expected] : cases) {
        // Set again for each case, because a case that succeeds moves the current code, while a
        // failed one must leave exactly this value.
        context->current = "600000.SH";
        std::string code = typed;
        EXPECT_EQ(SetCurrentBondCode(context.get(), code), expected.first) << typed;
        EXPECT_EQ(code, expected.second) << typed;
        EXPECT_EQ(context->current, expected.first ? expected.second : "600000.SH") << typed;
    }
}

TEST_F(Utils, SecuritiesSectorsAndTheDefaultConvertible) {
    EXPECT_EQ(GetSecurityName(context.get(), "010107.IB"), "21国债07");
    EXPECT_EQ(GetSecurityType(context.get(), "unknown"), "");
    EXPECT_EQ(GetCodeSuffix("110003.SH"), "SH");
    EXPECT_EQ(GetCodeSuffix("110003"), "");
    // The type codes are compared with their case: "Z" is a bond type and "z" is not.
    for (const char* t : {"Q", "Z", "ZC", "F", "DQ", "T", "K", "P"})
        EXPECT_TRUE(IsBondTypeCode(t)) << t;
    for (const char* t : {"A", "D", "z", ""})
        EXPECT_FALSE(IsBondTypeCode(t)) << t;
    // Without the convertibles' sector the default one is the oldest.
    EXPECT_EQ(GetDefaultConvertibleBond(context.get()), "110003.SH");
    // Type K makes this bond the default above, but IsConvertibleBond goes by membership in the
    // sector, which does not exist yet.
    EXPECT_FALSE(IsConvertibleBond(context.get(), "110003.SH"));
    // The sector's first code, "113001.SH", is not among the fixture's securities. It still
    // becomes the default, ahead of the known "110003.SH".
    context->bonds->byId[kB1ConvertibleSectorID] =
        ZrPtr<IZrSector>(new fakes::Sector("可转债", {"113001.SH", "110003.SH"}, true));
    EXPECT_EQ(GetDefaultConvertibleBond(context.get()), "113001.SH");
    EXPECT_TRUE(IsConvertibleBond(context.get(), "110003.SH"));
    // A member the cache does not know is no convertible it can show.
    EXPECT_FALSE(IsConvertibleBond(context.get(), "113001.SH"));
    context->bonds->sector("国债", {"010107.IB"});
    EXPECT_TRUE(IsCodeInSector(context.get(), "国债", "010107.IB"));
    EXPECT_FALSE(IsCodeInSector(context.get(), "企业债", "010107.IB"));
}

TEST_F(Utils, TheServiceUrlComesFromTheSessionAndAnUnknownAliasGivesNone) {
    EXPECT_EQ(GetB1Url(context.get()), "");
    // The settings are shared state that outlives this test, and a set address wins over the
    // session's servers. It is cleared below, both to let the session's list decide and to leave
    // nothing for later tests.
    B1ServiceSettings().DefaultServerAddress = "10.0.0.1:8080";
    EXPECT_EQ(GetB1Url(context.get()), "http://10.0.0.1:8080/b1/b1.aspx");
    B1ServiceSettings().DefaultServerAddress.clear();
    // The alias stands here in upper case while kB1ServerAlias is lower case, so the look-up has
    // to ignore case.
    context->session->servers.push_back({"URCSERVER", "127.0.0.1:81", 14, 81});
    EXPECT_EQ(GetB1Url(context.get()), "http://127.0.0.1:81/b1/b1.aspx");
}

TEST_F(Utils, FoldersFilesAndNames) {
    // A closing slash on the user's folder makes no difference to the path.
    EXPECT_EQ(GetB1ModulePath("/u/U1", "CBA"), std::filesystem::path("/u/U1/B1/CBA"));
    EXPECT_EQ(GetB1ModulePath("/u/U1/", "CBA"), std::filesystem::path("/u/U1/B1/CBA"));
    testkit::TempDir tmp;
    // The digest is expected in upper-case hex, and a file that is missing gives an empty text
    // instead of an exception.
    EXPECT_EQ(GetFileMD5(tmp.write("a.zip", "abc")), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(GetFileMD5(tmp / "missing.zip"), "");
    EXPECT_TRUE(ForceB1Directory(tmp / "x/y/z"));
    for (const char* bad : {"a[1].xls", "a:b", "a/b", "a\\b", "a?", "a*", "a]"})
        EXPECT_TRUE(HasInvalidFileNameChar(bad)) << bad;
    EXPECT_FALSE(HasInvalidFileNameChar("债券(1).xls"));
    EXPECT_EQ(InvalidFileNameMessage(),
              "文件名不能含有特殊字符：\":\"、\"\\\"、\"/\"、\"?\"、\"*\"、\"[\"、\"]\"，请重新输入。");
}

TEST_F(Utils, LanguageAndRights) {
    EXPECT_EQ(GetLangText(context.get(), "债券", "Bond"), "债券");
    context->configuration->locale = "ENU";
    EXPECT_EQ(GetLangText(context.get(), "债券", "Bond"), "Bond");
    EXPECT_FALSE(HasBondYieldRight(context.get()));
    // The right follows the principal's list of functions: refused before this line, granted once
    // the list holds the name.
    context->principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_BONDYIELDDAC"});
    EXPECT_TRUE(HasBondYieldRight(context.get()));
}

TEST(B1Time, TradingHoursAndStampsOnTheServersClock) {
    // 09:00 to 17:59 in UTC+8, whatever the machine's zone.
    const auto day = sys_days{year{2024} / 3 / 10};
    // Minutes since midnight: 8 * 60 + 59 is 08:59, just too early. The end is exclusive, so 17:59
    // counts and 18:00 does not. The day is a Sunday, so the weekday plays no part.
    const std::pair<int, bool> minutes[] = {
        {8 * 60 + 59, false}, {9 * 60, true}, {17 * 60 + 59, true}, {18 * 60, false}};
    for (const auto& [m, trading] : minutes)
        EXPECT_EQ(IsBondTradingHours(system_clock::time_point(day - hours(8) + std::chrono::minutes(m))), trading) << m;
    // 20:30 UTC is 04:30 of the next day: a true UTC+8 time, no hour 28.
    EXPECT_EQ(GetBeijingTimeStamp(system_clock::time_point(day + hours(20) + std::chrono::minutes(30))),
              "2024-3-11 4:30:00 000");
    // Day numbers count from 1899-12-30, which puts 45000 on 2023-03-15.
    EXPECT_EQ(FormatB1Date(45000), "20230315");
}

TEST(B1Curves, DisplayNamesByFamilyAndGroup) {
    const std::string spot = "中债国债收益率曲线(即期)", maturity = "中债国债收益率曲线(到期)", csi = "中证收益率曲线";
    const std::string plain = "国债", spread = "点差曲线", group = "中证国债曲线组";
    // Without the two curve names the text comes back unchanged, as it does in the last case,
    // where the third argument names no known family.
    EXPECT_EQ(GetCurveDisplayName("1年", nullptr, nullptr), "1年");
    EXPECT_EQ(GetCurveDisplayName("1年", &plain, &spot), "中国债券信息网 1年(中债即期)");
    EXPECT_EQ(GetCurveDisplayName("1年", &spread, &spot), "中国债券信息网 1年(中债点差即期)");
    EXPECT_EQ(GetCurveDisplayName("1年", &spread, &maturity), "中国债券信息网 1年(中债点差到期)");
    // The doubled 中证 is expected: one comes from the family, the other from the group's own name,
    // which loses only 曲线组.
    EXPECT_EQ(GetCurveDisplayName("1年", &group, &csi), "1年(中证中证国债)");
    EXPECT_EQ(GetCurveDisplayName("1年", &plain, &plain), "1年");
}

// Runs a command by name, keeping what it was given.
class Commands : public fakes::Commands {
public:
    std::vector<std::pair<std::string, std::string>> run;
    // Forwards unchanged. Declaring just the overload by name would hide this one from calls made
    // through the class.
    void DoCommand(std::uint32_t id, TZrParamInfo* p) override { fakes::Commands::DoCommand(id, p); }
    void DoCommand(const std::string& name, TZrParamInfo* p) override {
        run.emplace_back(name, p ? p->GetParam("NotActivePage") : "<none>");
    }
};

class QuotesCommand : public TZrRefCounted, public IHQGlobalCommand {
public:
    std::vector<std::string> done;
    bool IsHQFormCreated() override { return created; }
    bool CreateHQForm() override { return created = true; }
    // Both at() and std::get throw when a parameter is missing or is no string, so a call of
    // another shape fails the test.
    void DoHQCommand(const std::string& c, const std::vector<ZrVariant>& p) override {
        done.push_back(c + " " + std::get<std::string>(p.at(0)) + " " + std::get<std::string>(p.at(1)));
    }
    ZrVariant GetHQInfo(const std::string&, const std::vector<ZrVariant>&) override { return {}; }
    bool created = false;
};

TEST_F(Utils, CommandsRunByNameAndTheKLineOfAKnownCode) {
    auto commands = zrMake<Commands>();
    context->commands = commands;
    RunB1CommandNotActive(context.get(), "BL");
    ExecuteB1Command(context.get(), "activepage", "CBA");
    // The first command receives its own name as "NotActivePage"; the second is named by the last
    // argument and gets no parameters.
    EXPECT_EQ(commands->run, (std::vector<std::pair<std::string, std::string>>{{"BL", "BL"}, {"CBA", "<none>"}}));

    auto quotes = zrMake<QuotesCommand>();
    context->bonds->SetObject(core::kHQGlobalCommandKey, quotes);
    // This code is not in the cache, so no command may follow: the list below holds one entry, for
    // the known code.
    ShowSecurityKLine(context.get(), "999999.SH");
    ShowSecurityKLine(context.get(), "110003.SH");
    EXPECT_TRUE(quotes->created);
    EXPECT_EQ(quotes->done, (std::vector<std::string>{"HQCMD_TECHANALYZE 110003.SH KLine"}));
}

}  // namespace
