/*
 * Pins down how commands store their texts, match typed text, raise state changes and own forms,
 * and how parameters are replaced by name. The matching tests go from the static helpers, which
 * take plain strings, to IsMatch on a command with aliases. Aliases need PreparePinYin after
 * SetCommandAliases before their initials are expected to match. Expected positions are 1-based
 * and count characters.
 */
#include <gtest/gtest.h>

#include "core/commands/ZrCommand.h"
#include "core/commands/ZrFormCommands.h"
#include "core/contracts/ZrExceptions.h"

namespace {

// A concrete command for the tests: the base Execute raises EAbstractError, so it is replaced by
// one that does nothing.
struct Cmd : TZrCommand {
    using TZrCommand::TZrCommand;
    void Execute(TZrParamInfo*) override {}
};

TEST(ZrCommand, CreateUpperCasesNameAndFunctionId) {
    Cmd c(1, "kline", "f_kline");
    EXPECT_EQ(c.CommandName(), "KLINE");
    EXPECT_EQ(c.FunctionID(), "F_KLINE");
    EXPECT_EQ(c.FunctionId2(), "");
    EXPECT_TRUE(c.Enabled());
    EXPECT_TRUE(c.Visible());
    EXPECT_TRUE(c.IsCanPlayback());
    EXPECT_EQ(c.CommandCatalog(), wccFunction);
    Cmd d(2, "x", "a", "b_2");
    // The second function ID keeps its lower case, while the name and first ID above come back
    // upper-cased.
    EXPECT_EQ(d.FunctionId2(), "b_2");
    // The setter stores the name as given.
    d.SetCommandName("lower");
    EXPECT_EQ(d.CommandName(), "lower");
}

// A command with only a name (a security's) keeps the other texts apart;
// each reads back on its own once set, whichever is set first, and the
// state-change handler hears a caption set afterwards.
TEST(ZrCommand, TextsSetLaterReadBackEachOnItsOwn) {
    Cmd bare(3, "600000.SH", "");
    EXPECT_EQ(bare.Caption(), "");
    EXPECT_EQ(bare.FunctionID(), "");
    EXPECT_TRUE(bare.CommandAliases().empty());
    EXPECT_TRUE(bare.CommandAliasesPY().empty());
    EXPECT_EQ(bare.SourceAddinDescription(), "");
    // Must also work on a command whose alias texts were never set; the match below then finds
    // nothing in the name or the aliases.
    bare.PreparePinYin();
    std::string alias;
    EXPECT_FALSE(bare.IsMatch("ZZ", alias));

    Cmd a(4, "a", "");
    a.SetSourceAddinDescription("addin");
    a.SetCommandAliases({"alpha"});
    EXPECT_EQ(a.SourceAddinDescription(), "addin");
    EXPECT_EQ(a.CommandAliases(), TStringList{"alpha"});
    EXPECT_EQ(a.Caption(), "");
    EXPECT_EQ(a.FunctionID(), "");
    int changes = 0;
    a.SetOnCommandStateChange([&](TZrCommand*) { ++changes; });
    a.SetCaption("Caption");
    // Setting the same caption again raises no event, so the count below stays at 1.
    a.SetCaption("Caption");
    EXPECT_EQ(a.Caption(), "Caption");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(a.IsMatch("alp", alias));
    EXPECT_EQ(alias, "ALPHA");  // as matched: upper-cased
    // An empty list replaces the earlier aliases rather than being ignored.
    a.SetCommandAliases({});
    EXPECT_TRUE(a.CommandAliases().empty());
}

TEST(ZrCommand, BaseExecuteIsAbstract) {
    TZrCommand c(1, "a", "");
    EXPECT_THROW(c.Execute(nullptr), EAbstractError);
}

TEST(ZrCommand, MatchOfTypedTextAgainstName) {
    struct Case {
        const char* name;
        const char* typed;
        bool full;
        int pos;
        float ratio;
    };
    // The ratio is typed length over measured length: "kl" in "KLINE" gives 2/5 = 0.4. "600000" is
    // a full match of "600000.SH" through its code part, yet its ratio stays 6/9. The one-letter
    // suffix of "600000.S" does not count as a market suffix, so that match is partial. "abc"
    // against the first word "ZX" gives 3/2, so a ratio can exceed 1.
    const Case cases[] = {
        {"KLINE", "kl", false, 1, 0.4f},           {"KLINE", "kline", true, 1, 1.0f},
        {"KLINE", "line", false, 2, 0.8f},         {"600000.SH", "600000", true, 1, 6.0f / 9.0f},
        {"600000.SH", "600000.SH", true, 1, 1.0f}, {"600000.S", "600000", false, 1, 6.0f / 8.0f},
        {"ZX ABC", "abc", false, 4, 1.5f},  // ratio against the first word
    };
    for (const auto& c : cases) {
        Cmd cmd(1, c.name, "");
        std::string alias;
        TZrMatchInfo mi;
        ASSERT_TRUE(cmd.IsMatch(c.typed, alias, mi)) << c.name << " " << c.typed;
        // A match on the name also fills alias, with the name itself; IsAlias tells the two cases
        // apart.
        EXPECT_EQ(alias, c.name);
        EXPECT_EQ(mi.IsFullMatch, c.full) << c.name << " " << c.typed;
        EXPECT_EQ(mi.MatchPos, c.pos) << c.name << " " << c.typed;
        EXPECT_FLOAT_EQ(mi.MatchRatio, c.ratio) << c.name << " " << c.typed;
        EXPECT_FALSE(mi.IsAlias);
    }
}

TEST(ZrCommand, CodePartOfAName) {
    EXPECT_TRUE(TZrCommand::IsCodePartEqual("600000.SH", "600000"));
    EXPECT_TRUE(TZrCommand::IsCodePartEqual("600000.SH", "600000.SH"));
    // The suffix may stand on either side: it is ignored in the typed text as well.
    EXPECT_TRUE(TZrCommand::IsCodePartEqual("600000", "600000.SH"));
    EXPECT_FALSE(TZrCommand::IsCodePartEqual("600000.S", "600000"));
    EXPECT_FALSE(TZrCommand::IsCodePartEqual("600001.SH", "600000"));
    // An empty code part equals nothing, not even empty typed text.
    EXPECT_FALSE(TZrCommand::IsCodePartEqual(".SH", ""));
    // Without a suffix on either side even identical texts are not a code match.
    EXPECT_FALSE(TZrCommand::IsCodePartEqual("KLINE", "KLINE"));
}

TEST(ZrCommand, CaseFreeOnlyForLetters) {
    std::int32_t pos = 0;
    EXPECT_TRUE(TZrCommand::IsMatchOneText("abc", "ABC", false, false, pos));
    EXPECT_FALSE(TZrCommand::IsMatchOneText("abc", "ABC", true, false, pos));
    // The successful search above left 1 here; the failed one sets it back to 0.
    EXPECT_EQ(pos, 0);
    // '1' (0x31) and 'Q' (0x51) differ by the case bit: no match either way.
    EXPECT_FALSE(TZrCommand::IsMatchOneText("1", "Q", false, false, pos));
    EXPECT_FALSE(TZrCommand::IsMatchOneText("q", "1", false, false, pos));
    // These two also differ only by the case bit (0x5B and 0x7B), so the letter check has to cover
    // punctuation as well as digits.
    EXPECT_FALSE(TZrCommand::IsMatchOneText("[", "{", false, false, pos));
    EXPECT_FALSE(TZrCommand::IsMatchOneText("", "a", false, false, pos));
    // An empty search text matches nothing, rather than matching at position 1.
    EXPECT_FALSE(TZrCommand::IsMatchOneText("a", "", false, false, pos));
}

TEST(ZrCommand, WholeWords) {
    std::int32_t pos = 0;
    EXPECT_TRUE(TZrCommand::IsMatchOneText("AB C", "C", false, true, pos));
    EXPECT_EQ(pos, 4);
    EXPECT_FALSE(TZrCommand::IsMatchOneText("AB CD", "C", false, true, pos));
    EXPECT_TRUE(TZrCommand::IsMatchOneText("AB CD", "CD", false, true, pos));
    EXPECT_EQ(pos, 4);
    // The scan goes on after a match that is not a whole word.
    EXPECT_TRUE(TZrCommand::IsMatchOneText("CDX CD", "CD", false, true, pos));
    // The "CD" at 1 is followed by "X" and is rejected; the one at 5 has a blank before it and the
    // end after it.
    EXPECT_EQ(pos, 5);
    // Positions count characters.
    EXPECT_TRUE(TZrCommand::IsMatchOneText("浦发 AB", "ab", false, true, pos));
    // Two Chinese characters and a blank come before "AB", hence 4; counting UTF-8 bytes would
    // give 8.
    EXPECT_EQ(pos, 4);
}

TEST(ZrCommand, AliasMatchTextWinsOverEarlierPinyin) {
    Cmd cmd(1, "ZZZ", "");
    cmd.SetCommandAliases({"银行", "其他", "行情XY"});
    cmd.PreparePinYin();
    // Initials come out in lower case, while Latin letters in an alias pass through unchanged. The
    // matches below therefore have to ignore case.
    ASSERT_EQ(cmd.CommandAliasesPY(), (TStringList{"yh", "qt", "hqXY"}));
    std::string alias;
    TZrMatchInfo mi;
    // "xy": no pinyin of the first alias holds it, the third alias's text does.
    ASSERT_TRUE(cmd.IsMatch("xy", alias, mi));
    EXPECT_EQ(alias, "行情XY");
    EXPECT_EQ(mi.MatchPos, 3);
    EXPECT_TRUE(mi.IsAlias);
    // "h": the first alias by pinyin (yh, pos 2), the third by pinyin (hqXY,
    // pos 1): the last pinyin match is reported, with its own position.
    ASSERT_TRUE(cmd.IsMatch("h", alias, mi));
    EXPECT_EQ(alias, "行情XY");
    EXPECT_EQ(mi.MatchPos, 1);
    // One typed character against the four of "hqXY". The first alias would have given 1/2 at
    // position 2, so this also shows that ratio and position come from the same alias.
    EXPECT_FLOAT_EQ(mi.MatchRatio, 0.25f);
    // "yh" matches the first alias's pinyin fully.
    ASSERT_TRUE(cmd.IsMatch("yh", alias, mi));
    EXPECT_EQ(alias, "银行");
    EXPECT_TRUE(mi.IsFullMatch);
    EXPECT_FALSE(cmd.IsMatch("q1", alias, mi));
    // A failed match clears alias, so the result of the previous call does not linger.
    EXPECT_EQ(alias, "");
}

TEST(ZrCommand, SimpleMatch) {
    Cmd cmd(1, "KLINE", "");
    cmd.SetCommandAliases({"k线图", "日线"});
    cmd.PreparePinYin();
    std::string alias;
    EXPECT_TRUE(cmd.IsMatch("lin", alias));
    EXPECT_EQ(alias, "KLINE");
    EXPECT_TRUE(cmd.IsMatch("rx", alias));
    // "rx" matched the initials, but the alias text is what comes back.
    EXPECT_EQ(alias, "日线");
    EXPECT_TRUE(cmd.IsMatch("K线", alias));
    EXPECT_EQ(alias, "K线图");
    // Empty typed text matches no command, although an empty string is part of every text.
    EXPECT_FALSE(cmd.IsMatch("", alias));
    EXPECT_FALSE(cmd.IsMatch("zz", alias));
    EXPECT_EQ(alias, "");
}

TEST(ZrCommand, StateChangeEvents) {
    Cmd cmd(1, "a", "");
    int raised = 0;
    cmd.SetOnCommandStateChange([&](TZrCommand* s) {
        EXPECT_EQ(s, &cmd);
        ++raised;
    });
    cmd.SetCaption("x");
    cmd.SetCaption("x");
    // False is already the initial value, so no event is raised; SetVisible(true) below is the
    // same case.
    cmd.SetChecked(false);
    cmd.SetChecked(true);
    cmd.SetVisible(true);
    // SetEnabled notifies on each call, even when the value does not change.
    cmd.SetEnabled(true);
    cmd.SetEnabled(true);
    EXPECT_EQ(raised, 4);  // caption once, checked once, enabled twice
}

TEST(ZrParamInfo, SetParamReplacesByNameIgnoringCase) {
    TZrParamInfo p;
    p.SetParam("CODE", "1");
    p.SetParam("TYPE", "A");
    p.SetParam("code", "2");
    // The old "CODE=1" line is gone and the new one stands at the end, spelled as in the latest
    // call; a replaced parameter does not keep its place.
    EXPECT_EQ(p.FParamList, (TStringList{"TYPE=A", "code=2"}));
    EXPECT_EQ(p.GetParam("Code"), "2");
    EXPECT_EQ(p.GetParam("none"), "");
    // Clone returns a raw pointer that the caller must free, so it is wrapped at once.
    std::unique_ptr<TZrParamInfo> c(p.Clone());
    EXPECT_EQ(c->FParamList, p.FParamList);
}

// Writes its window handle to freed when destroyed, which makes the order of destruction visible.
// It holds the vector by reference, so the vector must outlive the form.
struct Form : TZrCommandForm {
    Form(ZrHandle h, std::vector<ZrHandle>& freed) : h(h), freed(freed) {}
    ~Form() override { freed.push_back(h); }
    ZrHandle GetParentWindow() const override { return h; }
    ZrHandle h;
    std::vector<ZrHandle>& freed;
};

TEST(ZrFormCommand, OneFormPerMasterPageFreedLastFirst) {
    std::vector<ZrHandle> freed;
    {
        // The inner scope destroys the command, and with it both forms, before freed is checked.
        struct FC : TZrFormCommand {
            using TZrFormCommand::TZrFormCommand;
            void Execute(TZrParamInfo*) override {}
        } fc(5, "page", "");
        fc.AddForm(std::make_unique<Form>(10, freed));
        fc.AddForm(std::make_unique<Form>(20, freed));
        EXPECT_EQ(fc.FindForm(20)->GetParentWindow(), 20);
        EXPECT_EQ(fc.FindForm(30), nullptr);
    }
    EXPECT_EQ(freed, (std::vector<ZrHandle>{20, 10}));
}

}  // namespace
