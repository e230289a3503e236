/*
 * Builds the bond service's command texts, posts them from worker threads and turns the answers
 * into tree nodes, fit parameters, curve points or export rows. A run goes from command to post,
 * then unpacks or decodes the answer and passes the result to Synchronize in a closure that holds
 * it by value. The callbacks and query fields are plain members which the worker reads without a
 * lock, so they have to be set before Start. An export is the exception: its settings and reload
 * flag are shared with a running worker under FLock. Failures are logged and mostly end the run
 * without a result callback.
 */
#include "bond/yieldcurve/uZrYCThreads.h"

#include <algorithm>
#include <cmath>

#include "bond/base/uZrB1CommandText.h"
#include "bond/base/uZrB1Utils.h"
#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "screener/broker/PelmoReport.h"

namespace bond::yieldcurve {

namespace broker = screener::broker;

namespace {

// A template, so that it can set the members of the concrete thread from each constructor. Log has
// to be assigned before OnSendMessage, whose closure copies that pointer: the closure then shares
// ownership of the log and needs no reference to the thread.
template <class TThread>
void setUp(TThread& AThread, const base::TZrB1ThreadEnv& AEnv, std::uint8_t ADataSource) {
    AThread.ModuleName = kYCModuleName;
    AThread.DataSource = ADataSource;
    AThread.RequestURL = AEnv.RequestURL;
    AThread.Log = AEnv.Log ? AEnv.Log : YCLog();
    AThread.OnSendMessage = [log = AThread.Log](const std::string& AMessage) { YCDebugMessage(log, AMessage); };
}

// An inactive report counts as none, so callers test one pointer for both cases. The pointer is
// borrowed from the client's response; the code here finishes reading it before the same client
// posts again.
const broker::TPelmoReport* reportOf(base::TZrB1Client& AClient) {
    const broker::TPelmoResponse& r = AClient.Response();
    return r.Report && r.Report->Active ? r.Report.get() : nullptr;
}

}  // namespace

// The log is created on the first call and shared from then on. Initialization of a local static
// is thread-safe, so workers may make that first call at the same time.
std::shared_ptr<base::TZrB1Log> YCLog() {
    static std::shared_ptr<base::TZrB1Log> log = std::make_shared<base::TZrB1Log>(base::B1CurveLogFolder());
    return log;
}

void YCDebugMessage(const std::shared_ptr<base::TZrB1Log>& ALog, const std::string& AText) {
    if (ALog)
        ALog->AddOneLog(AText);
}

// An empty AMD5 is still sent as a parameter; it stands for having no usable cached tree. One
// refused value empties the whole command, so a partly filled one is never returned.
std::string YCTreeCommand(const std::string& AMD5, const std::string& AVersion) {
    base::TZrB1CommandText c = base::TZrB1CommandText::Report("YC.CurveTree");
    c.Add("MD5Value", AMD5);
    c.Add("v", AVersion.empty() ? "3" : AVersion);
    return c.AnyRefused() ? std::string() : c.Text();
}

std::string YCFitParamsCommand(const std::string& ACurveID, const std::string& ATradeDate, const std::string& AStyle) {
    base::TZrB1CommandText c = base::TZrB1CommandText::Report("B1.YC.ZelmCurveFitParams");
    c.Add("curveID", ACurveID);
    c.Add("relateDate", ATradeDate);
    c.Add("queryStyle", AStyle);
    return c.AnyRefused() ? std::string() : c.Text();
}

// A term of zero or less leaves longTerm out of the command altogether: 6 adds the parameter with
// 6, while 0 adds nothing.
std::string YCOTRCommand(const std::string& ACurveID, const std::string& ATradeDate, const std::string& AStyle,
                         double ALongTerm) {
    base::TZrB1CommandText c = base::TZrB1CommandText::Report("B1.YC.OtherCurveRates");
    c.Add("curveID", ACurveID);
    c.Add("relateDate", ATradeDate);
    c.Add("queryStyle", AStyle);
    if (ALongTerm > 0)
        c.AddNumber("longTerm", ALongTerm);
    return c.AnyRefused() ? std::string() : c.Text();
}

// The null day is a marker and not a date, so it is caught before formatting. The exact comparison
// of doubles suits a whole day number.
std::string YCReportTradeDate(double ADay) {
    if (ADay == base::kB1NullDay)
        return "-";
    return base::FormatB1Date(ADay);
}

// --- the curve tree -------------------------------------------------------------------

TZrYCTreeThd::TZrYCTreeThd(const base::TZrB1ThreadEnv& AEnv)
    : TZrB1QueryThread(*AEnv.Manager, true, base::cttData, AEnv.Transport), FUserFolder(AEnv.UserFolder) {
    setUp(*this, AEnv, 1);
}

std::filesystem::path TZrYCTreeThd::LocalFile() const {
    return base::GetB1ModulePath(FUserFolder, kYCModuleName) / kYCTreeFileName;
}

// Three outcomes matter to Execute: an archive that does not unzip returns false with
// FRefusedDepth untouched, a tree that is too deep returns false with its depth stored there, and
// anything else returns true. The stored depth lets the caller tell the user about a refused tree
// without doing so for a damaged archive.
bool TZrYCTreeThd::ReadArchive(const std::string& AZip, ArrayOfBondCurveCfgNode& ANodes) {
    std::string stream, error;
    if (!tools::UnZipToStream(AZip, stream, &error, kYCMaxTreeBytes)) {
        WriteLog(Tid() + "Read Tree BinaryStream (TreeViewName :YC Curve) Error :" + error);
        return false;
    }
    if (!ReadCurveTreeNodes(stream, ANodes, error))
        WriteLog(Tid() + "Read Tree BinaryStream (TreeViewName :YC Curve) Error :" + error);
    // Refused whole: no page walks a tree deeper than a server's may be.
    if (const int depth = CurveTreeDepth(CurveTreeParents(ANodes)); depth > core::ServerTreeDepth()) {
        WriteLog(Tid() + "Read Tree BinaryStream (TreeViewName :YC Curve) Error :the tree is " + std::to_string(depth) +
                 " levels deep, more than " + std::to_string(core::ServerTreeDepth()));
        FRefusedDepth = depth;
        ANodes.clear();
        return false;
    }
    return true;
}

// Works in two stages. A readable cached archive is delivered first, and its MD5 then goes with
// the request so that the service can answer that nothing is newer. Without a usable cache the MD5
// stays empty. OnDownloadFinish can therefore run twice, once or not at all in one run.
bool TZrYCTreeThd::Execute() {
    // The tree goes at once: it waits for no foreground turn.
    const std::filesystem::path file = LocalFile();
    base::ForceB1Directory(file.parent_path());
    std::string md5;
    // The read is bounded by the same 16 MiB (16 << 20 = 16777216 bytes) that a downloaded archive
    // is checked against below, so an archive that was accepted can be read back on the next run.
    if (const std::optional<std::string> cached = platform::file::readFile(file, kYCMaxTreeBytes)) {
        ArrayOfBondCurveCfgNode nodes;
        if (ReadArchive(*cached, nodes)) {
            // The nodes move into the closure, which then owns them. The later download fills a
            // separate list and cannot disturb these.
            Synchronize([this, nodes = std::move(nodes)] {
                if (OnDownloadFinish)
                    OnDownloadFinish(nodes);
            });
            md5 = base::GetFileMD5(file, kYCMaxTreeBytes);
            // The page already has a tree at this point, so the check for a newer one can wait. A
            // false result ends the run before anything is posted.
            if (!Pause(4000))
                return false;
        } else {
            // A cache that cannot be used goes, and the whole tree is asked for at once.
            std::error_code ec;
            std::filesystem::remove(file, ec);
        }
    }
    const std::string command = YCTreeCommand(md5, TreeVersion);
    Client().OnSendMessage = OnSendMessage;
    Client().Post(RequestURL, kYCModuleName, command, Handle(), 0, DataSource);
    if (IsExitting() || Client().ResponseStream().empty())
        return false;
    std::string answer, error;
    // The answer is packed twice: this step unpacks the service's envelope, ReadB1FileAnswer
    // splits it into a header and a file, and that file is itself the zip which ReadArchive opens
    // and the cache stores.
    if (!base::UnzipB1Answer(Client().ResponseStream(), answer, error, Client().Limits)) {
        WriteLog(Tid() + "Download TreeData (TreeName :YC Curve) Error :" + error);
        return false;
    }
    base::TZrB1AnswerHeader header;
    std::string archive;
    if (!base::ReadB1FileAnswer(answer, header, archive, error)) {
        WriteLog(Tid() + "Download TreeData (TreeName :YC Curve) Error :" + error);
        return false;
    }
    if (!header.Success) {
        WriteLog(Tid() + "DecodeResponseStream Error :请求数据失败的操作。");
        return false;
    }
    // The cached copy is current.
    if (header.Echo != Handle() || !header.Update || IsExitting())
        return false;
    // Read before it is kept: a tree that is refused is never cached.
    ArrayOfBondCurveCfgNode nodes;
    // Reading the cached archive may have left a depth here. Without the reset, a download that
    // merely fails to unzip would be reported to the user as a tree that is too deep.
    FRefusedDepth = 0;
    // The size is tested first, so an oversized archive is not unpacked at all. In that case
    // FRefusedDepth stays 0 and the failure is only logged.
    if (archive.size() > kYCMaxTreeBytes || !ReadArchive(archive, nodes)) {
        WriteLog(Tid() + "Save YCTree Data File Error :the archive cannot be read File:" + file.string());
        // The page would stay empty: its user is told why.
        if (const int depth = FRefusedDepth; depth > 0)
            Synchronize([this, depth, limit = core::ServerTreeDepth()] {
                if (OnTreeRefused)
                    OnTreeRefused(depth, limit);
            });
        return false;
    }
    // A failed write costs only the cache. The exception is logged and the new tree is still
    // delivered below.
    try {
        platform::file::writeFileAtomic(file, {archive});
    } catch (const std::exception& e) {
        WriteLog(Tid() + "Save YC Tree File Error :" + e.what() + " File:" + file.string());
    }
    Synchronize([this, nodes = std::move(nodes)] {
        if (OnDownloadFinish)
            OnDownloadFinish(nodes);
    });
    return true;
}

void TZrYCTreeThd::ReportError(const std::string& AError) {
    WriteLog(Tid() + "Download TreeData (TreeName :YC Curve) Error :" + AError);
}

// --- curve data ----------------------------------------------------------------------

TZrYCBaseCurveDataThd::TZrYCBaseCurveDataThd(const base::TZrB1ThreadEnv& AEnv)
    : TZrB1QueryThread(*AEnv.Manager, false, base::cttData, AEnv.Transport) {
    setUp(*this, AEnv, 0);
}

// The shared path of both curve queries. A refused command arrives as an empty string and is
// logged by its curve, since there is no text to show. On true the decoded report is ready for
// Report(), which may still return null when the answer holds no active report.
bool TZrYCBaseCurveDataThd::Fetch(const std::string& ACommand, const char* AWhat, std::mutex* ALock) {
    if (ACommand.empty()) {
        WriteLog(Tid() + " YC Curve Data Error : a value may not stand in a command |Command : curveID=" + CurveID);
        return false;
    }
    {
        // A default-constructed unique_lock holds no mutex, so a null ALock simply posts without
        // waiting. When a lock is given, the end of this block releases it, also on an exception;
        // decoding happens afterwards and does not hold up the next request.
        std::unique_lock<std::mutex> lock;
        if (ALock)
            lock = std::unique_lock(*ALock);
        Send(Tid() + AWhat + ACommand);
        Client().OnSendMessage = OnSendMessage;
        Client().Post(RequestURL, kYCModuleName, ACommand, Handle(), 1, DataSource);
        Send(Tid() + "Curve Data Response Stream Size: " + std::to_string(Client().ResponseStream().size()));
    }
    // The order counts: decoding is tried only when the worker is not exiting and there are bytes
    // to decode.
    return !IsExitting() && !Client().ResponseStream().empty() && Client().DecodeToPelmoReport();
}

const broker::TPelmoReport* TZrYCBaseCurveDataThd::Report() { return reportOf(Client()); }

void TZrYCBaseCurveDataThd::ReportReadError(const std::string& ACommand, const std::exception& AError) {
    WriteLog(Tid() + " YC Curve Report Error : " + AError.what() + " |Command : " + ACommand);
}

// A local static gives one mutex for the whole process, shared by all instances of this class
// whichever manager they run on.
std::mutex& TZrYCZelmCurveData::RequestLock() {
    static std::mutex lock;
    return lock;
}

// Only row 0 is read; the report is addressed by column first, then row. An answer without rows
// still reaches the callback, with an empty date and default parameters, whereas a failed fetch or
// an unreadable cell gives no callback.
bool TZrYCZelmCurveData::Execute() {
    if (!TZrB1QueryThread::Execute())
        return false;
    const std::string command = YCFitParamsCommand(CurveID, TradeDate, DateChangeStyle);
    if (!Fetch(command, "Curve Other Query Command : ", &RequestLock()))
        return false;
    const broker::TPelmoReport* report = Report();
    std::string tradeDate;
    FitCurveParam params;
    try {
        if (report && report->RecCount() > 0) {
            tradeDate = YCReportTradeDate(report->GetValueAsFloat(0, 0));
            params.KeyDatePointes = report->GetValueAsString(1, 0);
            params.FitParam = report->GetValueAsString(2, 0);
            params.MaxYear = report->GetValueAsFloat(3, 0);
        }
    } catch (const std::exception& e) {
        ReportReadError(command, e);
        return false;
    }
    Synchronize([this, tradeDate, params] {
        if (OnDownloadParamsFinish)
            OnDownloadParamsFinish(tradeDate, params);
    });
    return true;
}

void TZrYCZelmCurveData::ReportError(const std::string& AError) {
    WriteLog(Tid() + " YC Curve Data Error : " + AError + " |Command : curveID=" + CurveID);
}

// Builds one point per report row and delivers them together. The trade date is taken from row 0
// alone. A null report counts as zero rows, so the receiver gets an empty list rather than
// silence.
bool TZrYCOtherCurveData::Execute() {
    if (!TZrB1QueryThread::Execute())
        return false;
    const std::string command = YCOTRCommand(CurveID, TradeDate, DateChangeStyle, LongTerm);
    if (!Fetch(command, "Curve Zelm Query Command : ", nullptr))
        return false;
    const broker::TPelmoReport* report = Report();
    std::string tradeDate;
    TZrYCOTRRates rates;
    // One unreadable cell discards the whole answer, including the rows already built, so a curve
    // is not drawn from part of its points. The export below is more lenient and drops single
    // rows.
    try {
        const int n = report ? report->RecCount() : 0;
        for (int row = 0; row < n; ++row) {
            if (row == 0)
                tradeDate = YCReportTradeDate(report->GetValueAsFloat(0, 0));
            TZrYCOTRRate r;
            r.Year = report->GetValueAsFloat(1, row);
            r.Rate = report->GetValueAsFloat(2, row);
            r.BondID = report->GetValueAsString(3, row);
            r.TradeCode = report->GetValueAsString(4, row);
            r.BondName = report->GetValueAsString(5, row);
            r.ZelmCode = report->GetValueAsString(6, row);
            r.Remains = report->GetValueAsFloat(7, row);
            rates.push_back(std::move(r));
        }
    } catch (const std::exception& e) {
        ReportReadError(command, e);
        return false;
    }
    Synchronize([this, tradeDate, rates = std::move(rates)] {
        if (OnDownloadFinish)
            OnDownloadFinish(tradeDate, rates);
    });
    return true;
}

void TZrYCOtherCurveData::ReportError(const std::string& AError) {
    WriteLog(Tid() + "Curve Data Error : " + AError + " |Command : curveID=" + CurveID);
}

// --- history export -------------------------------------------------------------------

TZrYCExportThd::TZrYCExportThd(const base::TZrB1ThreadEnv& AEnv)
    : TZrB1QueryThread(*AEnv.Manager, true, base::cttData, AEnv.Transport) {
    setUp(*this, AEnv, 0);
}

// Assembled in pieces because yearSpace has to be spliced in past the general check. The second
// command text holds dataType, which is thus still checked and keeps its place after yearSpace. An
// empty result means that a value was refused, and Execute then skips that curve.
std::string TZrYCExportThd::HistoryCommand(const std::string& ACurveID, const TSettings& ASettings) {
    base::TZrB1CommandText c = base::TZrB1CommandText::Report("B1.YC.HistoryCurveData");
    c.Add("curveIDs", ACurveID);
    c.Add("sDate", ASettings.StartDate);
    c.Add("eDate", ASettings.EndDate);
    c.AddNumber("periodType", static_cast<long long>(ASettings.PeriodType));
    // The terms go quoted ("'1.0','1.5'"), which the general check refuses:
    // only quoted numbers apart by commas stand here.
    const bool terms = std::all_of(ASettings.YearSpace.begin(), ASettings.YearSpace.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || ch == '.' || ch == ',' || ch == '\'';
    });
    base::TZrB1CommandText tail("");
    tail.Add("dataType", ASettings.DataType);
    if (c.AnyRefused() || tail.AnyRefused() || !terms)
        return {};
    return c.Text() + " yearSpace=" + ASettings.YearSpace + tail.Text();
}

