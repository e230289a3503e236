/*
 * Prepares the history export and turns its answers into a workbook. YCExportTerms and
 * YCExportYearSpace build the terms for the request, and YCExportVolume gives its size.
 * BuildYCExportTable then lays the answers out as a table with a matching band row, and
 * WriteYCExportWorkbook hands both to the Excel writer. An answer finds its curve through its
 * Node, an index into the curve list, so that list must keep the order used for the request.
 */
#include "bond/yieldcurve/uZrYCExport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>

#include "bond/yieldcurve/uZrYCCurveView.h"
#include "bond/yieldcurve/uZrYCSpace.h"
#include "core/format/ZrFormat.h"
#include "export/writers/uZrDSWriteToExcelFile.h"

namespace bond::yieldcurve {

namespace {

bool has(const std::string& AText, const char* APart) { return AText.find(APart) != std::string::npos; }

// Terms of 1 and more show one decimal, shorter ones two, so 0.25 stays distinct. The text also
// decides the row: neighbouring answers of a curve whose terms read the same share one.
std::string termText(double ATerm, bool AShortTerm) {
    return core::format::FormatFloat(ATerm >= 1 ? "###,###,###,##0.0" : "###,###,###,##0.00", ATerm) +
           (AShortTerm ? " 日" : " 年");
}

// A name that reads as a time of day ("9:30", "12:30:05").
bool readsAsTime(const std::string& AName) {
    static const std::regex time(R"(^\s*\d{1,2}:\d{1,2}(:\d{1,2})?\s*$)");
    return std::regex_match(AName, time);
}

double cut4(double ARate) { return std::trunc(ARate * 10000 + (ARate >= 0 ? 1e-7 : -1e-7)) / 10000; }

}  // namespace

std::vector<std::string> YCExportTerms(double AStart, double AEnd, double AStep) {
    std::vector<std::string> terms;
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(AStep > 0))
        return terms;
    double t = AStart;
    // Start 0.98 with step 0.5 and end 2 gives "0.98", "0.99", then "1.0", "1.5", "2.0". The 1e-9
    // margin stops a sum just short of 1 from being listed as "1.00" before the second loop lists
    // it as "1.0".
    if (AStart < 1 && AStep < 1)
        for (; t < 1 - 1e-9 && terms.size() < 1000; t += 0.01)
            terms.push_back(core::format::FormatFloat("#0.00", t));
    // The end is compared as text with one decimal, so rounding drift in t cannot lose the last
    // term: 1.9999999 and 2.0000001 both read "02.0". The leading zero makes text order match
    // number order for terms below 100.
    const std::string last = core::format::FormatFloat("00.0", AEnd);
    for (; core::format::FormatFloat("00.0", t) <= last && terms.size() < 2000; t += AStep)
        terms.push_back(core::format::FormatFloat("#0.0", t));
    return terms;
}

std::string YCExportYearSpace(const std::vector<std::string>& ATerms) {
    std::string s;
    for (const std::string& t : ATerms)
        s += (s.empty() ? "'" : ",'") + t + "'";
    return s;
}

double YCExportVolume(int ACurves, int ADays, int APeriodType, double AStart, double AEnd, double AStep) {
    // The division of days is a whole-number one: 30 days at period type 1 count as 4 weeks, and 6
    // days as none. Two curves over those 30 days, from 0 to 10 by 0.5, give 2 * 4 * 20 = 160.
    const int divisor = APeriodType == 1 ? 7 : APeriodType == 2 ? 30 : 1;
    return ACurves * (ADays / divisor) * (AEnd - AStart) / AStep;
}

std::string YCExportName(const std::string& AText, const std::string* AParent, const std::string* AGrandParent) {
    if (!AParent || !AGrandParent)
        return AText;
    const std::string& p = *AParent;
    const std::string& g = *AGrandParent;
    // The order of the tests decides: a family name holding both "即期" and "到期" is marked as spot.
    if (has(g, "中债") && has(g, "即期"))
        return AText + (has(p, "点差") ? "(中债点差即期)" : "(中债即期)");
    if (has(g, "中债") && has(g, "到期"))
        return AText + (has(p, "点差") ? "(中债点差到期)" : "(中债到期)");
    if (has(g, "中证"))
        return AText + "(中证" + TextLeft(p, 4) + ")";
    return AText;
}

