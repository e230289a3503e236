// The SMS monitoring list, the stock selection page and the report browser
// over the real data centre and a research server on loopback (literal
// replies by request type), a K-line picture route, an in-memory cache of
// securities and sectors and a recording message box.
#include "research/ui/ufrmQVMobileSetting.h"
#include "research/ui/ufrmQVReportBrowser.h"
#include "research/ui/ufrmRadar.h"
#include "research/ui/ufrmStockSelect.h"

#include "core/http/UHttpCommIntf.h"
#include "core/sector/tests/SectorFakes.h"
#include "platform/text/Text.h"
#include "research/data/uZrIQVDataCenterImpl.h"
#include "research/ui/ufrmStockAssess.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/ResearchService.h"
#include "testkit/standin/TradeService.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace research::ui::test {
namespace {

using namespace std::chrono_literals;
using testkit::standin::orvaneQuery;
using testkit::standin::orvaneQueryValue;
using testkit::standin::orvaneReply;

// Answers Ok at once, so a page that asks for a box runs on without a modal loop. Text and caption
// are pushed together: shown[i] and captions[i] belong to the same box.
class Boxes : public quotedata::IQuoteMessageBox {
public:
    quotedata::TMsgResult ShowMessageBox(const std::string& AText, const std::string& ACaption, quotedata::TMsgIcon,
                                         quotedata::TMsgButtons) override {
        shown.push_back(AText);
        captions.push_back(ACaption);
        return quotedata::TMsgResult::Ok;
    }
    std::vector<std::string> shown, captions;
};

// id|date|writer|type|title|change|level|price|force|code|rating|time
std::string View(int n) {
    // Only the id and the title carry n; View(16) gives "V16|20261228|…|标题16|…|0930". The fixed
    // date lies inside the browser's default span, 20261223 to 20261230.
    return "V" + std::to_string(n) + "|20261228|中信研究部|研究机构|标题" + std::to_string(n) +
           "|1|2|12.50|3|600000.SH|看涨|0930";
}

// The request handlers record into the fixture and the test reads back what they recorded, under
// lock. The pages get their surroundings from Deps(), whose functions read the fixture's fields
// only when called.
class ResearchPages : public ::testing::Test {
protected:
    void SetUp() override {
        // Each query is recorded before its reply is chosen by "type". A type with neither a
        // branch here nor an entry in replies gets an empty text.
        server.on("GET", testkit::standin::kOrvaneWirePath, [this](const testkit::HttpRequest& r) {
            const std::string q = orvaneQuery(r);
            const std::string type = orvaneQueryValue(q, "type");
            // A slow removal: what arrives meanwhile finds the list as it was.
            if (smsServer && type == "19")
                std::this_thread::sleep_for(300ms);
            std::string text;
            {
                // Taken only after the slow removal's sleep. An addition sent without waiting for
                // that removal would therefore get in first and meet a list that is still full.
                // Recording and changing the list under one hold also means that a query seen
                // through Sent() has already taken effect.
                std::lock_guard<std::mutex> g(lock);
                queries.push_back(q);
                // Without smsServer these three types fall through to the replies map: "13" gets
                // the fixture's fixed list, and "18" and "19" an empty text.
                if (smsServer && (type == "13" || type == "18" || type == "19")) {
                    // The server's own list, twenty at most, as the stand-in keeps it.
                    std::vector<std::string> codes;
                    for (const std::string& c : platform::text::splitDelimited(orvaneQueryValue(q, "zelmcode"), ';'))
                        if (!c.empty())
                            codes.push_back(c);
                    if (type == "13") {
                        text = "flag=1&list=";
                        for (std::size_t i = 0; i < sms.size(); ++i)
                            text += (i ? ";" : "") + sms[i];
                    } else if (type == "19") {
                        for (const std::string& c : codes)
                            std::erase(sms, c);
                        text = "flag=1&msg=ok";
                    } else {
                        text = "flag=1&msg=ok";
                        // Each code is judged by itself. With 19 held and two sent, the first goes
                        // in and the second turns the answer into "flag=0"; the first stays. With
                        // several refused, the message names the last one.
                        for (const std::string& c : codes)
                            if (sms.size() >= 20)
                                text = "flag=0&msg=无法添加" + c;
                            else
                                sms.push_back(c);
                    }
                } else if (type == "41") {
                    const std::string wt = orvaneQueryValue(q, "wt");
                    // The ids return elsewhere: the details reply of type "45" names its writers
                    // as 11 and 12, and the selection page turns 12 into "国泰研究所" through this
                    // list.
                    text = wt == "1"   ? "flag=1&list=w=中信研究部|11|5;国泰研究所|12|4"
                           : wt == "2" ? "flag=1&list=w=国信咨询|57|0;招商咨询|58|0"
                                       : "flag=1&list=w=独立研究社|91|0";
                } else if (type == "42") {
                    const int page = std::atoi(orvaneQueryValue(q, "pageno").c_str());
                    std::string list;
                    // Numbering runs on over the pages: page 2 starts at (2 - 1) * 15 + 0 + 1 = 16
                    // and ends with V30. A page above pages gets an empty list, still with
                    // "flag=1".
                    for (int i = 0; page <= pages && i < 15; ++i)
                        list += (i ? ";" : "") + View((page - 1) * 15 + i + 1);
                    text = "flag=1&type=42&list=" + list;
                } else if (type == "43") {
                    // The id is echoed in the text, so a test can tell whose report arrived: V1
                    // gives "第V1篇。".
                    text = "flag=1&report=第" + orvaneQueryValue(q, "id") + "篇。|a|b|11.00|看平|e";
                } else if (auto it = replies.find(type); it != replies.end()) {
                    text = it->second;
                }
            }
            return testkit::httpAnswer(200, orvaneReply(text, orvaneQueryValue(q, "key")), "application/octet-stream");
        });
        server.on("GET", std::string(testkit::standin::kKLinePicturePrefix) + "*",
                  [this](const testkit::HttpRequest& r) {
                      {
                          std::lock_guard<std::mutex> g(lock);
                          pictures.push_back(r.target);
                      }
                      // A PNG under the ".jpg" name: the bytes decide.
                      const bool red = r.path.find("600000") != std::string::npos;
                      // The colour tells the pictures apart: red for a path with 600000, green for
                      // another code.
                      testkit::HttpAnswer a = testkit::httpAnswer(
                          200, testkit::standin::tradePng(60, 40, red ? 0xFF0000 : 0x00FF00), "image/jpeg");
                      // Only the red picture can be held back, so a test can make the first one
                      // asked for arrive after the second.
                      a.delay = red ? pictureDelay : 0ms;
                      return a;
                  });
        server.start();
        TOrvaneEnvironment env;
        env.Comm = zrMake<core::TGlobeCommIntfC>();
        env.Host = "127.0.0.1";
        env.Port = server.port();
        env.UserID = "U";
        // The data centre's own answer stays false. The pages ask Deps().IsPlovan instead, which
        // follows the plovan field.
        env.IsPlovan = [] { return false; };
        env.HasOrvaneRight = [] { return true; };
        env.TradeDate = [] { return ZrPtr<ITradeDate>(); };
        env.HisRadar = [] { return std::string(); };
        manager = std::make_shared<TZrOrvaneManagerImpl>(std::move(env));
        cache = zrMake<fakes::Cache>();
        // The securities are 600000.SH to 600029.SH. The code is padded to two digits and the name
        // is not: 600003.SH is "股票3".
        for (int i = 0; i < 30; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "6000%02d.SH", i);
            cache->security(code, "股票" + std::to_string(i), "A");
        }
        // None of these five is among the first nineteen or twenty codes that the SMS tests load,
        // so adding one is never a duplicate there.
        cache->sector("全部A股", {"600020.SH", "600021.SH", "600022.SH", "600023.SH", "600024.SH"});
        replies["13"] = "flag=1&list=600000.SH;600001.SH";
        // The same number as the phone field, so the SMS dialog finds no difference to send. A
        // test that changes one of the two changes that as well.
        replies["14"] = "flag=1&phone=12345";
    }
    void TearDown() override {
        // The test body's windows are gone by now. The fixture lets go of the data centre while
        // the server still runs, and only then stops the server.
        manager.reset();
        server.stop();
    }
    // The functions capture the fixture and not its values: picked, phone or plovan may be set
    // after a window was built and count at its next call. The window must not outlive the
    // fixture.
    TOrvaneUiDeps Deps() {
        TOrvaneUiDeps d;
        d.Manager = manager;
        d.HasRight = [] { return true; };
        d.IsPlovan = [this] { return plovan; };
        d.Cache = ZrPtr<IZrCache>(cache.get());
        d.MessageBox = boxes;
        d.Phone = [this] { return phone; };
        d.RunCommand = [this](std::uint32_t AID) {
            commands.push_back(AID);
            // False stands for a command that nobody handles; the number asked for is recorded all
            // the same.
            return false;
        };
        d.PickSecurity = [this](QWidget*, const QKeyEvent&) { return picked; };
        d.SetCurrentCode = [this](const std::string& c) { current = c; };
        d.KLineAddress = [this] { return "127.0.0.1:" + std::to_string(server.port()); };
        d.Comm = zrMake<core::TGlobeCommIntfC>();
        // 04:00 UTC on 30 December 2026, which is the 30th in local zones from UTC-4 eastwards.
        // The fixed clock makes the default begin date (the 23rd) and the "later than today" check
        // independent of the day the test runs.
        d.Now = [] { return std::chrono::sys_days{std::chrono::year{2026} / 12 / 30} + 4h; };
        return d;
    }
    // Copies under the lock in order of arrival, so [0] is the oldest query of the type and back()
    // the newest. An index needs a preceding wait or check that one is there.
    std::vector<std::string> Sent(const std::string& type) {
        std::lock_guard<std::mutex> g(lock);
        std::vector<std::string> out;
        for (const std::string& q : queries)
            if (orvaneQueryValue(q, "type") == type)
                out.push_back(q);
        return out;
    }
    // Both loops have to turn: the data centre's answers wait in MainTarget until pumped here, and
    // the widgets need Qt's events. Returns false when the limit passes first.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        return testkit::waitFor(
            [&] {
                manager->MainTarget().pumpFor(5ms);
                QApplication::processEvents();
                return done();
            },
            limit);
    }
    // Lets every request out come back.
    void Settle() {
        // The condition never holds, so this pumps for the whole 300 ms and its false result is
        // dropped. It goes before a check that something was not sent, which an immediate look
        // would pass too early.
        PumpUntil([] { return false; }, 300ms);
    }

    testkit::HttpServer server;
    std::mutex lock;
    std::vector<std::string> queries, pictures;
    std::map<std::string, std::string> replies;
    // Pages of type "42" that hold views; a later page number gets an empty list.
    int pages = 1;
    std::chrono::milliseconds pictureDelay{0};
    std::shared_ptr<TZrOrvaneManagerImpl> manager;
    ZrPtr<fakes::Cache> cache;
    std::shared_ptr<Boxes> boxes = std::make_shared<Boxes>();
    // picked is the code that PickSecurity returns whatever key was pressed; current is the last
    // code a page passed to SetCurrentCode.
    std::string phone = "12345", picked, current;
    bool plovan = false;
    std::vector<std::uint32_t> commands;
    // Off, type "13" answers from replies and nothing is kept. On, types "13", "18" and "19" read
    // and change sms.
    bool smsServer = false;
    std::vector<std::string> sms;  // the server's SMS list when it keeps one
};

