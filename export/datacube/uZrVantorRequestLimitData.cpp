/*
 * Turns the broker's answer about an export's date span and row count into a go-ahead or a
 * refusal. ReturnHandler reads the facts from the report and E2LimitMessage weighs them against
 * layout and file type. An empty message lets the export go on through Finished; the other
 * outcomes end in FailureHandler, once the thread is forgotten.
 */
#include "export/datacube/uZrVantorRequestLimitData.h"

#include <cmath>

#include "export/datacube/uZrVantorE2Logger.h"

namespace datacube {

std::string E2LimitMessage(const TConfig& AConfig, int AFuncCount, int AZelmCodeCount, const TE2SizeFacts& AFacts) {
    const double s = AFacts.LastDate - AFacts.FirstDate;
    double d = 0;
    switch (AConfig.E2Period) {
        case kpDay:
            // Counts five days of every seven: a span of 365 days gives trunc(1825 / 7) = 260, so
            // in layout 3 a single function already passes the 255 columns.
            d = std::trunc(s * 5 / 7);
            break;
        case kpWeek:
            d = std::trunc(s / 7);
            break;
        case kpMonth:
            d = std::trunc(s / 30);
            break;
        case kpYear:
            d = std::trunc(s / 365);
            break;
        default:
            // Another period comes only from an edited file: count days.
            d = std::trunc(s);
            break;
    }
    switch (AConfig.E2ExportType) {
        case 2:
            if (AConfig.E2ExportFileType == kFileExcel && AFacts.RowCount > kE2MaxSheetDataRows)
                return "输出行数超过Excel的最大长度！";
            return {};
        case 3:
            if (AConfig.E2ExportFileType != kFileCsv && d * AFuncCount > kE2MaxSheetColumns)
                return "输出列数超过Excel的最大宽度！";
            return {};
        case 4:
            // Multiplied as double, so large counts cannot overflow an int; 300 codes with one
            // function make 300 columns and are refused.
            if (AConfig.E2ExportFileType != kFileCsv &&
                static_cast<double>(AZelmCodeCount) * AFuncCount > kE2MaxSheetColumns)
                return "输出列数超过Excel的最大宽度！";
            return {};
        default:
            return {};
    }
}

void TZrVantorRequestLimitData::ReturnHandler(TZrPelmoDataServiceThread::TResult& AResult) {
    try {
        if (FState == qsStarted) {
            if (AResult.ReturnCode != kPelmoOk || !AResult.Response || !AResult.Response->Report) {
                FailedCode(AResult.ReturnCode);
            } else {
                const screener::broker::TPelmoReport& R = *AResult.Response->Report;
                const int n = R.RecCount();
                if (n > 0 && R.Columns.size() >= 2) {
                    TE2SizeFacts facts;
                    for (int i = 0; i < n && FState == qsStarted; ++i) {
                        // Each row overwrites the facts, so the last one counts; RowCount stays 0
                        // without a third column of integers.
                        facts.FirstDate = screener::broker::ColumnValueToFloat(*R.Columns[0], i);
                        facts.LastDate = screener::broker::ColumnValueToFloat(*R.Columns[1], i);
                        if (R.Columns.size() > 2 && R.Columns[2]->DataType == screener::broker::qdtInteger)
                            facts.RowCount = static_cast<int>(screener::broker::ColumnValueToFloat(*R.Columns[2], i));
                    }
                    // Progress and CloseProgress call out through the page's events, which may
                    // stop this worker, so the state is read again before a message or Finished.
                    Progress(80, Hint());
                    const std::string limit = E2LimitMessage(E2Config, FuncCount, ZelmCodeCount, facts);
                    if (!limit.empty()) {
                        CloseProgress();
                        if (FState == qsStarted)
                            Message(limit);
                    } else if (FState == qsStarted) {
                        // Idle before Finished is raised, so its handler sees no running thread;
                        // the return keeps a success out of FailureHandler.
                        FState = qsStopped;
                        Forget();
                        Finished();
                        return;
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        E2Log(std::string("Size check decode error: ") + e.what());
        CloseProgress();
    }
    Forget();
    FailureHandler();
}

}  // namespace datacube
