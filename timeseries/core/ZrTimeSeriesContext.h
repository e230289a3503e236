#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/log/LogFiles.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"

// One time-series query: securities, indicator rows with their analysis
// rows, report periods and display options; its data template file (".qdt")
// and the data broker's command text. Changed on the main thread; the data
// request reads it under the frame's data lock. Qt-free.
namespace timeseries {

enum class TZrSeriesType : std::uint8_t { stOrig, stYOY, stYOYGU, stPOP, stPOPGU, stFBR, stFBRGU };
inline constexpr int kAnalysisKinds = 6;
// The kinds present, one bit per kind value.
using TZrSeriesTypeSet = std::uint8_t;
inline constexpr TZrSeriesTypeSet SeriesTypeBit(TZrSeriesType AType) {
    return static_cast<TZrSeriesTypeSet>(1u << static_cast<unsigned>(AType));
}

#pragma pack(push, 1)
// An indicator's properties in the function layout (the record the
// property requests answer with).
struct TTimeSeriesNodeProps {
    char Func[61];
    std::uint8_t IsHasHelp;
    char cnUnit[21];
    char enUnit[21];
    std::uint8_t Reserved[40];
};
// One row; also a row's layout in the data template.
struct TZrSeriesItem {
    char Name[501];
    TZrSeriesType SeriesType;
    std::uint8_t IsGraphChecked;
    TTimeSeriesNodeProps FProps;
    std::uint8_t CoEfficient;
    std::uint32_t NodeId;
};
struct TYQType {
    std::uint16_t Year;
    std::uint16_t Quarter;
};
struct TDisplayInfo {
    TSortMode SortMode;
    TRptType RptType;
    bool ShowSum, ShowAvg, ShowYOY, ShowYOYGU, ShowPOP, ShowPOPGU, ShowFBR, ShowFBRGU;
    std::int32_t BaseYear;
    std::int32_t BaseQuarter;
};
#pragma pack(pop)
static_assert(sizeof(TTimeSeriesNodeProps) == 144);
static_assert(sizeof(TZrSeriesItem) == 652);
static_assert(sizeof(TYQType) == 4);
static_assert(sizeof(TDisplayInfo) == 18);

struct TZrSecurityItem {
    char SecID[11];
    char ShortName[11];
};

inline constexpr std::uint8_t kDataTemplateVersion = 2;

// A query that must not go out (a function text that would change the
// command's grammar).
class ETimeSeriesCommandError : public Exception {
public:
    using Exception::Exception;
};

class TQueryContext {
public:
    explicit TQueryContext(core::log::WallClock AClock = {});
    TQueryContext(const TQueryContext&) = delete;
    TQueryContext& operator=(const TQueryContext&) = delete;

    void Initialize();
    // Display options, periods and rows of the other (securities, the code
    // and the type set stay); clears isChanged.
    void AssignFrom(const TQueryContext* AContext);

    // --- report periods ----------------------------------------------------
    // Five annual reports from the default report year down.
    void AddYQBy51Rule();
    TYQType& AddYQType(int AYear, int AQuarter);
    void ClearYQTypes();
    const std::vector<std::unique_ptr<TYQType>>& YQTypes() const { return FYQTypes; }
    int BeginYear() const;
    int EndYear() const;
    // The year and "0331" ... "1231"; another quarter gives the year alone
    // and a log line.
    static std::string GetQuarterText(int AYear, int AQuarter);

    // --- securities --------------------------------------------------------
    // "code[short name]" as the stock list shows it.
    TZrSecurityItem& AddSecurityItem(std::string_view ASecID);
    void ClearSecurityItems();
    // Frees the security at AIndex (nothing outside the list).
    void RemoveSecurityItem(int AIndex);
    // The security at AFrom changes place with its neighbour at ATo; the
    // items themselves stay (what points at them stays valid).
    void ExchangeSecurityItems(int AFrom, int ATo);
    const std::vector<std::unique_ptr<TZrSecurityItem>>& SecurityItems() const { return FSecurityItems; }
    std::string GetSecurityName(std::string_view AZelmCode) const;

    // --- rows --------------------------------------------------------------
    // A row for an indicator node: its caption (UTF-8), id and, when the
    // node holds them, the properties fetched for it.
    TZrSeriesItem& AddSeriesItem(std::string_view ACaption, std::uint64_t ANodeId,
                                 const TTimeSeriesNodeProps* AProps = nullptr);
    TZrSeriesItem& CreateSeriesItem(int AIndex, const TZrSeriesItem& AItem, TZrSeriesType AType);
    void AddAnalysisItems(int AItemIndex);
    void ReBuildIndicationList(int AIndicationIndex) { AddAnalysisItems(AIndicationIndex); }
    void ClearIndiactionItems();
    // Removes row AIndex (nothing outside the list); sets isChanged.
    void DeleteIndicationItem(int AIndex);
    const std::vector<std::unique_ptr<TZrSeriesItem>>& IndicationList() const { return FIndicationList; }
    // The row list itself, for the grid and the property threads.
    std::vector<std::unique_ptr<TZrSeriesItem>>& MutableIndicationList() { return FIndicationList; }
    int IndexOfItem(const TZrSeriesItem* AItem) const;

    // --- options and questions ----------------------------------------------
    TDisplayInfo DisplayInfo{};
    bool MultiSec() const { return FMultiSec; }
    void SetMultiSec(bool AValue);
    std::string ZelmCode;
    std::string StockShortName;
    TZrSeriesTypeSet SeriesTypeSet() const { return FSeriesTypeSet; }
    void SetSeriesTypeSet(TZrSeriesTypeSet AValue);
    bool isChanged = false;

    bool ShowBaseCompare() const { return DisplayInfo.ShowFBR || DisplayInfo.ShowFBRGU; }
    bool IsUseBoldFont() const { return AnalysisMethodCount() > 0; }
    int AnalysisMethodCount() const;
    // The option flag of an analysis kind.
    bool IsKindShown(TZrSeriesType AType) const;
    std::string GetIndicationCaptionByType(std::string_view ACaption, TZrSeriesType AType) const;
    std::string GetDefaultFileName() const;

    // --- files and the command ----------------------------------------------
    // Writes a temporary file beside AFileName and renames it into place;
    // isChanged is cleared only then. Throws EWriteError.
    void SaveToFile(const std::filesystem::path& AFileName);
    // A missing file changes nothing. A short or damaged file keeps the rows
    // and periods read so far, clears isChanged and throws EReadError.
    void LoadFromFile(const std::filesystem::path& AFileName);
    std::string SaveToBytes() const;
    void LoadFromBytes(std::string_view ABytes);

    // "timeseries f=... rpt=... w=... [t=... [frpt=...]]" (UTF-8). Throws
    // ETimeSeriesCommandError for a function text or code that holds a
    // blank, "=" or a control character.
    std::string GetCommandText() const;

private:
    core::log::WallClock FClock;
    std::vector<std::unique_ptr<TZrSecurityItem>> FSecurityItems;
    std::vector<std::unique_ptr<TZrSeriesItem>> FIndicationList;
    std::vector<std::unique_ptr<TYQType>> FYQTypes;
    bool FMultiSec = false;
    TZrSeriesTypeSet FSeriesTypeSet = 0;
};

// A context with the default five periods.
std::unique_ptr<TQueryContext> CreateQueryContext(core::log::WallClock AClock = {});

}  // namespace timeseries