// ---- SMS monitoring list ----

TEST_F(ResearchPages, TheSmsListStopsAtTwentyAndSendsWhatChangedByWholeCodes) {
    std::string list;
    for (int i = 0; i < 19; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "6000%02d.SH", i);
        list += (i ? ";" : "") + std::string(code);
    }
    // Replaces the fixture's list of two. It has to be in place before the window exists, because
    // the window asks for the list by itself.
    replies["13"] = "flag=1&list=" + list;
    TfrmQVMobileSetting w(Deps());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("OrvaneBrevant数据 ：：机构观点短信监测"));
    w.show();
    ASSERT_TRUE(PumpUntil([&] { return w.List().Entries().size() == 19; }));
    EXPECT_EQ(w.ChosenGroup()->title(), QStringLiteral("已选股票 总数[19]"));
    EXPECT_EQ(Sent("14").size(), 1u);  // the phone the server holds: the same, so nothing more
    Settle();
    EXPECT_TRUE(Sent("15").empty());
    EXPECT_TRUE(Sent("16").empty());

    // ">>" on a sector of five: one goes in, then the limit once.
    ASSERT_GE(w.Sectors()->topLevelItemCount(), 1);
    w.ChooseSector(w.Sectors()->topLevelItem(0));
    ASSERT_EQ(w.Members()->count(), 5);
    w.AddAll();
    EXPECT_EQ(w.List().Entries().size(), 20u);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0], "您选择的股票超过了20个，请删除后再次添加");
    EXPECT_EQ(boxes->captions[0], "错误信息");

    // "600001.SH" and "600002.SH" out, "600020.SH" and a typed "600021.SH"
    // in: 514 and 515 carry whole codes joined by ";" without a trailing one.
    w.Chosen()->item(1)->setSelected(true);
    w.Chosen()->item(2)->setSelected(true);
    // The chosen rows follow the order of the list, so rows 1 and 2 are 600001.SH and 600002.SH.
    // The list drops from 20 to 18, which leaves room for the code typed next.
    w.RemoveSelected();
    picked = "600021.SH";
    QKeyEvent key(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    // The key only sets off PickSecurity, so picked must be set first. sendEvent delivers before
    // it returns and does not take the event over, so an event on the stack will do.
    QApplication::sendEvent(w.CodeEdit(), &key);
    // Closing starts the save, and only the difference from the loaded list goes out: 600020.SH
    // from the sector and 600021.SH from the key, not the codes that were there from the start.
    w.close();
    ASSERT_TRUE(PumpUntil([&] { return !Sent("18").empty() && !Sent("19").empty(); }));
    EXPECT_EQ(orvaneQueryValue(Sent("19")[0], "zelmcode"), "600001.SH;600002.SH");
    EXPECT_EQ(orvaneQueryValue(Sent("18")[0], "zelmcode"), "600020.SH;600021.SH");
    // After the save the list is read again.
    EXPECT_TRUE(PumpUntil([&] { return Sent("13").size() == 2; }));
}

