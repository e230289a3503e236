#pragma once

// The history export of up to five curves to a workbook: the terms and
// the volume a request asks for, the export name of a curve, and the table
// of the answers (one column per date, latest first; one row per curve and
// term) that the workbook writer writes. Main thread.

#include <filesystem>
#include <string>
#include <vector>

#include "bond/yieldcurve/uZrYCThreads.h"
#include "export/writers/ExportDataSet.h"

namespace bond::yieldcurve {

inline constexpr int kYCExportMaxCurves = 5;
inline constexpr double kYCExportMaxVolume = 12000;
inline constexpr const char* kYCExportSheet = "Zelm.NET.Excel数据导出";

// The terms from AStart to AEnd by AStep ("1.0", "1.5"...; hundredths below
// one year first when both start and step are below 1).
std::vector<std::string> YCExportTerms(double AStart, double AEnd, double AStep);
// The terms as the request sends them: each in single quotes, joined by ",".
std::string YCExportYearSpace(const std::vector<std::string>& ATerms);
// Curves x (days div the period's days: 1, 7, 30) x (end - start) / step.
double YCExportVolume(int ACurves, int ADays, int APeriodType, double AStart, double AEnd, double AStep);
// A curve's name in the workbook: its text, marked by its family and group
// where the ChinaBond and CSI families repeat names. Null: no such node.
std::string YCExportName(const std::string& AText, const std::string* AParent, const std::string* AGrandParent);

struct TYCExportCurve {
    std::string NodeID, ParentID, ExportName;
};
enum class TYCExportOutcome { Ok, NoData, TooManyDates };
// The table of the answers; ABandRow gets the field names.
TYCExportOutcome BuildYCExportTable(const std::vector<TYCExportCurve>& ACurves,
                                    const std::vector<TZrYCExportResultItem>& AResults,
                                    exportwriters::TExportDataSet& ATable, std::vector<std::string>& ABandRow);
// Writes the table with its band row, "-" for null values; false with the reason.
bool WriteYCExportWorkbook(const exportwriters::TExportDataSet& ATable, const std::vector<std::string>& ABandRow,
                           const std::filesystem::path& AFile, std::string& AError);

}  // namespace bond::yieldcurve