TYCExportOutcome BuildYCExportTable(const std::vector<TYCExportCurve>& ACurves,
                                    const std::vector<TZrYCExportResultItem>& AResults,
                                    exportwriters::TExportDataSet& ATable, std::vector<std::string>& ABandRow) {
    // Both outputs are emptied before any check, so an outcome other than Ok leaves no fields or
    // rows from an earlier call.
    ATable = {};
    ABandRow.clear();
    auto curveOf = [&](const TZrYCExportResultItem& AItem) -> const TYCExportCurve* {
        return AItem.Node >= 0 && AItem.Node < static_cast<int>(ACurves.size()) ? &ACurves[std::size_t(AItem.Node)]
                                                                                : nullptr;
    };
    // The first answer's curve names the term column, so an index out of range there ends the
    // build even if later answers fit.
    if (AResults.empty() || !curveOf(AResults.front()))
        return TYCExportOutcome::NoData;
    std::string first = curveOf(AResults.front())->ExportName;
    if (readsAsTime(first))
        first = "[" + first + "]";
    std::vector<double> dates;
    // The time of day is dropped, so answers from one day share a column. The same floor is taken
    // again when a cell is filled, which makes the exact lookup in fieldOf work.
    for (const TZrYCExportResultItem& r : AResults)
        dates.push_back(std::floor(r.Date));
    std::sort(dates.begin(), dates.end(), std::greater<>());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    // The term column counts towards the 255, which leaves room for 254 dates.
    if (dates.size() + 1 > 255)
        return TYCExportOutcome::TooManyDates;
    ATable.AddField(first, exportwriters::ftVariant, 100);
    ABandRow.push_back(first);
    std::map<double, int> fieldOf;
    for (const double d : dates) {
        const std::string name = YCDateToDashed(d);
        fieldOf[d] = ATable.AddField(name, exportwriters::ftFloat, 100);
        ABandRow.push_back(name);
    }
    const std::size_t width = dates.size() + 1;
    auto row = [&](exportwriters::TExportValue AFirst) {
        std::vector<exportwriters::TExportValue> values(width);
        values[0] = std::move(AFirst);
        ATable.AppendRecord(std::move(values));
    };
    const TYCExportCurve* previous = nullptr;
    std::string previousTerm;
    for (const TZrYCExportResultItem& r : AResults) {
        const TYCExportCurve* curve = curveOf(r);
        if (!curve)
            continue;
        // A change of curve adds a spacer row and a row with the new curve's name. Clearing
        // previousTerm forces a fresh term row, even when the new curve starts at the term the
        // last one ended with. The answers must come grouped by curve, or the headings repeat.
        if (previous && curve->NodeID != previous->NodeID) {
            row(std::string(" "));
            row(curve->ExportName);
            previousTerm.clear();
        }
        previous = curve;
        const std::string term = termText(r.Term, curve->ParentID == kYCShortTermGroupID);
        // A row is opened when the term text changes, and further dates of that term go into the
        // last row. Answers for one term must therefore follow one another.
        if (term != previousTerm || ATable.RecordCount() == 0) {
            row(term);
            previousTerm = term;
        }
        ATable.SetValue(ATable.RecordCount() - 1, fieldOf[std::floor(r.Date)], cut4(r.Rate));
    }
    return TYCExportOutcome::Ok;
}

bool WriteYCExportWorkbook(const exportwriters::TExportDataSet& ATable, const std::vector<std::string>& ABandRow,
                           const std::filesystem::path& AFile, std::string& AError) {
    exportwriters::TDS2ExcelFile writer(&ATable, AFile);
    writer.BandList = ABandRow;
    writer.IsShowBand = true;
    writer.IsShowTitle = false;
    writer.SheetName = kYCExportSheet;
    writer.NullValueDisplay = "-";
    // Each logged message replaces the one before, so AError ends up with the last. Go by the
    // return value, since AError is not cleared here.
    writer.OnDS2ExcelLogEvent = [&AError](const std::string& AText) { AError = AText; };
    return writer.ExportFile();
}

}  // namespace bond::yieldcurve