// One code of a full list of twenty swapped for another: the removal goes
// before the addition, so the server's list stays whole; a refusal (a code
// beyond the twenty the server keeps) is told, also once the dialog went.
TEST_F(ResearchPages, ASwapInAFullSmsListKeepsItWholeAndARefusalIsTold) {
    smsServer = true;
    for (int i = 0; i < 20; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "6000%02d.SH", i);
        // Filled without the lock, which is fine only because no window exists yet and so no
        // request can be out.
        sms.push_back(code);
    }
    const auto listed = [this] {
        std::lock_guard<std::mutex> g(lock);
        return sms;
    };
    {
        // On the heap with WA_DeleteOnClose, the dialog goes away while its removal still waits
        // out the server's 300 ms. The addition that follows must not depend on the dialog, and w
        // must not be used after close().
        auto* w = new TfrmQVMobileSetting(Deps());
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        ASSERT_TRUE(PumpUntil([&] { return w->List().Entries().size() == 20; }));
        w->Chosen()->item(0)->setSelected(true);
        w->RemoveSelected();
        picked = "600025.SH";
        QKeyEvent key(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
        QApplication::sendEvent(w->CodeEdit(), &key);
        ASSERT_EQ(w->List().Entries().size(), 20u);
        w->close();
    }
    // Once the addition is seen its effect on sms is complete, but the answer may still be on its
    // way. Settle() gives it time to arrive, so that a refusal would have shown its box before the
    // check below.
    ASSERT_TRUE(PumpUntil([&] { return !Sent("18").empty(); }));
    Settle();
    std::vector<std::string> expected;
    for (int i = 1; i < 20; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "6000%02d.SH", i);
        expected.push_back(code);
    }
    // The server appends, so the new code stands last, after 600001.SH to 600019.SH. Had the
    // addition arrived first, it would have met twenty codes and been refused, leaving nineteen.
    expected.push_back("600025.SH");
    EXPECT_EQ(listed(), expected);
    EXPECT_TRUE(boxes->shown.empty());

    // A list the server holds more of than the dialog read: the addition is
    // refused, and the user is told.
    TfrmQVMobileSetting w(Deps());
    w.show();
    ASSERT_TRUE(PumpUntil([&] { return w.List().Entries().size() == 20; }));
    // Row 0 is now 600001.SH, since the first swap took 600000.SH out.
    w.Chosen()->item(0)->setSelected(true);
    w.RemoveSelected();
    picked = "600026.SH";
    QKeyEvent key(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    QApplication::sendEvent(w.CodeEdit(), &key);
    {
        std::lock_guard<std::mutex> g(lock);
        // The server now holds 21 and the dialog still believes in 20. The removal brings the
        // server to 20, so the addition of 600026.SH finds no room, although the dialog counts
        // exactly twenty.
        sms.push_back("600027.SH");  // another terminal filled the room
    }
    w.close();
    ASSERT_TRUE(PumpUntil([&] { return !boxes->shown.empty(); }));
    EXPECT_EQ(boxes->shown.back(), "短信监测列表未能全部保存：无法添加600026.SH");
    EXPECT_EQ(boxes->captions.back(), "错误信息");
    EXPECT_EQ(w.UpdateStatus(), 0);
}

