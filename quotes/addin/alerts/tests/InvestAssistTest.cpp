/*
 * Exercises the alert conditions in two layers. The plain tests call the item, the message builder
 * and the hours check directly with numbers. The fixture tests drive a manager: they add items,
 * call Save so that the codes are subscribed, push quotes through the store to the observer, and
 * then look at the recorded hints, the day log and the alert file. A manager loads its file when
 * created and writes it when destroyed, so inner blocks stand for a restart.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "platform/text/Text.h"
#include "quotes/addin/alerts/tests/AlertsFixture.h"

namespace quotes::addin::alerts::test {
namespace {

// The day the fixture sets on the server clock, so quote dates and the server's day agree.
constexpr std::int32_t kToday = 20261217;

// An item of one condition at one level.
TZrAssistBase Item(TZrHintCondition c, double level, bool once = true) {
    TZrAssistBase item("600000.SH");
    TZrConditionValueArray v{};
    v[c] = level;
    item.SetConditions(ConditionBit(c), v);
    item.FFireOnce = once;
    return item;
}

TEST(AlertConditions, LevelsMatchBeyondTheTolerance) {
    struct Case {
        TZrHintCondition cond;
        double level, price, change;
        bool alerts;
    };
    // Price levels match beyond 0.0001; swings compare the change in percent,
    // a fall only while the change is negative; a level of 0 or a price of 0
    // never alerts.
    for (const Case& c :
         {Case{hcHigh, 10.00, 10.00005, 0, false}, Case{hcHigh, 10.00, 10.0002, 0, true},
          Case{hcLow, 10.00, 9.99995, 0, false}, Case{hcLow, 10.00, 9.9998, 0, true}, Case{hcHigh, 0, 5, 0, false},
          Case{hcLow, 0, 5, 0, false}, Case{hcSwingUp, 0, 5, 1, false}, Case{hcSwingDown, 3, 10, -3.5, true},
          Case{hcSwingUp, 3, 10, -3.5, false}, Case{hcSwingUp, 3, 10, 3.5, true}, Case{hcSwingDown, 3, 10, 3.5, false},
          Case{hcLow, 10, 0, 0, false}, Case{hcSwingDown, 3, 0, -5, false}}) {
        // A fresh item for each case, because a match marks the condition as satisfied and a
        // once-a-day item would then stay silent.
        TZrAssistBase item = Item(c.cond, c.level);
        // A price of 0 silences swings as well: the last case falls by 5 against a level of 3 and
        // still gives nothing.
        EXPECT_EQ(!BuildHintMessage(item, c.price, c.change, 103000).empty(), c.alerts)
            << int(c.cond) << " " << c.level << " " << c.price << " " << c.change;
    }
}

TEST(AlertConditions, MessageShowsLevelsAndChangeAsPercentOnce) {
    TZrAssistBase item("600000.SH");
    // Values are ordered high, low, rise, fall. Both conditions match here, 10.5 over 10 and 3.5
    // over 3, and share one head line.
    item.SetConditions(ConditionBit(hcHigh) | ConditionBit(hcSwingUp), {10, 0, 3, 0});
    EXPECT_EQ(BuildHintMessage(item, 10.5, 3.5, 93005),
              "09:30:05\r\n10.500  3.50%\r\n满足条件：价格高于 10.000\r\n满足条件：涨幅超过 3.00%\r\n");
    TZrAssistBase fall("600000.SH");
    // A fall level is stored as a positive number; the change of -3.5 is negated before it is
    // compared with 3.
    fall.SetConditions(ConditionBit(hcSwingDown), {0, 0, 0, 3});
    EXPECT_EQ(BuildHintMessage(fall, 9.65, -3.5, 140000), "14:00:00\r\n9.650  -3.50%\r\n满足条件：跌幅超过 3.00%\r\n");
}

TEST(AlertConditions, OnceADayMatchesOnceUntilItsLevelChanges) {
    TZrAssistBase item = Item(hcHigh, 10);
    // The call is not a plain query: the first match sets the satisfied bit that makes the second
    // one fail.
    EXPECT_TRUE(item.IsConditionMatched(hcHigh, opGT, 11));
    EXPECT_FALSE(item.IsConditionMatched(hcHigh, opGT, 11));
    // Set by hand here; in use the manager sets it after an alert. IsConditionMatched itself does
    // not look at it.
    item.FIsFired = true;
    item.SetConditions(ConditionBit(hcHigh), {10, 0, 0, 0});  // same level: still satisfied
    EXPECT_TRUE(item.FIsFired);
    EXPECT_FALSE(item.IsConditionMatched(hcHigh, opGT, 11));
    // 10.5 differs from 10, so both the fired flag and the satisfied bit are cleared, and 11
    // matches again.
    item.SetConditions(ConditionBit(hcHigh), {10.5, 0, 0, 0});
    EXPECT_FALSE(item.FIsFired);
    EXPECT_TRUE(item.IsConditionMatched(hcHigh, opGT, 11));

    TZrAssistBase every = Item(hcHigh, 10, false);
    EXPECT_TRUE(every.IsConditionMatched(hcHigh, opGT, 11));
    EXPECT_TRUE(every.IsConditionMatched(hcHigh, opGT, 11));
    every.FEnabled = false;
    EXPECT_FALSE(every.IsConditionMatched(hcHigh, opGT, 11));

    // Levels of conditions outside the new set are kept.
    TZrAssistBase kept("600000.SH");
    kept.SetConditions(ConditionBit(hcHigh) | ConditionBit(hcLow), {10, 8, 0, 0});
    // hcLow leaves the set, yet its 8 stays; the 0 passed for it is not taken over.
    kept.SetConditions(ConditionBit(hcHigh), {11, 0, 0, 0});
    EXPECT_EQ(kept.FConditionValues, (TZrConditionValueArray{11, 8, 0, 0}));

    // These three operators compare exactly, without the 0.0001 margin of opGT and opLT: 10.00001
    // is not equal to 10.
    for (auto [op, v, expect] :
         {std::tuple{opGE, 10.0, true}, std::tuple{opGE, 9.99, false}, std::tuple{opLE, 10.0, true},
          std::tuple{opLE, 10.01, false}, std::tuple{opEQ, 10.0, true}, std::tuple{opEQ, 10.00001, false}}) {
        TZrAssistBase i = Item(hcHigh, 10, false);
        EXPECT_EQ(i.IsConditionMatched(hcHigh, op, v), expect) << int(op) << " " << v;
    }
}

TEST(AlertConditions, WatchedHoursByQuoteType) {
    struct Case {
        std::int32_t type, time, server;
        bool watched;
    };
    // Both ends are exclusive, so 93000 is out and 93001 is in. Types 23 and 30 also need the
    // server past 100000, while 7 and 4 have no hours, even with a server time of 0.
    for (const Case& c : {Case{1, 92500, 92500, false}, Case{1, 93000, 93000, false}, Case{1, 93001, 93001, true},
                          Case{36, 145959, 145959, true}, Case{0, 150000, 150000, false},
                          Case{23, 100001, 100000, false}, Case{23, 100001, 100001, true},
                          Case{30, 160000, 160000, false}, Case{7, 20000, 20000, true}, Case{4, 235959, 0, true}}) {
        EXPECT_EQ(IsInWatchedHours(c.type, c.time, c.server), c.watched) << c.type << " " << c.time;
    }
}

using InvestAssistTest = AlertsTest;

TEST_F(InvestAssistTest, FileHoldsTheItemsOnOneLineAndReadsBack) {
    {
        // The block ends the first manager before the file is read; its destructor writes the same
        // list once more.
        ZrPtr<TZrInvestAssistManager> m = NewManager();
        EXPECT_EQ(m->GetHintCount(), 0);
        TZrAssistBase* a = m->AddHint("600000.SH");
        a->SetConditions(ConditionBit(hcHigh) | ConditionBit(hcSwingDown), {10.5, 0, 0, 3});
        a->FTradeDate = At(2026, 12, 16, 14, 5, 9);
        a->FIsBeep = true;
        TZrAssistBase* b = m->AddHint("000001.SZ&<x>");
        b->FEnabled = false;
        b->FFireOnce = false;
        m->Save();
        EXPECT_EQ(m->GetActiveZelmCodeCount(), 1);
    }
    // ConditionSet lists the digits of the set conditions, here 0 and 3. A trade date that was not
    // set is 0, written as 1899-12-30, and the code is escaped.
    EXPECT_EQ(dir.read("user/Users/u1/investassist/ia.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><InvestAssist>"
              "<AssistItem type=\"TZrAssistBase\"><ZelmCode>600000.SH</ZelmCode><Enabled>true</Enabled>"
              "<TradeDate>2026-12-16 14:05:09</TradeDate><FireMode>2</FireMode><FireOnce>true</FireOnce>"
              "<Popup>true</Popup><Beep>true</Beep><ConditionSet>03</ConditionSet>"
              "<ConditionValues>10.5;0;0;3</ConditionValues></AssistItem>"
              "<AssistItem type=\"TZrAssistBase\"><ZelmCode>000001.SZ&amp;&lt;x&gt;</ZelmCode>"
              "<Enabled>false</Enabled><TradeDate>1899-12-30 00:00:00</TradeDate><FireMode>2</FireMode>"
              "<FireOnce>false</FireOnce><Popup>true</Popup><Beep>false</Beep><ConditionSet></ConditionSet>"
              "<ConditionValues>0;0;0;0</ConditionValues></AssistItem></InvestAssist>");

    ZrPtr<TZrInvestAssistManager> m = NewManager();
    ASSERT_EQ(m->GetHintCount(), 2);
    // Codes are looked up without regard to ASCII case, as they are in DeleteByCode below.
    TZrAssistBase* a = m->GetHintByCode("600000.sh");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->FConditionSet, ConditionBit(hcHigh) | ConditionBit(hcSwingDown));
    EXPECT_EQ(a->FConditionValues, (TZrConditionValueArray{10.5, 0, 0, 3}));
    EXPECT_DOUBLE_EQ(a->FTradeDate, At(2026, 12, 16, 14, 5, 9));
    EXPECT_TRUE(a->FIsBeep);
    EXPECT_FALSE(a->FIsFired);  // yesterday's alert
    EXPECT_EQ(m->GetHintByIndex(1)->FZelmCode, "000001.SZ&<x>");
    EXPECT_EQ(m->GetHintByIndex(2), nullptr);
    EXPECT_EQ(m->ActiveZelmCodeList(), std::vector<std::string>{"600000.SH"});
    m->DeleteByCode("000001.sz&<X>");
    EXPECT_EQ(m->GetHintCount(), 1);
    // An index outside the list is ignored, so only the next call removes the last item.
    m->Delete(5);
    m->Delete(0);
    EXPECT_EQ(m->GetHintCount(), 0);
}

TEST_F(InvestAssistTest, LenientTextsInAStoredFileAreRead) {
    // The item's own element name and type and the order of its children do not matter, comments
    // are skipped, and text after the fourth value is ignored. Each child must still be present.
    dir.write("user/Users/u1/investassist/ia.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><!-- mine --><InvestAssist><!-- c -->"
              "<Other type=\"X\"><Beep>YES</Beep><ConditionValues>1;2;3;4;junk</ConditionValues>"
              "<ZelmCode>600000.SH</ZelmCode><Enabled>1</Enabled><TradeDate>2026-12-17 09:31:00</TradeDate>"
              "<FireMode>0</FireMode><FireOnce>True</FireOnce><Popup>no</Popup><ConditionSet>21</ConditionSet>"
              "</Other></InvestAssist>");
    ZrPtr<TZrInvestAssistManager> m = NewManager();
    ASSERT_EQ(m->GetHintCount(), 1);
    const TZrAssistBase* a = m->GetHintByIndex(0);
    EXPECT_TRUE(a->FIsBeep);
    EXPECT_TRUE(a->FEnabled);
    EXPECT_FALSE(a->FIsPopup);
    EXPECT_EQ(a->FFireMode, fmDummy);
    EXPECT_EQ(a->FConditionSet, ConditionBit(hcLow) | ConditionBit(hcSwingUp));
    EXPECT_EQ(a->FConditionValues, (TZrConditionValueArray{1, 2, 3, 4}));
    // Alerted earlier on the server's day: stays quiet after the restart.
    EXPECT_TRUE(a->FIsFired);
}

TEST_F(InvestAssistTest, BadFileIsPutAsideAndLoggedNotDeleted) {
    // Left open after ConditionSet, so that each case adds its own ConditionValues and closing
    // tags.
    const std::string good =
        "<AssistItem type=\"TZrAssistBase\"><ZelmCode>600000.SH</ZelmCode><Enabled>true</Enabled>"
        "<TradeDate>2026-12-16 14:05:09</TradeDate><FireMode>2</FireMode><FireOnce>true</FireOnce>"
        "<Popup>true</Popup><Beep>true</Beep><ConditionSet>0</ConditionSet>";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><InvestAssist>";
    // In order: no XML, a wrong root, three values, a value that is no number, no values at all,
    // an item without its other children, a FireMode that is no number, condition digit 4 where 3
    // is the highest, and month 13.
    const std::vector<std::string> bad = {
        "not xml at all <",
        "<?xml version=\"1.0\" ?><Other/>",
        head + good + "<ConditionValues>1;2;3</ConditionValues></AssistItem></InvestAssist>",
        head + good + "<ConditionValues>1;x;3;4</ConditionValues></AssistItem></InvestAssist>",
        head + good + "</AssistItem></InvestAssist>",
        head + "<AssistItem><ZelmCode>A</ZelmCode></AssistItem></InvestAssist>",
        head + std::string(good).replace(good.find("<FireMode>2"), 11, "<FireMode>x") +
            "<ConditionValues>1;2;3;4</ConditionValues></AssistItem></InvestAssist>",
        head + std::string(good).replace(good.find("<ConditionSet>0"), 15, "<ConditionSet>4") +
            "<ConditionValues>1;2;3;4</ConditionValues></AssistItem></InvestAssist>",
        head + std::string(good).replace(good.find("2026-12-16"), 10, "2026-13-16") +
            "<ConditionValues>1;2;3;4</ConditionValues></AssistItem></InvestAssist>",
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // Removes the .bad file of the pass before; otherwise this one would be put aside as
        // .bad1.
        std::filesystem::remove_all(dir / "user/Users");
        dir.write("user/Users/u1/investassist/ia.xml", bad[i]);
        {
            ZrPtr<TZrInvestAssistManager> m = NewManager();
            EXPECT_EQ(m->GetHintCount(), 0) << i;
        }
        EXPECT_EQ(dir.read("user/Users/u1/investassist/ia.xml.bad"), bad[i]) << i;
        // The manager writes its (empty) list anew when it goes.
        EXPECT_EQ(dir.read("user/Users/u1/investassist/ia.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><InvestAssist></InvestAssist>")
            << i;
    }
    // A second bad file keeps the first one aside too.
    dir.write("user/Users/u1/investassist/ia.xml", "again <");
    { ZrPtr<TZrInvestAssistManager> m = NewManager(); }
    // The loop clears the folder only at the start of a pass, so the file of the last case is
    // still there.
    EXPECT_EQ(dir.read("user/Users/u1/investassist/ia.xml.bad"), bad.back());
    EXPECT_EQ(dir.read("user/Users/u1/investassist/ia.xml.bad1"), "again <");
    EXPECT_NE(AppLogText().find("ia.xml.bad1"), std::string::npos);
}

TEST_F(InvestAssistTest, WatchesTheEnabledCodesThroughTheRealTimeStore) {
    ZrPtr<TZrInvestAssistManager> m = NewManager();
    TZrAssistBase* a = m->AddHint("600000.SH");
    a->SetConditions(ConditionBit(hcHigh), {10, 0, 0, 0});
    TZrAssistBase* paused = m->AddHint("HSI.HK");
    paused->SetConditions(ConditionBit(hcHigh), {1, 0, 0, 0});
    paused->FEnabled = false;
    // Until this call the new items are neither in the active list nor subscribed.
    m->Save();
    // One subscription of the enabled codes with price, change, time and date.
    ASSERT_EQ(tavro->attached.size(), 1u);
    ASSERT_EQ(tavro->attached[0]->GetSymbolCount(), 1);
    EXPECT_EQ(tavro->attached[0]->GetSymbol(0).FZelmCode, "600000.SH");
    EXPECT_EQ(tavro->attached[0]->GetSymbol(0).FItemArray, (hqcalc::TZrItemIDDynArray{3, 81, 2, 1}));

    Quote("600000.SH", kToday, 92500, 10.5, 1.0);  // before the market opens
    EXPECT_TRUE(hints.empty());
    Quote("600000.SH", kToday, 93001, 10.5, 1.0);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].code, "600000.SH");
    EXPECT_EQ(hints[0].msg, "09:30:01\r\n10.500  1.00%\r\n满足条件：价格高于 10.000\r\n");
    EXPECT_TRUE(a->FIsFired);
    // The item keeps the quote's own time, not the server's 10:30; later quotes are measured
    // against it.
    EXPECT_DOUBLE_EQ(a->FTradeDate, At(2026, 12, 17, 9, 30, 1));
    Quote("600000.SH", kToday, 93500, 10.8, 3.0);  // once a day
    EXPECT_EQ(hints.size(), 1u);

    // The day's log holds the alert.
    pugi::xml_document log;
    ASSERT_TRUE(log.load_file((dir / "user/tmp/2026-12-17.tmp").c_str()));
    const pugi::xml_node event = log.child("events").child("event");
    EXPECT_STREQ(event.child_value("time"), "09:30:01");
    EXPECT_STREQ(event.child_value("symbol"), "600000.SH");
    // XML reads line ends back as LF.
    EXPECT_EQ(std::string(event.child_value("desc")), "09:30:01\n10.500  1.00%\n满足条件：价格高于 10.000\n");

    // A new level re-arms the item; every later quote time alerts once the
    // item is no longer once a day.
    a->SetConditions(ConditionBit(hcHigh), {10.6, 0, 0, 0});
    // The new level alone would allow one more alert; switching this off lets 93600 and 93700 both
    // alert.
    a->FFireOnce = false;
    Quote("600000.SH", kToday, 93600, 10.8, 3.0);
    Quote("600000.SH", kToday, 93600, 10.9, 4.0);  // same quote time: nothing new
    Quote("600000.SH", kToday, 93700, 10.9, 4.0);
    EXPECT_EQ(hints.size(), 3u);
    // An update of the volume alone is not checked.
    Push("600000.SH", {82}, {1000.0});
    // The time moves on, but neither price nor change is among the updated ids, so the item is not
    // checked.
    Push("600000.SH", {2, 82}, {94000.0, 1000.0});
    EXPECT_EQ(hints.size(), 3u);
    pugi::xml_document log2;
    ASSERT_TRUE(log2.load_file((dir / "user/tmp/2026-12-17.tmp").c_str()));
    EXPECT_EQ(
        std::distance(log2.child("events").children("event").begin(), log2.child("events").children("event").end()), 3);
}

// The change comes in percent, as the boards show it: a rise of 0.03 % is
// no rise of 3 %.
TEST_F(InvestAssistTest, TheChangeIsReadInPercent) {
    ZrPtr<TZrInvestAssistManager> m = NewManager();
    m->AddHint("600000.SH")->SetConditions(ConditionBit(hcSwingUp), {0, 0, 3, 0});
    m->GetHintByCode("600000.SH")->FFireOnce = false;
    m->Save();
    Quote("600000.SH", kToday, 100000, 10.003, 0.03);
    EXPECT_TRUE(hints.empty());
    Quote("600000.SH", kToday, 100001, 10.35, 3.5);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].msg, "10:00:01\r\n10.350  3.50%\r\n满足条件：涨幅超过 3.00%\r\n");
}

TEST_F(InvestAssistTest, OnceADayStaysQuietAfterARestartOnTheSameDay) {
    {
        // Going out of scope saves the item with the quote time of its alert; the fired flag
        // itself is not in the file.
        ZrPtr<TZrInvestAssistManager> m = NewManager();
        m->AddHint("600000.SH")->SetConditions(ConditionBit(hcSwingDown), {0, 0, 0, 3});
        m->Save();
        Quote("600000.SH", kToday, 100000, 9.65, -3.5);
        ASSERT_EQ(hints.size(), 1u);
        EXPECT_NE(hints[0].msg.find("满足条件：跌幅超过 3.00%"), std::string::npos);
    }
    {
        ZrPtr<TZrInvestAssistManager> m = NewManager();
        // Creating a manager loads the items but subscribes nothing, so the codes are requested
        // here.
        m->RequestData();
        // Load found a trade date on the server's day and marked the item as fired, so even a
        // deeper fall at a later time is quiet.
        Quote("600000.SH", kToday, 110000, 9.5, -5.0);
        EXPECT_EQ(hints.size(), 1u);
    }
    // The next server day it watches again.
    context->now = At(2026, 12, 18, 10, 30, 0);
    // Created after the clock moved, because the comparison with the server's day is made while
    // loading.
    ZrPtr<TZrInvestAssistManager> m = NewManager();
    m->RequestData();
    EXPECT_EQ(m->GetActiveZelmCodeCount(), 1);
    Quote("600000.SH", 20261218, 100000, 9.5, -5.0);
    EXPECT_EQ(hints.size(), 2u);
}

TEST_F(InvestAssistTest, QuotesOfOtherMarketsFollowTheirHours) {
    ZrPtr<TZrInvestAssistManager> m = NewManager();
    m->AddHint("IF1.OC")->SetConditions(ConditionBit(hcHigh), {4000, 0, 0, 0});
    m->AddHint("HSI.HK")->SetConditions(ConditionBit(hcHigh), {20000, 0, 0, 0});
    m->Save();
    context->now = At(2026, 12, 17, 9, 59, 0);
    // The quote time 10:05 lies within the hours of type 23, but the server's 9:59 holds it back.
    Quote("IF1.OC", kToday, 100500, 4100, 1.0);  // the server is not past 10:00 yet
    EXPECT_TRUE(hints.empty());
    context->now = At(2026, 12, 17, 10, 6, 0);
    Quote("IF1.OC", kToday, 100600, 4100, 1.0);
    Quote("HSI.HK", kToday, 20000, 20100, 1.0);  // no hours for its type
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[0].code, "IF1.OC");
    EXPECT_EQ(hints[1].code, "HSI.HK");
    // A quote time that does not exist is not checked.
    m->GetHintByCode("HSI.HK")->FFireOnce = false;
    // 26100 has minute 61. Once a day was switched off above, so that the item is still open and
    // the time alone stops the check.
    Quote("HSI.HK", kToday, 26100, 20100, 1.0);
    EXPECT_EQ(hints.size(), 2u);
}

TEST_F(InvestAssistTest, AnAlertStillShowsWhenTheDayLogCannotBeWritten) {
    ZrPtr<TZrInvestAssistManager> m = NewManager();
    m->AddHint("600000.SH")->SetConditions(ConditionBit(hcHigh), {10, 0, 0, 0});
    m->Save();
    // Not readable as XML, so appending the event throws; the hint has gone out before that.
    dir.write("user/tmp/2026-12-17.tmp", "<broken");
    Quote("600000.SH", kToday, 100000, 10.5, 5.0);
    EXPECT_EQ(hints.size(), 1u);
    EXPECT_EQ(dir.read("user/tmp/2026-12-17.tmp"), "<broken");  // left as it was
    // The application log is written in code page 936.
    EXPECT_NE(AppLogText().find(platform::text::utf8ToCp936("到价提示日志写入失败")), std::string::npos);
}

TEST_F(InvestAssistTest, GoingAwayEndsTheSubscriptionAndSaves) {
    ZrPtr<TZrInvestAssistManager> m = NewManager();
    m->AddHint("600000.SH")->SetConditions(ConditionBit(hcHigh), {10, 0, 0, 0});
    // The observer is attached all the same, with an empty list, as AddHint does not touch the
    // active list.
    m->RequestData();  // nothing active before a save
    EXPECT_EQ(tavro->attached[0]->GetSymbolCount(), 0);
    m->Save();
    EXPECT_FALSE(m->GetName().empty());
    // Drops the test's reference, which runs the destructor: it saves and ends the subscription.
    m = nullptr;
    EXPECT_TRUE(tavro->attached.empty());
    ZrPtr<TZrInvestAssistManager> again = NewManager();
    EXPECT_EQ(again->GetHintCount(), 1);
}

}  // namespace
}  // namespace quotes::addin::alerts::test