// Replaces the settings without raising FReload, so a pass that is already running goes on with
// its own copy.
void TZrYCExportThd::SetSettings(TSettings ASettings) {
    std::lock_guard lock(FLock);
    FSettings = std::move(ASettings);
}

// Settings and flag change under one lock, so the worker cannot see the flag with the old
// settings. When it returns false nothing has been stored.
bool TZrYCExportThd::TryReload(TSettings ASettings) {
    std::lock_guard lock(FLock);
    if (FDone || IsExitting())
        return false;
    FSettings = std::move(ASettings);
    FReload = true;
    return true;
}

// Each turn of the outer loop is one complete pass over the curves with a fixed copy of the
// settings. A reload seen between curves abandons the pass and starts over, so the delivered rows
// come from a single set of settings.
bool TZrYCExportThd::Execute() {
    // A scope guard: its destructor sets FDone on every way out of Execute, early returns and
    // exceptions included, after which TryReload refuses new settings.
    struct TPast {
        TZrYCExportThd& T;
        ~TPast() {
            std::lock_guard lock(T.FLock);
            T.FDone = true;
        }
    } past{*this};
    if (!TZrB1QueryThread::Execute())
        return false;
    for (;;) {
        TSettings settings;
        {
            // Clearing the flag and copying the settings belong in one locked step. A TryReload
            // that comes just afterwards raises the flag again and is noticed at the next check,
            // instead of being wiped out here.
            std::lock_guard lock(FLock);
            FReload = false;
            settings = FSettings;
        }
        if (IsExitting())
            return false;
        // Declared inside the loop, so rows gathered before a reload are dropped with the
        // abandoned pass.
        std::vector<TZrYCExportResultItem> results;
        bool reload = false;
        const std::size_t n = settings.CurveIDs.size();
        for (std::size_t i = 0; i < n && !reload; ++i) {
            const std::string command = HistoryCommand(settings.CurveIDs[i], settings);
            if (!command.empty()) {
                Send(Tid() + "Download Data : Command : " + command);
                Client().OnSendMessage = OnSendMessage;
                Client().Post(RequestURL, kYCModuleName, command, Handle(), 1, DataSource);
                Send(Tid() + "Data Receive : " + command +
                     " . Stream Size :" + std::to_string(Client().ResponseStream().size()));
                {
                    std::lock_guard lock(FLock);
                    // Checked before the answer is looked at: with new settings waiting, an empty
                    // answer to the old ones must restart the pass and not end the export.
                    reload = FReload;
                }
                if (reload)
                    break;
                // No answer ends the whole export without calling OnExport. An answer that arrives
                // but cannot be decoded only leaves its curve without rows.
                if (IsExitting() || Client().ResponseStream().empty())
                    return false;
                if (Client().DecodeToPelmoReport())
                    if (const broker::TPelmoReport* report = reportOf(Client()))
                        for (int row = 0; row < report->RecCount(); ++row) {
                            try {
                                const double rate = report->GetValueAsFloat(2, row);
                                // A missing rate may carry the null marker of either precision, so
                                // both are tested, the single one after narrowing to float.
                                if (broker::IsNullSingle(static_cast<float>(rate)) || broker::IsNullDouble(rate))
                                    continue;
                                // The index i refers to the settings' curve list, so it stays
                                // correct when earlier curves were skipped or had no rows.
                                results.push_back({static_cast<int>(i), report->GetValueAsFloat(0, row),
                                                   report->GetValueAsFloat(1, row), rate});
                            } catch (const std::exception&) {
                                // A row whose cells are no numbers is left out.
                            }
                        }
            }
            // Whole-number percentages: three curves give 33, 66 and 100. A skipped curve counts
            // as well, so a full pass ends at 100, and a reload starts the count again. With no
            // curves the loop is not entered, so n is never 0 here.
            if (OnProgress)
                OnProgress(static_cast<int>((i + 1) * 100 / n));
            // Catches a reload that came while the rows were decoded, and also covers a curve
            // whose command was refused and which therefore never reached the check after the
            // post.
            std::lock_guard lock(FLock);
            reload = FReload;
        }
        if (reload)
            continue;
        // The lambda is mutable so that the rows can be moved on to the receiver without a copy;
        // it is good for one call.
        Synchronize([this, results = std::move(results)]() mutable {
            if (OnExport)
                OnExport(std::move(results));
        });
        return true;
    }
}

