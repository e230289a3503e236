/*
 * Sets up the add-in environment of the data-cube tests and encodes the broker answers they feed
 * in. The rig wires cache, session and context together, then installs its add-in through a free
 * function, and its destructor takes this back before the members die. The answer functions lay
 * out columns and raw cell bytes and pass them through encodeReport and reportAnswer, giving a
 * body that a test server can return as it stands.
 */
#include "export/datacube/tests/DataCubeTestSupport.h"

#include "core/format/ZrFormat.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEShared.h"
#include "testkit/PelmoWire.h"

namespace datacubetest {

namespace pelmo = testkit::pelmo;

// The user folder and the data-cube add-in are set through free functions, so two rigs alive at
// once would overwrite each other's.
DataCubeRig::DataCubeRig() {
    platform::paths::setUserDir(dir.path());
    context->cache = cache;
    context->session = zrMake<zrfakes::Session>();
    context->session->servers = {{"pelmodataserver", "127.0.0.1:1"}, {"netserver", "127.0.0.1:2"}};
    cache->security("600000.SH", "浦发银行", "A");
    cache->security("600036.SH", "招商银行", "A");
    cache->security("000001.SZ", "平安银行", "A");
    cache->security("510050.SH", "50ETF", "J");
    cache->security("000300.SH", "沪深300", "S");
    cache->security("010107.SH", "21国债", "Z");
    // The add-in gets its context before it is installed, so code that looks it up finds it
    // complete.
    addIn->SetContext(context.get());
    screener::secquery::SetDataCubeAddIn(addIn.get());
}

// Runs while the members still exist: the raw pointers to add-in and context are withdrawn before
// their owners let go, and the user folder is reset before the temporary one goes.
DataCubeRig::~DataCubeRig() {
    screener::secquery::SetDataCubeAddIn(nullptr);
    addIn->SetContext(nullptr);
    platform::paths::setUserDir({});
}

std::uint16_t DayOf(int AYear, int AMonth, int ADay) {
    // 2024-01-02 gives 45293, well within 16 bits.
    return static_cast<std::uint16_t>(core::format::EncodeDate(AYear, AMonth, ADay));
}

std::string QuotationAnswer(const std::string& ACode, const std::string& AName, const std::vector<std::uint16_t>& ADays,
                            const std::vector<std::vector<double>>& AColumns) {
    std::vector<pelmo::Column> columns = {
        {"ZELMCODE", pelmo::String}, {"NAME", pelmo::String}, {"TRADEDATE", pelmo::Char8Date}};
    for (std::size_t c = 0; c < AColumns.size(); ++c)
        columns.push_back({"V" + std::to_string(c), pelmo::Double});
    std::vector<std::vector<std::string>> rows;
    // ADays sets the number of rows. A value list shorter than it makes at() throw, and surplus
    // values are ignored. Two days with two lists give two rows of five columns.
    for (std::size_t r = 0; r < ADays.size(); ++r) {
        std::vector<std::string> row = {ACode, platform::text::utf8ToCp936(AName), pelmo::raw<std::uint16_t>(ADays[r])};
        for (const auto& column : AColumns)
            row.push_back(pelmo::raw<double>(column.at(r)));
        rows.push_back(std::move(row));
    }
    return pelmo::reportAnswer(pelmo::encodeReport(3, columns, rows));
}

std::string RowsAnswer(int ARows, int AColumns) {
    std::vector<pelmo::Column> columns = {
        {"ZELMCODE", pelmo::String}, {"NAME", pelmo::String}, {"TRADEDATE", pelmo::Char8Date}};
    // AColumns counts the three leading columns too: 4 gives the single value column V3, and 3
    // gives none.
    for (int c = 3; c < AColumns; ++c)
        columns.push_back({"V" + std::to_string(c), pelmo::Double});
    std::vector<std::vector<std::string>> rows;
    rows.reserve(ARows);
    const std::string day = pelmo::raw<std::uint16_t>(DayOf(2024, 1, 2));
    for (int r = 0; r < ARows; ++r) {
        std::vector<std::string> row = {"600000.SH", "x", day};
        for (int c = 3; c < AColumns; ++c)
            row.push_back(pelmo::raw<double>(r + 0.5));
        rows.push_back(std::move(row));
    }
    return pelmo::reportAnswer(pelmo::encodeReport(3, columns, rows));
}

// The report has one row whatever ARows is; ARows is merely the number in its ROWS cell.
std::string SizeAnswer(double AFirst, double ALast, int ARows) {
    const std::vector<pelmo::Column> columns = {{"FIRSTDATE", pelmo::Double},
                                                {"LASTDATE", pelmo::Double},
                                                {"ROWS", pelmo::Integer},
                                                {"CODES", pelmo::Integer},
                                                {"FUNCS", pelmo::Integer}};
    return pelmo::reportAnswer(
        pelmo::encodeReport(3, columns,
                            {{pelmo::raw<double>(AFirst), pelmo::raw<double>(ALast), pelmo::raw<std::int32_t>(ARows),
                              pelmo::raw<std::int32_t>(1), pelmo::raw<std::int32_t>(1)}}));
}

}  // namespace datacubetest