TEST_F(ResearchPages, TheSmsListTakesATypedCodeOnceAndSendsNothingForAnUndoneChange) {
    TfrmQVMobileSetting w(Deps());
    w.show();
    ASSERT_TRUE(PumpUntil([&] { return w.Loaded(); }));
    ASSERT_EQ(w.List().Entries().size(), 2u);
    picked = "600005.SH";
    // The second press picks a code that is already listed and must change nothing.
    for (int i = 0; i < 2; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
        QApplication::sendEvent(w.CodeEdit(), &key);
    }
    // The key is used up by the pick and leaves no "6" behind in the field.
    EXPECT_TRUE(w.CodeEdit()->text().isEmpty());
    EXPECT_EQ(w.List().Entries(),
              (std::vector<std::string>{"600000.SH[股票0]", "600001.SH[股票1]", "600005.SH[股票5]"}));
    // Out and back in again, and the typed one out: nothing changed.
    w.Chosen()->item(0)->setSelected(true);
    w.RemoveSelected();
    // Removal works on whatever is selected, so no leftover selection may reach the second
    // RemoveSelected().
    w.Chosen()->clearSelection();
    picked = "600000.SH";
    QKeyEvent key(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    QApplication::sendEvent(w.CodeEdit(), &key);
    // Found by text, because taking a code out and putting it back may have moved the rows. In the
    // end the list holds the same two codes as when loaded, and the save compares codes and not
    // the steps taken.
    for (int i = 0; i < w.Chosen()->count(); ++i)
        w.Chosen()->item(i)->setSelected(w.Chosen()->item(i)->text().startsWith(QStringLiteral("600005")));
    w.RemoveSelected();
    w.close();
    Settle();
    EXPECT_TRUE(Sent("18").empty());
    EXPECT_TRUE(Sent("19").empty());
}

TEST_F(ResearchPages, AnUnknownServerCodeIsReportedAndTheRestLoad) {
    // Four cases in one reply: a code with a leading blank that is trimmed, an empty item skipped
    // without a word, a code the cache does not know, and a good one after it, which shows that
    // loading goes on past the bad one.
    replies["13"] = "flag=1&list= 600003.SH;;XYZ.SH;600004.SH";
    TfrmQVMobileSetting w(Deps());
    w.show();
    ASSERT_TRUE(PumpUntil([&] { return w.Loaded(); }));
    EXPECT_EQ(w.List().Entries(), (std::vector<std::string>{"600003.SH[股票3]", "600004.SH[股票4]"}));
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0], "无效证券代码: [XYZ.SH]");
}

