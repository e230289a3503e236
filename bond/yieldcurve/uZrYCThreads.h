#pragma once

// The yield curves' requests to the bond service, each on a worker of the
// module's manager: the curve-tree download (the cached archive handed
// over at once, then replaced and handed over again when the service has a
// newer one), the fitted parameters of a spline curve (one such request in
// flight in the whole process), the on-the-run points of a curve, and the
// histories of several curves for an export. Results reach the main thread
// through the manager's window, owned.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bond/base/uZrB1Log.h"
#include "bond/base/uZrB1Module.h"
#include "bond/base/uZrB1QueryThread.h"
#include "bond/yieldcurve/uZrYCCurveTree.h"
#include "bond/yieldcurve/uZrYCDataDefine.h"
#include "bond/yieldcurve/uZrYCModel.h"

namespace bond::yieldcurve {

inline constexpr const char* kYCModuleName = "YC";
inline constexpr const char* kYCTreeFileName = "YC.CurveTree1.zip";
// The largest tree archive kept, and what its first entry may inflate to.
inline constexpr std::size_t kYCMaxTreeBytes = std::size_t{16} << 20;

// The module's log (log/YC) and its debug line: the text to the log.
std::shared_ptr<base::TZrB1Log> YCLog();
void YCDebugMessage(const std::shared_ptr<base::TZrB1Log>& ALog, const std::string& AText);

// The command texts the threads post; empty when a value may not stand in a command.
std::string YCTreeCommand(const std::string& AMD5, const std::string& AVersion);
std::string YCFitParamsCommand(const std::string& ACurveID, const std::string& ATradeDate, const std::string& AStyle);
std::string YCOTRCommand(const std::string& ACurveID, const std::string& ATradeDate, const std::string& AStyle,
                         double ALongTerm);
// A report's trade date: the day number of row 0, column 0 as "yyyyMMdd", "-" for 65535.
std::string YCReportTradeDate(double ADay);

class TZrYCTreeThd : public base::TZrB1QueryThread {
public:
    explicit TZrYCTreeThd(const base::TZrB1ThreadEnv& AEnv);

    // The tree version; "3" when empty.
    std::string TreeVersion;
    // Main thread: the nodes of the cached tree, then of a newer one.
    std::function<void(const ArrayOfBondCurveCfgNode& ANodes)> OnDownloadFinish;
    // Main thread: the server's tree was refused for its depth (nothing is
    // drawn from it): its depth and the most a server's tree may have.
    std::function<void(int ADepth, int ALimit)> OnTreeRefused;
    std::filesystem::path LocalFile() const;

protected:
    bool Execute() override;
    void ReportError(const std::string& AError) override;

private:
    // Unzips and reads an archive; false after logging why.
    bool ReadArchive(const std::string& AZip, ArrayOfBondCurveCfgNode& ANodes);
    std::filesystem::path FUserFolder;
    // The depth of the last tree refused for it; 0 when none was.
    int FRefusedDepth = 0;
};

// The base of the curve-data requests: one curve on one trade date.
class TZrYCBaseCurveDataThd : public base::TZrB1QueryThread {
public:
    explicit TZrYCBaseCurveDataThd(const base::TZrB1ThreadEnv& AEnv);

    std::string CurveID, TradeDate, DateChangeStyle;

protected:
    // Posts the command (holding ALock across the post when given) and
    // decodes the answer; false when it is refused, exiting, empty or no
    // answer. AWhat names the request in the log.
    bool Fetch(const std::string& ACommand, const char* AWhat, std::mutex* ALock);
    // The decoded report; null without one.
    const screener::broker::TPelmoReport* Report();
    // A report that could not be read.
    void ReportReadError(const std::string& ACommand, const std::exception& AError);
};

class TZrYCZelmCurveData : public TZrYCBaseCurveDataThd {
public:
    explicit TZrYCZelmCurveData(const base::TZrB1ThreadEnv& AEnv) : TZrYCBaseCurveDataThd(AEnv) {}

    // Main thread: the service's trade date and parameters (empty without rows).
    std::function<void(const std::string& ATradeDate, const FitCurveParam& AParams)> OnDownloadParamsFinish;
    // The lock every fitted-parameter request holds across its post.
    static std::mutex& RequestLock();

protected:
    bool Execute() override;
    void ReportError(const std::string& AError) override;
};

class TZrYCOtherCurveData : public TZrYCBaseCurveDataThd {
public:
    explicit TZrYCOtherCurveData(const base::TZrB1ThreadEnv& AEnv) : TZrYCBaseCurveDataThd(AEnv) {}

    double LongTerm = 0;  // months; 0 sends none
    std::function<void(const std::string& ATradeDate, const TZrYCOTRRates& ARates)> OnDownloadFinish;

protected:
    bool Execute() override;
    void ReportError(const std::string& AError) override;
};

// One row of an export: the curve (its index in the node list), the date
// (a day number), the term (years; days for short-term curves), the rate.
struct TZrYCExportResultItem {
    int Node = 0;
    double Date = 0, Term = 0, Rate = 0;
};

class TZrYCExportThd : public base::TZrB1QueryThread {
public:
    explicit TZrYCExportThd(const base::TZrB1ThreadEnv& AEnv);

    // Set on the main thread; a running export takes new ones at its next
    // curve when Reload is set.
    struct TSettings {
        std::vector<std::string> CurveIDs;
        std::int32_t PeriodType = 0;
        std::string StartDate, EndDate, YearSpace, DataType;
    };
    void SetSettings(TSettings ASettings);
    // New settings for a running export; false once it is past its last post.
    bool TryReload(TSettings ASettings);
    // The percentage after each curve, on the worker thread.
    std::function<void(int APercent)> OnProgress;
    // Main thread, once, after a complete pass.
    std::function<void(std::vector<TZrYCExportResultItem> AResults)> OnExport;
    static std::string HistoryCommand(const std::string& ACurveID, const TSettings& ASettings);

protected:
    bool Execute() override;
    void ReportError(const std::string& AError) override;

private:
    mutable std::mutex FLock;
    TSettings FSettings;
    bool FReload = false;
    bool FDone = false;
};

// The models' requests over the module's workers.
class TZrYCThreadRequests : public TZrYCRequests {
public:
    explicit TZrYCThreadRequests(base::TZrB1ThreadEnv AEnv) : FEnv(std::move(AEnv)) {}
    void QueryFitParams(const std::string& ACurveID, const std::string& ATradeDate, TDateChangeStyle AStyle,
                        std::weak_ptr<const void> AAlive, TParamsDone ADone) override;
    void QueryOTR(const std::string& ACurveID, const std::string& ATradeDate, TDateChangeStyle AStyle, double ALongTerm,
                  std::weak_ptr<const void> AAlive, TOTRDone ADone) override;
    const base::TZrB1ThreadEnv& Env() const { return FEnv; }

private:
    base::TZrB1ThreadEnv FEnv;
};

}  // namespace bond::yieldcurve