void TZrYCExportThd::ReportError(const std::string& AError) { WriteLog(Tid() + "Loadoad Grid Data Error :" + AError); }

// --- the models' requests ---------------------------------------------------------------

void TZrYCThreadRequests::QueryFitParams(const std::string& ACurveID, const std::string& ATradeDate,
                                         TDateChangeStyle AStyle, std::weak_ptr<const void> AAlive, TParamsDone ADone) {
    auto thread = base::TZrB1BaseThread::CreateEx<TZrYCZelmCurveData>(true, FEnv);
    thread->CurveID = ACurveID;
    thread->TradeDate = ATradeDate;
    thread->DateChangeStyle = DateChangeStyleToText(AStyle);
    // The closure holds the model's life token weakly, so a pending request does not keep a closed
    // model alive.
    thread->OnDownloadParamsFinish = [alive = std::move(AAlive), done = std::move(ADone)](
                                         const std::string& ADate, const FitCurveParam& AParams) {
        // A model freed meanwhile hears nothing.
        if (alive.lock() && done)
            done(ADate, AParams);
    };
    // Started last, once the query fields and the callback are in place, because the worker reads
    // them without a lock.
    thread->Start();
}

// Works like QueryFitParams but adds the term, and these requests take no shared lock, so several
// may be posted at once.
void TZrYCThreadRequests::QueryOTR(const std::string& ACurveID, const std::string& ATradeDate, TDateChangeStyle AStyle,
                                   double ALongTerm, std::weak_ptr<const void> AAlive, TOTRDone ADone) {
    auto thread = base::TZrB1BaseThread::CreateEx<TZrYCOtherCurveData>(true, FEnv);
    thread->CurveID = ACurveID;
    thread->TradeDate = ATradeDate;
    thread->DateChangeStyle = DateChangeStyleToText(AStyle);
    thread->LongTerm = ALongTerm;
    thread->OnDownloadFinish = [alive = std::move(AAlive), done = std::move(ADone)](const std::string& ADate,
                                                                                    const TZrYCOTRRates& ARates) {
        if (alive.lock() && done)
            done(ADate, ARates);
    };
    thread->Start();
}

}  // namespace bond::yieldcurve
