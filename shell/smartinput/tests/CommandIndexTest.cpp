#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/smartinput/tests/SmartInputFixture.h"
#include "shell/smartinput/uZrCommandIndex.h"

using smartinputtest::Recorder;
using smartinputtest::Registry;

namespace {

class CommandIndexTest : public ::testing::Test {
protected:
    void SetUp() override { reg->index = &index; }

    std::vector<std::string> Search(const std::string& AText) {
        Recorder rec;
        rec.Attach(index);
        index.MatchCommands(AText);
        index.SetOnMatchCommandEvent(nullptr);
        return rec.names;
    }
    void Build() {
        index.SetCommands(reg);
        index.RecreateIndex();
        reg->hot = true;
    }

    std::vector<std::string> log;
    TZrCommandIndexManager index{[this](const std::string& l) { log.push_back(l); }};
    ZrPtr<Registry> reg = zrMake<Registry>();
};

using Names = std::vector<std::string>;

TEST_F(CommandIndexTest, DigitPairsListSecuritiesInRegistrationOrderAndAThirdDigitNarrows) {
    reg->Add(1, "F10", "资料");
    for (const char* n : {"600000.SH", "000600.SZ", "160600.SZ", "600519.SH", "300060.SZ", "000001.SZ"})
        reg->Add(30000 + static_cast<std::uint32_t>(reg->list.size()), n);
    Build();

    // "6" scans every command in registration order; "60" takes the pair list.
    EXPECT_EQ(Search("6"), (Names{"600000.SH", "000600.SZ", "160600.SZ", "600519.SH", "300060.SZ"}));
    EXPECT_EQ(Search("60"), (Names{"600000.SH", "000600.SZ", "160600.SZ", "600519.SH", "300060.SZ"}));
    EXPECT_EQ(Search("600"), (Names{"600000.SH", "000600.SZ", "160600.SZ", "600519.SH"}));
    // "6000" is "600" plus one: the candidates of "600" are narrowed.
    EXPECT_EQ(Search("6000"), (Names{"600000.SH"}));
    // The code part of the name is a full match.
    EXPECT_EQ(Search("600000"), (Names{"600000.SH*"}));
    EXPECT_EQ(index.LastMatch(), "600000");
}

TEST_F(CommandIndexTest, IndexesAnswerInTheirOrder) {
    // A system command with "AB" and pinyin "zq", a module command (id 30000..99999,
    // name in the character index) and a digit-named system command.
    reg->Add(10, "ABC", "ABC", {"证券"});
    reg->Add(40000, "XABZ");
    reg->Add(11, "600 TOOL", "tool");
    reg->Add(30001, "600000.SH");
    Build();

    // Digits: system list, then numeric, then characters.
    EXPECT_EQ(Search("600"), (Names{"600 TOOL*", "600000.SH"}));
    // Letters, long: characters first, system last.
    EXPECT_EQ(Search("ABC"), (Names{"ABC*"}));
    EXPECT_EQ(Search("XAB"), (Names{"XABZ"}));
    // Letters, short: system, then characters.
    EXPECT_EQ(Search("AB"), (Names{"ABC", "XABZ"}));
    // Pinyin initials of the first alias.
    EXPECT_EQ(Search("ZQ"), (Names{"ABC*"}));
    EXPECT_EQ(Search("Z"), (Names{"ABC", "XABZ"}));
}

TEST_F(CommandIndexTest, ABlankOrChineseCharacterEndsTheIndexedTextAndIsLogged) {
    reg->Add(40001, "AB CD");
    reg->Add(40002, "XY行情");
    reg->Add(40003, "PLAIN");
    Build();
    ASSERT_TRUE(index.HasCommands());
    const TZrCharacterIndex& chars = index.CharacterIndex();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "[创建Command索引出错] CommandID:40001 Name： AB CD");
    EXPECT_EQ(log[1], "[创建Command索引出错] CommandID:40002 Name： XY行情");
    auto holds = [&](char c, std::uint32_t id) {
        const TZrIndexedCommandList* l = chars.List(c);
        return l && std::any_of(l->begin(), l->end(), [&](auto* e) { return e->ID() == id; });
    };
    EXPECT_TRUE(holds('B', 40001));
    EXPECT_FALSE(holds('C', 40001));
    EXPECT_TRUE(holds('y', 40002));
    EXPECT_FALSE(chars.List(' '));
    EXPECT_FALSE(chars.List('}'));
    // "CD" is not indexed for "AB CD" (only the one-character scan of
    // every command would find its "D").
    EXPECT_EQ(Search("CD"), Names{});
}

