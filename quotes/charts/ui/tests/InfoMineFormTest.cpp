/*
 * Runs the mine window against a local HTTP server whose handler answers by guid: "bad" fails with
 * 500, "slow" answers late, and the others return a packed XML body at once. The fixture starts
 * the server, points the form's arguments at it and selects g2; each test may change those
 * arguments before it builds its own form. Answers reach the form while the test pumps Qt events,
 * so waits poll and pump together. The tests cover the first fetch, overlapping and failed
 * fetches, a mine with its own text, and closing during a fetch.
 */
#include "core/http/UHttpCommIntf.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "quotes/charts/addins/UDataCycleMapping.h"
#include "quotes/charts/ui/UfrmInfoMine.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"

#include <QApplication>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace quotes::charts::ui {
namespace {

// The body is converted to code page 936 first and then zipped as the entry c.xml, so the form
// must undo both before the text can match.
std::string Packed(const std::string& utf8) {
    std::string out;
    tools::ZipToStream(platform::text::utf8ToCp936(utf8), out, "c.xml");
    return out;
}

struct InfoMineForm : ::testing::Test {
    void SetUp() override {
        http.on("GET", "/zelmmine/historymine.aspx", [this](const testkit::HttpRequest& r) {
            // Takes everything behind "guid=", so the guid has to be the last query parameter:
            // "...?guid=g2" gives "g2".
            const std::string guid = r.target.substr(r.target.find("guid=") + 5);
            if (guid == "bad")
                return testkit::httpAnswer(500, "down");
            testkit::HttpAnswer a = testkit::httpAnswer(200, Packed("<r><content>正文 " + guid + "</content></r>"),
                                                        "application/octet-stream");
            if (guid == "slow")
                a.delay = std::chrono::milliseconds(600);
            return a;
        });
        http.start();
        args.Comm = comm;
        // The port is read after start(), once the server is listening.
        args.Server = {"127.0.0.1", http.port()};
        // Only g3 has text of its own, and it differs from the served "正文 g3", so a test can tell
        // which of the two was shown.
        args.List = {{addins::EncodeDateTime(20240108, 100000), "g3", "第三条", "三的正文"},
                     {addins::EncodeDateTime(20240105, 93000), "g2", "晚些的公告", ""},
                     {addins::EncodeDateTime(20240105, 93000), "slow", "慢", ""},
                     {addins::EncodeDateTime(20240105, 93000), "bad", "坏", ""}};
        args.CurGUID = "g2";
    }
    void TearDown() override {
        http.stop();
        comm->CleanUp();
    }
    // No exec() runs in a test, so each poll pumps the event loop itself; without that, queued
    // events would never reach the form.
    bool WaitText(TfrmInfoMine& f, const QString& want) {
        return testkit::waitFor([&] {
            QApplication::processEvents();
            return f.edtContent->toPlainText() == want;
        });
    }

    testkit::HttpServer http;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    addins::TInfoMineWindowArgs args;
};

TEST_F(InfoMineForm, ListsTheMinesSelectsTheClickedOneAndFetchesItsContent) {
    TfrmInfoMine f(args);
    f.show();
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("信息地雷"));
    ASSERT_EQ(f.vtInfoMineCaption->topLevelItemCount(), 4);
    EXPECT_EQ(f.vtInfoMineCaption->topLevelItem(0)->text(0), "1");
    EXPECT_EQ(f.vtInfoMineCaption->topLevelItem(1)->text(1), "2024-01-05 09:30:00");
    EXPECT_TRUE(f.vtInfoMineCaption->topLevelItem(1)->isSelected());
    ASSERT_TRUE(WaitText(f, QString::fromUtf8("正文 g2")));
    EXPECT_EQ(http.requests().back().target, "/zelmmine/historymine.aspx?guid=g2");
}

TEST_F(InfoMineForm, ALaterSelectionSupersedesAndAFailureShowsItsError) {
    std::vector<std::string> errors;
    TfrmInfoMine f(args);
    f.ShowError = [&](const std::string& e) { errors.push_back(e); };
    f.show();
    ASSERT_TRUE(WaitText(f, QString::fromUtf8("正文 g2")));
    f.ShowMineContent("slow");
    f.ShowMineContent("g3");
    ASSERT_TRUE(WaitText(f, QString::fromUtf8("正文 g3")));
    // The three requests are g2 from opening the form, then slow and g3.
    ASSERT_TRUE(http.waitForRequests(3));
    // The slow answer, arriving later, does not replace it.
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !f.Fetching();
    }));
    // The predicate is never true, so this runs its full 800 ms, longer than the 600 ms delay of
    // the slow answer; the result is ignored on purpose.
    testkit::waitFor(
        [&] {
            QApplication::processEvents();
            return false;
        },
        std::chrono::milliseconds(800));
    EXPECT_EQ(f.edtContent->toPlainText(), QString::fromUtf8("正文 g3"));
    f.ShowMineContent("bad");
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !errors.empty();
    }));
    EXPECT_EQ(f.edtContent->toPlainText(), QString::fromUtf8("正文 g3"));
}

TEST_F(InfoMineForm, ARealTimeMineShowsItsOwnContent) {
    args.RealTimeMine = true;
    args.CurGUID = "g3";
    TfrmInfoMine f(args);
    f.show();
    EXPECT_EQ(f.edtContent->toPlainText(), QString::fromUtf8("三的正文"));
    EXPECT_EQ(http.requestCount(), 0u);
}

TEST_F(InfoMineForm, AnAnswerAfterTheWindowClosedIsDropped) {
    args.CurGUID = "slow";
    {
        TfrmInfoMine f(args);
        f.show();
        // The request has arrived but its answer is 600 ms away, so the form is destroyed with the
        // fetch still open.
        ASSERT_TRUE(http.waitForRequests(1));
    }
    // Events are pumped after the form is gone, and the test passes if nothing touches it.
    // TearDown calls CleanUp a second time.
    comm->CleanUp();
    QApplication::processEvents();
    SUCCEED();
}

}  // namespace
}  // namespace quotes::charts::ui
