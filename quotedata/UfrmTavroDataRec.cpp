/*
 * Keeps one row per recorded code and attaches the row's observer to the interface object while
 * the row records. Adding a code builds its observer and starts it; the timer then moves the
 * refresh time, and stopping turns the span from start to last refresh into a text. Rows are
 * addressed by index, so a deletion shifts the rows behind it down by one. The destructor stops
 * the rows still recording.
 */
#include "quotedata/UfrmTavroDataRec.h"

#include "quotedata/uZrHQSecOBServer.h"
#include "tavroint/include/ITavro.h"

#include <cmath>
#include <cstdio>

namespace quotedata {

const std::vector<std::int32_t>& TTavroDataRecModel::RecordedFields() {
    // Built once, on the first call: the 50 numbers from 1 to 50, then 34 single ones.
    static const std::vector<std::int32_t> fields = [] {
        std::vector<std::int32_t> f;
        for (std::int32_t i = 1; i <= 50; ++i)
            f.push_back(i);
        for (std::int32_t i : {54,  55,  56,  59,  79,  80,  81,  90,  92,  148, 150, 151, 152, 167, 168, 169, 171,
                               172, 182, 186, 187, 188, 190, 198, 199, 202, 205, 206, 207, 211, 212, 340, 341, 349})
            f.push_back(i);
        return f;
    }();
    return fields;
}

std::string TTavroDataRecModel::DurationText(TDateTime AStart, TDateTime AEnd) {
    // Date-times count days, hence 86400. The small addend keeps a difference that rounding left
    // just under a whole second from losing that second. 3725 seconds give 1时2分5秒.
    const auto s = static_cast<long long>(std::floor((AEnd - AStart) * 86400 + 1e-6));
    char text[64];
    std::snprintf(text, sizeof text, "%lld时%lld分%lld秒", s / 3600, (s / 60) % 60, s % 60);
    return text;
}

TTavroDataRecModel::~TTavroDataRecModel() { StopAll(); }

std::int32_t TTavroDataRecModel::AddRecCode(const std::string& AZelmCode, TDateTime ANow) {
    FThread.check();
    if (AZelmCode.empty() || !FTavro)
        return -1;
    // A stopped row is returned as it is; adding its code again does not restart it.
    for (std::size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Code == AZelmCode)
            return static_cast<std::int32_t>(i);
    TRow row;
    row.Code = AZelmCode;
    row.Observer = zrMake<TZrHQSecObServer>();
    row.Observer->SetSymbol(0, {AZelmCode, RecordedFields()});
    FRows.push_back(std::move(row));
    const auto index = static_cast<std::int32_t>(FRows.size()) - 1;
    Start(index, ANow);
    return index;
}

void TTavroDataRecModel::Start(std::int32_t ARow, TDateTime ANow) {
    FThread.check();
    if (!Valid(ARow) || !FTavro)
        return;
    TRow& r = FRows[static_cast<std::size_t>(ARow)];
    FTavro->AttachObserver(r.Observer.get());
    // Both times start equal, so a row stopped before the first tick shows a duration of zero.
    r.StartTime = r.RefreshTime = ANow;
    r.Duration.clear();
    r.Recording = true;
}

void TTavroDataRecModel::Stop(std::int32_t ARow) {
    FThread.check();
    if (!Valid(ARow))
        return;
    TRow& r = FRows[static_cast<std::size_t>(ARow)];
    // A second stop must neither detach again nor rewrite the duration.
    if (!r.Recording)
        return;
    // The span ends at the last tick, not at the moment of stopping: started at 10:00:00 and last
    // ticked at 10:00:05, it is five seconds even if the stop comes a little later.
    r.Duration = DurationText(r.StartTime, r.RefreshTime);
    if (FTavro && r.Observer)
        FTavro->DetachObserver(r.Observer.get());
    r.Recording = false;
}

void TTavroDataRecModel::Toggle(std::int32_t ARow, TDateTime ANow) {
    FThread.check();
    if (!Valid(ARow))
        return;
    if (FRows[static_cast<std::size_t>(ARow)].Recording)
        Stop(ARow);
    else
        Start(ARow, ANow);
}

void TTavroDataRecModel::Delete(std::int32_t ARow) {
    FThread.check();
    if (!Valid(ARow))
        return;
    // The observer is detached while the row still owns it; the erase then gives up the row's
    // reference.
    Stop(ARow);
    FRows.erase(FRows.begin() + ARow);
}

void TTavroDataRecModel::Tick(TDateTime ANow) {
    FThread.check();
    for (TRow& r : FRows)
        if (r.Recording && r.Observer)
            r.RefreshTime = ANow;
}

void TTavroDataRecModel::StopAll() {
    FThread.check();
    for (std::size_t i = 0; i < FRows.size(); ++i)
        Stop(static_cast<std::int32_t>(i));
}

}  // namespace quotedata