TEST_F(ResearchPages, WithoutAPhoneTheListsAreOffAndClosingSendsNothing) {
    // Cleared before the window is built, since the window looks at the phone to decide whether
    // its lists work at all.
    phone.clear();
    TfrmQVMobileSetting w(Deps());
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.Note()->isVisible());
    EXPECT_FALSE(w.Chosen()->isEnabled());
    EXPECT_FALSE(w.Members()->isEnabled());
    EXPECT_FALSE(w.CodeEdit()->isEnabled());
    w.close();
    Settle();
    std::lock_guard<std::mutex> g(lock);
    // No query of any type may be there, so opening the window must not even have asked for the
    // list or for the phone the server holds.
    EXPECT_TRUE(queries.empty());
}

TEST_F(ResearchPages, OnlyAPlovanUserChangesThePhoneThroughCommandSix) {
    {
        TfrmQVMobileSetting w(Deps());
        // isHidden() and not isVisible(): this window is never shown, so isVisible() would be
        // false for a button that is meant to be seen as well.
        EXPECT_TRUE(w.PhoneButton()->isHidden());
        w.ChangePhone();
        EXPECT_EQ(boxes->shown, (std::vector<std::string>{"当前的用户类型，不能修改注册手机！"}));
        EXPECT_TRUE(commands.empty());
    }
    plovan = true;
    TfrmQVMobileSetting w(Deps());
    w.show();
    EXPECT_FALSE(w.PhoneButton()->isHidden());
    w.ChangePhone();
    // There is no such command here: asked for, found missing, the dialog closed.
    EXPECT_EQ(commands, (std::vector<std::uint32_t>{6}));
    EXPECT_FALSE(w.isVisible());
}

// ---- Stock selection ----

