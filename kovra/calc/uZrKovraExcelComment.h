#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kovra/core/ZrKovraProfile.h"

// The settings a workbook exported as a function carries in a hidden cell
// comment: the work file's series list, the display mode, the order of the
// dates, the time frame and the title elements, zipped and in Base64. Four
// layouts are read (the first without a header and unzipped in its oldest
// form); the fourth is written.
namespace kovra {

// The work file's series list as its stream (a layout byte, a 16-bit count,
// then per series a 32-bit tree level and the series record).
class IKovraSeriesListStream {
public:
    virtual void SaveSeriesListToStream(std::string& AStream) = 0;
    // Reads one list at `at`, which it advances, in place of the current
    // one; a damaged list throws EReadError and leaves the current one.
    virtual void LoadSeriesListFromStream(std::string_view AStream, std::size_t& at) = 0;

protected:
    ~IKovraSeriesListStream() = default;
};

class TZrKovraExcelComment {
public:
    // The longest comment text read; a longer one is refused before decoding.
    static constexpr std::size_t kMaxCommentText = std::size_t{8} << 20;
    // The most bytes its archive may unpack to.
    static constexpr std::size_t kMaxUnzipped = std::size_t{64} << 20;

    bool IsHideBlank = false;
    TZrKovraDGDisplayMode DisplayMode = TZrKovraDGDisplayMode::dmIndication;
    // Not owned; every save and load needs it.
    IKovraSeriesListStream* WorkFileTreeView = nullptr;
    bool IsAsc = true;
    std::int32_t LastObs = 0;
    TZrKovraTimeFrameLastType LastType = TZrKovraTimeFrameLastType::ltObservations;
    TZrKovraTimeFramePeriodType TFPeriodType = TZrKovraTimeFramePeriodType::ptFullPeriod;
    TKovraDay ObsTo = 0, ObsFrom = 0;
    bool ReserveSeriesInfo = false;
    TExportTitleOption3 TitleOption;

    void SaveToStreamV4(std::string& AStream);
    std::string GetSerialiedString();

    // One layout each, read at `at`: the series list replaces the work
    // file's, then the settings change only when all of them read (damaged
    // bytes throw EReadError).
    void LoadFromStream(std::string_view AStream, std::size_t& at);
    void LoadFromStreamV2(std::string_view AStream, std::size_t& at);
    void LoadFromStreamV3(std::string_view AStream, std::size_t& at);
    void LoadFromStreamV4(std::string_view AStream, std::size_t& at);
    // A comment's text. False when it is no Base64, or when neither its
    // archive nor its bytes read as a layout; a header of a layout this
    // program does not know loads nothing and answers true.
    bool LoadFromString(std::string_view AString);

private:
    void loadLayout(int AVersion, std::string_view AStream, std::size_t& at);
};

}  // namespace kovra
