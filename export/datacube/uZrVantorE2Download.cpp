/*
 * Runs a quotation download for the main thread and turns the broker's report into records.
 * DownLoad starts a broker thread, whose answer is posted back as a message to Arrived; that drops
 * outdated answers and passes the rest to ReturnHandler and DecodeRows. FState steers it all: rows
 * are taken only while it is qsStarted, and callbacks made along the way may change it. A download
 * ends either through Finished, with the records kept, or through CloseProgress.
 */
#include "export/datacube/uZrVantorE2Download.h"

#include <cmath>
#include <cstdlib>

#include "core/contracts/ICommPool.h"
#include "core/contracts/IContext.h"
#include "core/datetime/uZrTimeUtils.h"
#include "core/format/ZrFormat.h"
#include "export/datacube/uZrDCType.h"
#include "export/datacube/uZrVantorE2Logger.h"
#include "export/writers/ExportHost.h"
#include "platform/text/Text.h"

namespace datacube {

using screener::broker::TPelmoReport;
using screener::broker::TPelmoReportColumn;

TZrVantorWorker::TZrVantorWorker() = default;

// The weak handle goes first, so an answer already queued finds no worker. The thread is only told
// to exit, not waited for.
TZrVantorWorker::~TZrVantorWorker() {
    FWeak.invalidate();
    if (FCurThread)
        FCurThread->SetExitting();
}

// Calling this again replaces the running download: the old thread is told to exit, and its late
// answer no longer matches FCurThread in Arrived.
void TZrVantorWorker::DownLoad() {
    FThread.check();
    FState = qsStarted;
    if (FCurThread)
        FCurThread->SetExitting();
    // The Pool hook takes precedence over the context. Having neither is not refused here; the
    // post then fails and comes back as kPelmoPostError.
    ZrPtr<IZrCommPool> pool;
    if (Pool) {
        pool = Pool();
    } else if (const ZrPtr<IZrContext> context = DCContext()) {
        pool = context->GetCommPool();
    }
    const platform::MsgTarget::Handle window = FWindow.handle();
    FCurThread = TZrPelmoDataServiceThread::Start(
        std::move(pool), Url, ComandStr, [](const std::string& AText) { E2Log(AText); },
        [window, weak = FWeak.ref()](std::shared_ptr<TZrPelmoDataServiceThread> AThread,
                                     TZrPelmoDataServiceThread::TResult AResult) {
            // Runs on the broker thread, so the worker is not touched here. The weak handle is
            // resolved only when the message is handled, and a worker destroyed by then gives
            // null.
            window.post(platform::Message([weak, t = std::move(AThread), r = std::move(AResult)]() mutable {
                if (TZrVantorWorker* w = weak.get())
                    w->Arrived(t, std::move(r));
            }));
        });
    if (!FCurThread) {
        // Nothing to post (no server or no command): the export cannot go on.
        E2Log("Post Data Error: no address or command;Command " + ComandStr);
        FailedCode(kPelmoPostError);
        FailureHandler();
        return;
    }
    Progress(20, Hint());
}

void TZrVantorWorker::Stop() {
    FThread.check();
    if (FCurThread)
        FCurThread->SetExitting();
    // Letting go of the handle makes Arrived drop an answer that was queued before the stop.
    FCurThread.reset();
    FState = qsUsrCanceled;
}

void TZrVantorWorker::Arrived(const std::shared_ptr<TZrPelmoDataServiceThread>& AThread,
                              TZrPelmoDataServiceThread::TResult AResult) {
    FThread.check();
    // An answer of a thread this worker no longer waits for is dropped.
    if (!AThread || AThread != FCurThread)
        return;
    if (AResult.Failed) {
        FCurThread.reset();
        FailureHandler();
        return;
    }
    ReturnHandler(AResult);
}

void TZrVantorWorker::FailureHandler() {
    // Tested before the state is overwritten, so that a download already stopped or cancelled does
    // not close the progress again.
    if (FState != qsStopped && FState != qsUsrCanceled)
        CloseProgress();
    FState = qsStopped;
}

void TZrVantorWorker::Message(const std::string& AText) {
    exportwriters::IExportHost& host = Host ? *Host : exportwriters::ExportHost();
    host.MessageBox(AText, kE2Caption, exportwriters::TMsgIcon::Information, exportwriters::TMsgButtons::Ok);
}

void TZrVantorWorker::Progress(int APercent, const std::string& AHint) {
    if (OnProgress)
        OnProgress(this, APercent, AHint);
}

void TZrVantorWorker::Finished() {
    if (OnFinishedEvent)
        OnFinishedEvent(this);
}

void TZrVantorWorker::CloseProgress() {
    if (OnCloseProgress)
        OnCloseProgress(this);
}

void TZrVantorWorker::FailedCode(int ACode) {
    Message(ACode == kPelmoTooLarge ? "导出数据超出限制。" : "提取数据失败！");
}

// --- the download -------------------------------------------------------------

namespace {

std::string TextOf(const TPelmoReportColumn& AColumn, int ARow) {
    return platform::text::cp936ToUtf8(screener::broker::ColumnValueToAnsiString(AColumn, ARow));
}

// The report's null, a missing cell and a type without a number.
bool NoNumber(double AValue) { return std::isnan(AValue) || AValue == screener::broker::kPelmoNullFloat; }

// The value as its four-decimal text reads back, whatever the user's locale.
double Round4(double AValue) {
    // Goes through text so that the stored number equals its printed form: 1.23456 is kept as
    // 1.2346. If the text does not parse, the unrounded value stays.
    return platform::text::parseDecimal(core::format::FormatFixed(AValue, 4)).value_or(AValue);
}

}  // namespace

// FNotHaveExcept becomes true only where DecodeRows is about to call Finished. Every other end, be
// it an error code, an exception, a cancel or a refused answer, leaves it false and takes the
// clean-up at the bottom. The result of DecodeRows is not used here.
void TZrVantorE2Download::ReturnHandler(TZrPelmoDataServiceThread::TResult& AResult) {
    FNotHaveExcept = false;
    try {
        if (FState == qsStarted) {
            if (AResult.ReturnCode == kPelmoOk && AResult.Response && AResult.Response->Report)
                DecodeRows(*AResult.Response->Report);
            else
                FailedCode(AResult.ReturnCode);
        }
    } catch (const std::exception& e) {
        E2Log(std::string("Download decode error: ") + e.what());
        // Needed for an exception out of Finished, when the flag is already true and the clean-up
        // below is skipped. After a decoding exception both places run, so the close handler must
        // bear two calls.
        CloseProgress();
    }
    if (!FNotHaveExcept) {
        CloseProgress();
        Forget();
        FState = qsStopped;
    }
}

bool TZrVantorE2Download::DecodeRows(const TPelmoReport& R) {
    const int n = R.RecCount();
    if (n == 0) {
        if (FState != qsStarted)
            return true;
        // An empty answer is no error while other commands may still give data or earlier ones
        // already did. With three commands, an empty first or second goes on, and an empty third
        // does so only if ContextList holds records. A command not found in the list leaves k at
        // -1 and ends with the message.
        int k = -1;
        if (ComandList)
            for (std::size_t i = 0; i < ComandList->size(); ++i)
                if ((*ComandList)[i] == ComandStr) {
                    k = static_cast<int>(i);
                    break;
                }
        const int last = ComandList ? static_cast<int>(ComandList->size()) - 1 : -1;
        if (k >= 0 && (k < last || (ContextList && !ContextList->empty()))) {
            Progress(80, Hint());
            // State and flag are set before Finished because its handler may call DownLoad, which
            // sets qsStarted; setting them afterwards would overwrite that.
            FState = qsStopped;
            FNotHaveExcept = true;
            Finished();
        } else {
            Message("该条件导出没有数据！");
        }
        return true;
    }
    if (n > kE2MaxAnswerRows) {
        if (FState == qsStarted)
            Message("输出行数超过Excel的最大长度！");
        return false;
    }
    // A quotation answer has the code, the name and the date before its
    // values; anything narrower is no quotation answer.
    if (R.Columns.size() < 3) {
        E2Log("Request Data Error: " + std::to_string(R.Columns.size()) + " columns;Command " + ComandStr);
        Message("提取数据失败！");
        return true;
    }
    const std::size_t columns = R.Columns.size();
    int shown = -1;
    for (int i = 0; i < n; ++i) {
        // Checked for each row because the progress callback below can lead to Stop.
        if (FState != qsStarted)
            return true;
        auto record = std::make_unique<TE2DataContext>();
        record->ZelmCode = TextOf(*R.Columns[0], i).substr(0, 50);
        record->ZelmName = TextOf(*R.Columns[1], i);
        const double v = screener::broker::ColumnValueToFloat(*R.Columns[2], i);
        if (!NoNumber(v) && v != 65535)
            record->DateStr = std::to_string(DateToIntDate(v)).substr(0, 10);
        // Sized up front so that a cell without a number keeps its default entry and later values
        // do not shift: column 5 lands in Data[2] whatever column 4 held.
        record->Data.resize(columns - 3);
        for (std::size_t j = 3; j < columns; ++j) {
            const double x = screener::broker::ColumnValueToFloat(*R.Columns[j], i);
            if (!NoNumber(x) && !screener::broker::IsNullDouble(x))
                record->Data[j - 3] = {false, Round4(x)};
        }
        if (ContextList)
            ContextList->push_back(std::move(record));
        // Reports only when the whole percent changes. With 1000 rows, rows 1 to 12 give 0 and are
        // reported once, and row 13 gives 1; the last row reaches 80.
        if (const int percent = static_cast<int>(std::trunc((i + 1) * 80.0 / n)); percent != shown) {
            shown = percent;
            Progress(percent, Hint());
        }
    }
    // Tested again since the progress call for the last row may have cancelled the download.
    if (FState == qsStarted) {
        FState = qsStopped;
        FNotHaveExcept = true;
        Finished();
    }
    return true;
}

}  // namespace datacube