TEST_F(CommandIndexTest, CommandsRegisteredOrRemovedAfterTheBuildChangeEveryIndex) {
    reg->Add(30000, "600000.SH");
    Build();
    TZrCommand* late = reg->Add(30001, "600123.SH");
    TZrCommand* tool = reg->Add(12, "TOOL", "tool", {"工具"});
    EXPECT_EQ(Search("6001"), (Names{"600123.SH"}));
    EXPECT_EQ(Search("TOOL"), (Names{"TOOL*"}));
    EXPECT_EQ(Search("GJ"), (Names{"TOOL*"}));

    reg->RemoveCommand(late);
    reg->RemoveCommand(tool);
    EXPECT_EQ(Search("6001"), Names{});
    EXPECT_EQ(Search("60"), (Names{"600000.SH"}));
    EXPECT_EQ(Search("G"), Names{});
    for (const auto& e : index.All())
        EXPECT_EQ(e->ID(), 30000u);
    EXPECT_TRUE(index.SysCommandIndex().SysCommandList().empty());
    for (char c = '!'; c <= '|'; ++c) {
        if (const TZrIndexedCommandList* l = index.CharacterIndex().List(c)) {
            EXPECT_TRUE(l->empty()) << c;
        }
    }
}

// An index left for its first use is nothing until a searcher ensures it;
// then it holds the registry as it stands, commands registered and removed
// meanwhile included, and later changes reach it one by one again.
TEST_F(CommandIndexTest, AnIndexLeftForItsFirstUseIsBuiltFromTheRegistryThen) {
    reg->AddSecurities(3);
    index.SetCommands(reg);
    index.RecreateIndexOnFirstUse();
    reg->hot = true;
    reg->Add(30100, "600100.SH");
    TZrCommand* gone = reg->Add(30101, "600101.SH");
    reg->RemoveCommand(gone);
    EXPECT_FALSE(index.HasCommands()) << "nothing is built before the first use";
    index.EnsureIndex();
    EXPECT_TRUE(index.HasCommands());
    EXPECT_EQ(index.All().size(), 4u);
    EXPECT_EQ(Search("6001"), (Names{"600100.SH"}));
    reg->Add(30102, "600102.SH");
    index.EnsureIndex();  // built already: the change arrives by itself
    EXPECT_EQ(Search("6001"), (Names{"600100.SH", "600102.SH"}));
}

TEST_F(CommandIndexTest, ChangesWaitForTheNextSearch) {
    reg->AddSecurities(3);
    Build();
    EXPECT_EQ(index.All().size(), 0u) << "nothing is taken over before a search";
    EXPECT_TRUE(index.HasCommands());
    EXPECT_EQ(index.All().size(), 3u);
    reg->Add(30100, "600100.SH");
    EXPECT_EQ(index.All().size(), 3u);
    Search("6");
    EXPECT_EQ(index.All().size(), 4u);
}