TEST_F(ResearchPages, MarketIndicatorsAloneFixTheLastNinetyDaysAndTheQueryCarriesTheTicks) {
    TfrmStockSelect page(Deps());
    QTreeWidget* tree = page.Indicators();
    QTreeWidgetItem* ratingRoot = tree->topLevelItem(0);
    QTreeWidgetItem* marketRoot = tree->topLevelItem(1);
    ASSERT_EQ(ratingRoot->childCount(), 7);
    ASSERT_EQ(marketRoot->childCount(), 10);
    EXPECT_EQ(ratingRoot->child(0)->checkState(0), Qt::Checked);
    // The first rating is ticked from the start, so it has to go for the market indicator to stand
    // alone. That moves the period to index 4 and locks it; ticking a rating again unlocks it.
    ratingRoot->child(0)->setCheckState(0, Qt::Unchecked);
    marketRoot->child(0)->setCheckState(0, Qt::Checked);  // 连续上涨
    EXPECT_EQ(page.Period()->currentIndex(), 4);
    EXPECT_FALSE(page.Period()->isEnabled());
    ratingRoot->child(0)->setCheckState(0, Qt::Checked);  // 一致看多
    EXPECT_TRUE(page.Period()->isEnabled());
    // Index 2 is sent as d=30. The choice counts only because a rating is ticked again and the
    // period is free.
    page.Period()->setCurrentIndex(2);
    page.Query();
    ASSERT_TRUE(PumpUntil([&] { return !Sent("44").empty(); }));
    const std::string q = Sent("44")[0];
    EXPECT_EQ(orvaneQueryValue(q, "d"), "30");
    EXPECT_EQ(orvaneQueryValue(q, "w"), page.Writers()->GetWriterList());
    EXPECT_EQ(orvaneQueryValue(q, "w"), "1|");
    // One number for each ticked indicator, joined by "|": 1 is the rating "一致看多" and 13 the
    // market indicator "连续上涨".
    EXPECT_EQ(orvaneQueryValue(q, "t"), "1|13");

    // Nothing ticked: refused.
    ratingRoot->setCheckState(0, Qt::Unchecked);
    // Unticking a root clears the children under it, so these two lines leave nothing ticked and
    // the query ends in the box.
    marketRoot->setCheckState(0, Qt::Unchecked);
    page.Query();
    EXPECT_EQ(boxes->shown, (std::vector<std::string>{"请选择要查看的指标！"}));
}

TEST_F(ResearchPages, SelectionRowsShowFiguresSortByValueAndLoadOneSecurityOnce) {
    // Field k of an entry lands in column k + 2, since column 0 holds the row number and 2 the
    // name. For 600003.SH, field 8 (12.00) shows in column 10 as "12.00%" and field 10 (0) in
    // column 12 as "--". "short|1|2" has too few fields and gives no row.
    replies["44"] =
        "flag=1&list=600003.SH|2|3|2|0|1|0|15.20|12.00|11.00|0|10.00|12.00;"
        "600004.SH|1|1|1|0|0|0|0||9.00|-3.5|8.00|-3.10;short|1|2";
    // Oldest first on purpose: the details grid has to turn the order round and show 20261225 on
    // top, as "2026-12-25".
    replies["45"] = "flag=1&list=20261220|11|看涨|12.50|1;20261225|12|看平|11.00|0";
    TfrmStockSelect page(Deps());
    page.Query();
    ASSERT_TRUE(PumpUntil([&] { return page.Results()->topLevelItemCount() == 2; }));
    QTreeWidget* grid = page.Results();
    QTreeWidgetItem* row = grid->topLevelItem(0);
    EXPECT_EQ(row->text(1), QStringLiteral("600003"));
    EXPECT_EQ(row->text(2), QStringLiteral("股票3"));
    EXPECT_EQ(row->text(10), QStringLiteral("12.00%"));
    EXPECT_EQ(row->text(12), QStringLiteral("--"));  // "0"
    EXPECT_EQ(grid->topLevelItem(1)->text(9), QStringLiteral("--"));
    EXPECT_EQ(grid->topLevelItem(1)->text(10), QStringLiteral("--"));  // blank, no "%"
    // The sort moves 600004.SH with -3.10 above 600003.SH with 12.00, so positions mean other rows
    // from here on. The details below still belong to 600003.SH, the first entry as the reply gave
    // it.
    grid->sortByColumn(14, Qt::AscendingOrder);
    EXPECT_EQ(grid->topLevelItem(0)->text(14), QStringLiteral("-3.10%"));
    EXPECT_EQ(grid->topLevelItem(1)->text(14), QStringLiteral("12.00%"));

    // The first entry's details at once, newest first, marks by change.
    ASSERT_TRUE(PumpUntil([&] { return page.Details()->topLevelItemCount() == 2; }));
    EXPECT_EQ(page.StockID(), "600003.SH");
    EXPECT_EQ(current, "600003.SH");
    EXPECT_EQ(page.Details()->topLevelItem(0)->text(1), QStringLiteral("2026-12-25"));
    EXPECT_EQ(page.Details()->topLevelItem(0)->text(2), QStringLiteral("国泰研究所"));
    const std::size_t asked = Sent("45").size();
    EXPECT_EQ(asked, 1u);
    EXPECT_EQ(orvaneQueryValue(Sent("45")[0], "zelmcode"), "600003.SH");
    // The security is already showing, so asking for it again must send no second "45"; Settle()
    // gives a wrong one time to turn up.
    page.ShowStockDetails("600003.SH");
    Settle();
    EXPECT_EQ(Sent("45").size(), asked);

    // No usable entry: the one row.
    replies["44"] = "flag=1&list=a|b|c";
    page.Query();
    ASSERT_TRUE(PumpUntil([&] { return page.Results()->topLevelItemCount() == 1; }));
    // The entry has three fields only and is dropped. With no row left, the grid shows the message
    // in column 4 as row number 1 and does not stay empty.
    EXPECT_EQ(page.Results()->topLevelItem(0)->text(4), QStringLiteral("没有符合条件的个股。"));
    EXPECT_EQ(page.Results()->topLevelItem(0)->text(0), QStringLiteral("1"));
}

