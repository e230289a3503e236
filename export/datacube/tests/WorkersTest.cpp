/*
 * Drives the download and size-check workers from start to finish against a pool that answers with
 * prepared bytes. A test sets the answer for a command, starts the worker, pumps its window until
 * it leaves the started state, and then checks the records, the messages shown and the counts of
 * finished and closed events. The pool reports success for every request, so the failures here
 * come from the content of an answer or from a missing address. The limit rules are also checked
 * on their own, without a worker.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>

#include "core/format/ZrFormat.h"
#include "export/datacube/tests/DataCubeTestSupport.h"
#include "export/datacube/uZrDCType.h"
#include "export/datacube/uZrVantorE2Download.h"
#include "export/datacube/uZrVantorRequestLimitData.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "testkit/PelmoWire.h"
#include "testkit/WaitFor.h"

namespace datacube {
namespace {

using datacubetest::DayOf;
using datacubetest::QuotationAnswer;
using datacubetest::RowsAnswer;
using datacubetest::SizeAnswer;

// Answers each command with the test's bytes, recording the commands.
class AnsweringPool : public zrfakes::CommPool {
public:
    // Keyed by the command as UTF-8 text; a command without an entry gets the fallback, which is
    // empty unless a test sets it.
    std::map<std::string, std::string> answers;
    std::vector<std::string> asked;
    std::mutex lock;
    std::string fallback;

protected:
    void Fetch(bool, const TZrDataReq& r, TZrResponseStatus& s, std::string& d,
               const TZrDownloadProgressEvent&) override {
        const std::string body = DataReqBody(r);
        // The command starts after the first four bytes of the body and is sent in code page 936.
        // A body of four bytes or fewer counts as an empty command.
        const std::string command = platform::text::cp936ToUtf8(body.size() > 4 ? body.substr(4) : std::string());
        // After a stop, the old and the new download can fetch at the same time.
        std::lock_guard g(lock);
        asked.push_back(command);
        const auto it = answers.find(command);
        d = it != answers.end() ? it->second : fallback;
        s = rsSuccess;
    }
};

class E2Workers : public ::testing::Test, protected datacubetest::DataCubeRig {
protected:
    template <class W>
    void Wire(W& AWorker) {
        // A template because both worker classes are wired the same way; the events only count, so
        // a test can tell "went on" from "gave up".
        AWorker.Pool = [this] { return ZrPtr<IZrCommPool>(pool.get()); };
        AWorker.Host = &host;
        AWorker.Url = "http://h/Pelmo/DataBroker.aspx?gourpname=stock ";
        AWorker.OnFinishedEvent = [this](const void*) { ++finished; };
        AWorker.OnCloseProgress = [this](const void*) { ++closed; };
    }
    // Pumps the worker until it stopped running.
    void Settle(TZrVantorWorker& AWorker) {
        // The state changes while the worker's window is pumped, so merely sleeping here would not
        // do. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(testkit::waitFor([&] {
            AWorker.Window().pumpFor(std::chrono::milliseconds(10));
            return AWorker.State() != qsStarted;
        }));
    }
    void Download(const std::string& ACommand, const std::vector<std::string>& ACommands = {}) {
        // Without a list the command stands alone, which decides how an empty answer is treated.
        // The list is a member because the download keeps a pointer to it after this method has
        // set it.
        commands = ACommands.empty() ? std::vector<std::string>{ACommand} : ACommands;
        Wire(download);
        download.ComandStr = ACommand;
        download.ContextList = &records;
        download.ComandList = &commands;
        download.DownLoad();
        Settle(download);
    }

    // Pool and host are declared before the download and so are destroyed after it.
    ZrPtr<AnsweringPool> pool = zrMake<AnsweringPool>();
    datacubetest::RecordingHost host;
    TZrVantorE2Download download;
    std::vector<std::unique_ptr<TE2DataContext>> records;
    std::vector<std::string> commands;
    int finished = 0;
    int closed = 0;
};

TEST_F(E2Workers, RowsBecomeRecords) {
    // The values are listed by indicator, not by row: 10.123456 and 11.0 are the first indicator
    // on both dates, the largest double and 2.5 the second. The first record therefore holds
    // 10.123456 and a null.
    pool->answers["q1"] = QuotationAnswer("600000.SH", "浦发银行", {DayOf(2024, 1, 2), 65535},
                                          {{10.123456, 11.0}, {std::numeric_limits<double>::max(), 2.5}});
    Download("q1");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(records[0]->ZelmCode, "600000.SH");
    EXPECT_EQ(records[0]->ZelmName, "浦发银行");
    EXPECT_EQ(records[0]->DateStr, "20240102");
    // Rounded to four decimals; the report's null is a missing value.
    ASSERT_EQ(records[0]->Data.size(), 2u);
    EXPECT_DOUBLE_EQ(records[0]->Data[0].Number, 10.1235);
    EXPECT_TRUE(records[0]->Data[1].Null);
    // The date 65535 is none.
    EXPECT_EQ(records[1]->DateStr, "");
    EXPECT_TRUE(host.texts.empty());
}

TEST_F(E2Workers, AnswerRowLimit) {
    pool->answers["q"] = RowsAnswer(kE2MaxAnswerRows);
    Download("q");
    EXPECT_EQ(records.size(), static_cast<std::size_t>(kE2MaxAnswerRows));
    EXPECT_TRUE(host.texts.empty());
    // Cleared so that the empty list below proves the refused answer added nothing. One row over
    // the limit drops the whole answer instead of cutting it.
    records.clear();
    pool->answers["q"] = RowsAnswer(kE2MaxAnswerRows + 1);
    Download("q");
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0], "输出行数超过Excel的最大长度！");
    EXPECT_EQ(host.captions[0], kE2Caption);
}

TEST_F(E2Workers, EmptyAnswers) {
    pool->answers["a"] = RowsAnswer(0);
    // The first of three moves on.
    Download("a", {"a", "b", "c"});
    // An empty answer to a command with others to follow counts as finished, without a message.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(host.texts.empty());
    // The only one has no data.
    Download("a");
    // Still 1 from the first download: a lone empty answer raises no finished event and shows a
    // message instead.
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0], "该条件导出没有数据！");
}

TEST_F(E2Workers, FailuresEndInAMessageAndTheLog) {
    // Each answer arrives as a successful transfer. Only the one with too many rows has a message
    // of its own; the others, from an empty body to a report of just two columns, share the
    // general one.
    const struct {
        const char* what;
        std::string answer;
        const char* message;
    } cases[] = {
        {"empty", "", "提取数据失败！"},
        {"undecodable", "\x05garbage", "提取数据失败！"},
        {"error header", testkit::pelmo::errorAnswer("no such code"), "提取数据失败！"},
        {"no report", testkit::pelmo::reportAnswer(""), "提取数据失败！"},
        {"too many rows", RowsAnswer(kPelmoMaxRows + 1, 3), "导出数据超出限制。"},
        {"two columns",
         testkit::pelmo::reportAnswer(testkit::pelmo::encodeTextReport({"ZELMCODE", "NAME"}, {{"600000.SH", "x"}})),
         "提取数据失败！"},
    };
    for (const auto& c : cases) {
        // The same download object runs for all cases, so what the last one left is cleared first.
        // The finished count is left alone, since it must stay 0 over the whole loop.
        host.texts.clear();
        records.clear();
        closed = 0;
        pool->answers["q"] = c.answer;
        Download("q");
        ASSERT_EQ(host.texts.size(), 1u) << c.what;
        EXPECT_EQ(host.texts[0], c.message) << c.what;
        EXPECT_TRUE(records.empty()) << c.what;
        EXPECT_GE(closed, 1) << c.what;
    }
    EXPECT_EQ(finished, 0);
    // The broker's traffic is in the day log.
    bool found = false;
    // The files are searched whatever their names. A missing folder makes the iterator throw,
    // which fails the test as well.
    for (const auto& e : std::filesystem::directory_iterator(platform::paths::logDir() / "VantorE2")) {
        std::ifstream in(e.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        found = found || text.find("Request Data Error:no such code") != std::string::npos;
    }
    EXPECT_TRUE(found);
}

TEST_F(E2Workers, NoServerAddressPostsNothingAndFails) {
    // Without a session the broker has no address: nothing is posted to a
    // made-up host, and the export ends with the failure message.
    context->session = nullptr;
    Wire(download);
    download.Url = GetPelmoServerAddress();
    download.ComandStr = "q";
    download.ContextList = &records;
    download.DownLoad();
    // The refusal happens inside DownLoad itself, so there is nothing to pump or settle.
    EXPECT_EQ(download.State(), qsStopped);
    EXPECT_TRUE(pool->asked.empty());
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0], "提取数据失败！");
    EXPECT_GE(closed, 1);
}

TEST_F(E2Workers, AfterAStopANewDownloadIgnoresTheOldAnswer) {
    // Different row counts show whose answer was used: two records mean the new one alone, five
    // the old one and seven both.
    pool->answers["old"] = RowsAnswer(5);
    pool->answers["new"] = RowsAnswer(2);
    Wire(download);
    commands = {"new"};
    download.ContextList = &records;
    download.ComandList = &commands;
    download.ComandStr = "old";
    download.DownLoad();
    // Keeps a share in the first request's thread, so the test can see below when the worker side
    // has let go of it.
    const auto old = download.CurrentThread();
    download.Stop();
    EXPECT_EQ(download.State(), qsUsrCanceled);
    download.ComandStr = "new";
    download.DownLoad();
    Settle(download);
    // Let the old thread's answer arrive too.
    ASSERT_TRUE(testkit::waitFor([&] { return old.use_count() == 1; }));
    // Once only the test holds the old thread, a late answer could still be waiting in the window,
    // so it is pumped once more before counting.
    download.Window().pumpFor(std::chrono::milliseconds(30));
    EXPECT_EQ(records.size(), 2u);
    EXPECT_EQ(finished, 1);
}

// The lambda passes a first date of 0, so the span is also the last date, and the row count
// applies only to layouts that write one row per record.
TEST(E2Limits, ByLayoutAndFileType) {
    const auto message = [](int ALayout, const char* AFile, TKLinePeriod APeriod, double ASpan, int AFuncs, int ACodes,
                            int ARows) {
        TConfig c;
        c.E2ExportType = ALayout;
        c.E2ExportFileType = AFile;
        c.E2Period = APeriod;
        return E2LimitMessage(c, AFuncs, ACodes, {0, ASpan, ARows});
    };
    const std::string wide = "输出列数超过Excel的最大宽度！";
    const std::string longer = "输出行数超过Excel的最大长度！";
    // 700 days give 500 periods; with 2 indicators 1000 columns.
    EXPECT_EQ(message(3, "EXCEL", kpDay, 700, 2, 1, 0), wide);
    EXPECT_EQ(message(3, "DBF", kpDay, 700, 2, 1, 0), wide);
    EXPECT_EQ(message(3, "CSV", kpDay, 700, 2, 1, 0), "");
    EXPECT_EQ(message(3, "EXCEL", kpWeek, 700, 2, 1, 0), "");  // 100 weeks
    // Layout 4 takes one column per code and indicator plus the date: 128 codes with 2 indicators
    // need 257, 127 need 255, and an xls sheet has 256.
    EXPECT_EQ(message(4, "EXCEL", kpDay, 0, 2, 128, 0), wide);
    EXPECT_EQ(message(4, "EXCEL", kpDay, 0, 2, 127, 0), "");
    // A sheet holds 65533 data rows under the title, above gap and footer.
    EXPECT_EQ(message(2, "EXCEL", kpDay, 0, 1, 1, 65533), "");
    EXPECT_EQ(message(2, "EXCEL", kpDay, 0, 1, 1, 65534), longer);
    EXPECT_EQ(message(2, "CSV", kpDay, 0, 1, 1, 1000000), "");
    // Layout 1 passes even with sizes that are refused elsewhere.
    EXPECT_EQ(message(1, "EXCEL", kpDay, 100000, 20, 300, 1000000), "");
}

TEST_F(E2Workers, SizeCheckPassesRefusesOrEndsOnAnEmptyAnswer) {
    TZrVantorRequestLimitData check;
    Wire(check);
    check.ComandStr = "size";
    check.E2Config.E2ExportType = 3;
    check.FuncCount = 2;
    check.ZelmCodeCount = 1;
    // 700 days apart with 2 indicators, as in the limit test: about 1000 columns in layout 3, too
    // wide for a sheet.
    pool->answers["size"] = SizeAnswer(45000, 45700, 500);
    check.DownLoad();
    Settle(check);
    EXPECT_EQ(finished, 0);
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0], "输出列数超过Excel的最大宽度！");

    // The same answer passes for a CSV file, and only then does the finished event let the export
    // go on.
    check.E2Config.E2ExportFileType = "CSV";
    check.DownLoad();
    Settle(check);
    EXPECT_EQ(finished, 1);

    pool->answers["size"] = RowsAnswer(0);
    closed = 0;
    check.DownLoad();
    Settle(check);
    // An empty answer ends the check quietly: the finished count stays at 1, the progress is
    // closed and no second message appears.
    EXPECT_EQ(finished, 1);
    EXPECT_GE(closed, 1);
    EXPECT_EQ(host.texts.size(), 1u);
}

}  // namespace
}  // namespace datacube