TEST_F(CommandIndexTest, HiddenCommandsRightsFreeOnlyEquityAndEmptyInput) {
    TZrCommand* hidden = reg->Add(30000, "600000.SH");
    hidden->SetIsShowInSmartInput(false);
    reg->Add(40000, "HIDE")->SetIsShowInSmartInput(false);
    reg->Add(13, "600 SYS");
    reg->Add(30001, "600001.SH");
    reg->Add(15, "RUNEXCEL", "Excel", {"退出应用程序"});
    Build();
    EXPECT_EQ(Search("600"), (Names{"600 SYS*", "600001.SH"}));
    EXPECT_EQ(Search("H"), (Names{"600001.SH"})) << "a hidden command stays out of the character index's answers";
    EXPECT_EQ(Search("R"), (Names{"RUNEXCEL"}));
    index.SetIsOnlyEquity(true);
    EXPECT_EQ(Search("600"), (Names{"600001.SH"}));
    EXPECT_EQ(Search("60"), (Names{"600001.SH"}));
    // Nor by its letters or its pinyin.
    EXPECT_EQ(Search("R"), Names{});
    EXPECT_EQ(Search("RUN"), Names{});
    EXPECT_EQ(Search("TC"), Names{});
    // A system command registered while only equities are searched is
    // indexed all the same, and found once they are not.
    reg->Add(14, "601 SYS");
    EXPECT_EQ(Search("60"), (Names{"600001.SH"}));
    index.SetIsOnlyEquity(false);
    EXPECT_EQ(Search("60"), (Names{"600 SYS", "601 SYS", "600001.SH"}));
    EXPECT_EQ(Search(""), Names{});
}

TEST_F(CommandIndexTest, ACancelStopsReportingAndLosesNothingForTheNextText) {
    reg->AddSecurities(700);  // "000600".."000699" hold "60" among others
    // System commands holding "60"; the one holding "600" sorts last.
    for (std::uint32_t k = 1; k < 30; ++k)
        reg->Add(100 + k, "A60" + std::to_string(k));
    reg->Add(99, "Z600");
    Build();
    const Names full60 = Search("60");
    const Names full600 = Search("600");
    ASSERT_GT(full60.size(), 20u);

    // Each case cancels after n reports of the first text, then types one more character.
    for (int n : {0, 1, 5}) {
        index.BeginSearch();
        int reports = 0;
        index.SetOnUserCancelEvent([&] { return reports > n; });
        index.SetOnMatchCommandEvent([&](const TZrIndexedCommandPtr&, const std::string&, bool) { ++reports; });
        for (const char* first : {"6", "60"}) {
            reports = 0;
            index.MatchCommands(first);
            EXPECT_TRUE(index.IsUserCanceled());
            EXPECT_EQ(reports, n + 1) << first << " stops at the first cancel answer";
        }
        index.SetOnUserCancelEvent(nullptr);
        Recorder rec;
        rec.Attach(index);
        index.MatchCommands("600");
        EXPECT_FALSE(index.IsUserCanceled());
        EXPECT_EQ(rec.names, full600) << "after a cancel after " << n;
    }
}

// The incremental path (narrowing the last candidates) against a cold search
// of each text over a fresh manager.
TEST_F(CommandIndexTest, TypingCharacterByCharacterFindsWhatAColdSearchFinds) {
    reg->AddSecurities(1200);
    reg->Add(20, "K", "K线", {"K线图"});
    reg->Add(21, "KLINE", "k", {"日线", "KL"});
    reg->Add(50000, "ABC12");
    reg->Add(200000, "ZZ", "", {"一", "AB9"});
    Build();
    const std::vector<std::vector<std::string>> typings = {
        {"1", "11", "110", "1100", "11000"}, {"0", "00", "001", "0010"}, {"K", "KL", "KLI"},
        {"A", "AB", "ABC", "ABC1"},          {"R", "RX", "RXT"},         {"9", "91", "911"},
    };
    for (const auto& typing : typings) {
        for (const std::string& text : typing) {
            TZrCommandIndexManager cold{[](const std::string&) {}};
            cold.SetCommands(reg);
            cold.RecreateIndex();
            Recorder coldRec;
            coldRec.Attach(cold);
            cold.MatchCommands(text);
            EXPECT_EQ(Search(text), coldRec.names) << text;
        }
    }
}

}  // namespace