TEST_F(ResearchPages, TheExplanationNearTheRightEdgeMovesLeft) {
    TfrmIndexExplain w;
    const QRect screen = QApplication::primaryScreen()->geometry();
    // The last two arguments are top and left. A left of width - 20 would push the window off the
    // screen, so x becomes the screen's width less the window's own, while the top of 10 is kept.
    w.ShowIndexExplain("连续上涨", 13, 10, screen.width() - 20);
    EXPECT_EQ(w.x(), screen.width() - w.width());
    EXPECT_EQ(w.y(), 10);
    EXPECT_TRUE(w.Text().contains(QStringLiteral("【说明】")));
    EXPECT_TRUE(w.Text().contains(QStringLiteral("  连涨天数大于等于3的股票")));
}

// ---- Report browser ----

TEST_F(ResearchPages, TheBrowserPagesFifteenViewsAtATime) {
    pages = 3;
    TfrmQVReportBrowser page(Deps());
    EXPECT_EQ(page.windowTitle(), QStringLiteral("机构观点浏览器"));
    EXPECT_EQ(page.BeginDate()->date(), QDate(2026, 12, 23));
    EXPECT_EQ(page.EndDate()->date(), QDate(2026, 12, 30));
    page.Query();
    ASSERT_TRUE(PumpUntil([&] { return page.Grid()->topLevelItemCount() == 15; }));
    const std::string q = Sent("42").back();
    EXPECT_EQ(orvaneQueryValue(q, "w"), page.Writers()->GetWriterList());
    EXPECT_EQ(orvaneQueryValue(q, "pagecount"), "15");
    EXPECT_EQ(orvaneQueryValue(q, "pageno"), "1");
    EXPECT_EQ(orvaneQueryValue(q, "id"), "");
    EXPECT_EQ(orvaneQueryValue(q, "begin"), "20261223");
    EXPECT_EQ(orvaneQueryValue(q, "end"), "20261230");
    EXPECT_EQ(orvaneQueryValue(q, "level"), "1|2|3|4|5");
    EXPECT_TRUE(page.NextButton()->isEnabled());
    EXPECT_FALSE(page.PrevButton()->isEnabled());
    EXPECT_FALSE(page.FirstButton()->isEnabled());
    // The first view is chosen: its text and the share's picture.
    ASSERT_TRUE(PumpUntil([&] { return page.Abstract()->AbstractText().startsWith(QStringLiteral("第V1篇")); }));
    EXPECT_EQ(page.Grid()->topLevelItem(0)->text(2), QStringLiteral("股票0"));

    // The second step is taken before the first one's answer has been handled. The grid must end
    // on page 3, whose first row is (3 - 1) * 15 + 1 = 31, and not on a late page 2.
    page.NextPage();
    page.NextPage();
    ASSERT_TRUE(PumpUntil([&] {
        return page.Grid()->topLevelItemCount() == 15 && page.Paging().Page() == 3 &&
               page.Grid()->topLevelItem(0)->text(0) == QStringLiteral("31");
    }));
    page.PrevPage();
    // The row number identifies the page: 16 is the first of page 2. A count of 15 would not do,
    // as each of the three pages has that many.
    ASSERT_TRUE(PumpUntil([&] { return page.Grid()->topLevelItem(0)->text(0) == QStringLiteral("16"); }));
    page.PrevPage();
    ASSERT_TRUE(PumpUntil([&] { return page.Grid()->topLevelItem(0)->text(0) == QStringLiteral("1"); }));
    EXPECT_EQ(orvaneQueryValue(Sent("42").back(), "pageno"), "1");
    EXPECT_TRUE(page.Paging().IsFirst());
    EXPECT_FALSE(page.FirstButton()->isEnabled());

    // Past the last page: an empty grid and no "下一页".
    pages = 1;
    // From page 1 this asks for page 2, which the server no longer has. The empty reply is taken
    // as the end: the grid is cleared and the next button goes off.
    page.NextPage();
    ASSERT_TRUE(PumpUntil([&] { return page.Grid()->topLevelItemCount() == 0; }));
    EXPECT_FALSE(page.NextButton()->isEnabled());
}

TEST_F(ResearchPages, TheBrowserRefusesAFutureBeginAndNoRatings) {
    TfrmQVReportBrowser page(Deps());
    page.BeginDate()->setDate(QDate(2026, 12, 31));
    // Called by hand because setDate() alone does not check the value. The 31st is one day past
    // the fixed clock's today, so the box appears and the date goes back to the 23rd.
    page.BeginDateLeft();
    EXPECT_EQ(boxes->shown, (std::vector<std::string>{"起始日期不能超过今天。"}));
    EXPECT_EQ(boxes->captions.back(), "错误提示");
    EXPECT_EQ(page.BeginDate()->date(), QDate(2026, 12, 23));
    // The root clears all ratings below it, and Query() must then stop at the box without sending
    // a "42".
    page.Ratings()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    page.Query();
    EXPECT_EQ(boxes->shown.back(), "您必须选择浏览研报的评级！");
    Settle();
    EXPECT_TRUE(Sent("42").empty());
}

TEST_F(ResearchPages, TheKLinePictureIsTheLatestAskedAndReadByItsContent) {
    TKLinePicture picture(zrMake<core::TGlobeCommIntfC>(),
                          [this] { return "http://127.0.0.1:" + std::to_string(server.port()); });
    picture.resize(120, 80);
    picture.show();
    // The slow first one comes too late: the second wins.
    pictureDelay = 400ms;
    // Red, and held back by 400 ms; the green one asked for next is answered at once.
    picture.ShowCode("600000.SH", "101500");
    picture.ShowCode("600001.SH", "101501");
    EXPECT_EQ(picture.LastPath(), "/HQchart/kline/10000000/d/600001.SH.jpg?101501");
    ASSERT_TRUE(PumpUntil([&] { return !picture.Picture().isNull(); }));
    Settle();
    // Two rounds make 600 ms, more than the red picture's 400 ms. One round could end before the
    // late answer arrives, and the check would pass without testing anything.
    Settle();
    // The middle of the 60 by 40 picture: still green, so the late red one was dropped.
    EXPECT_EQ(picture.Picture().pixelColor(30, 20), QColor(0, 255, 0));
    // Bytes that are no picture leave it empty.
    TKLinePicture none(zrMake<core::TGlobeCommIntfC>(), [] { return std::string("ftp://127.0.0.1:1"); });
    // For an ftp address no path is recorded.
    none.ShowCode("600000.SH", "1");
    EXPECT_TRUE(none.LastPath().empty());
    // A code from a reply that would add a segment or a query asks nothing.
    for (const char* code : {"../etc", "600000.SH/x", "600000.SH?a=1", "60 00"}) {
        picture.ShowCode(code, "2");
        // LastPath() held the path of 600001.SH before this loop, so a refused code also has to
        // clear it.
        EXPECT_TRUE(picture.LastPath().empty()) << code;
    }
}

// ---- Radar settings ----

TEST_F(ResearchPages, TheMenusRadarSettingsAreModalAndEscapeClosesThemOnlyWhileShown) {
    // The call returns with the window open although it is modal, so the test can go on sending
    // events.
    TfrmRadarSetting* w = ShowRadarSetting({manager, [] { return true; }, [] { return false; }}, true);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    QLineEdit elsewhere;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to a field that has nothing to do with the settings window and must close it
    // all the same, so the window has to watch keys for the whole application and not just its
    // own.
    QApplication::sendEvent(&elsewhere, &escape);
    EXPECT_FALSE(w->isVisible());
    // The notice's way shows it without waiting.
    EXPECT_EQ(ShowRadarSetting({manager, [] { return true; }, [] { return false; }})->windowModality(), Qt::NonModal);
    // The one instance goes with this test's data centre.
    delete w;
}

}  // namespace
}  // namespace research::ui::test
