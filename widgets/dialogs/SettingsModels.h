#pragma once

// What the moving-average and indicator settings dialogs decide, apart from
// their windows: working copies, clamping, defaults, save and cancel, and
// the live preview sent to the chart. The dialogs' grids show these models.
// Not synchronised: one thread at a time, their dialog's.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quotedata/indicators/UIndexCfgMgr.h"
#include "quotedata/indicators/uMACfgMgr.h"

namespace widgets {

// The chart and pane operations the dialogs preview through.
class IMAPreview {
public:
    // Applies a group to the chart's averages without changing a setting.
    virtual void AfterParamEdited(const indicators::TMACfgParam& AParam) = 0;
    // Selects the saved group.
    virtual void SetMAGroup(std::int32_t AGroup) = 0;
    // One line's period and visibility in the panes showing the indicator.
    virtual void AfterLineEdited(std::int32_t AIndexId, std::int32_t ALine, std::int32_t AParam, std::int32_t AValue,
                                 bool AVisible) = 0;

protected:
    ~IMAPreview() = default;
};

class IIndicatorPreview {
public:
    virtual void AfterParamEdited(std::int32_t AIndexId, std::int32_t AParamIndex, std::int32_t AValue) = 0;
    virtual void ChangeIndexType(std::int32_t AIndexId) = 0;

protected:
    ~IIndicatorPreview() = default;
};

class TMASettingsModel {
public:
    TMASettingsModel(indicators::TMACfgMgr& AMgr, IMAPreview& APreview, bool AIsVol)
        : FMgr(AMgr), FPreview(APreview), FIsVol(AIsVol) {}

    bool Preview = true;

    // FormShow: the working copies; the user's group is focused (and
    // previewed) unless the dialog was opened from a volume pane.
    void Show();
    // The focused group changes.
    void SelectGroup(std::int32_t ARow);
    // A grid cell of group ARow was edited: column 1 type name, 2 period
    // name, 3..10 the averages' periods (0 hides one).
    void EditGroup(std::int32_t ARow, std::int32_t AColumn, const std::string& AText);
    // Volume average AColumn (1..5).
    void EditVolume(std::int32_t AColumn, std::int32_t AValue);
    void Default();
    void Save();
    void Cancel();

    std::int32_t MaIndex() const { return FMaIndex; }
    const indicators::TMACfgParamSet& Groups() const { return FChangedItems; }
    const indicators::TVMAParamData& Volumes() const { return FChangedVMA; }

private:
    void PreviewGroup(std::int32_t ARow);
    void PushVolume(std::int32_t AIndex);

    indicators::TMACfgMgr& FMgr;
    IMAPreview& FPreview;
    bool FIsVol;
    std::int32_t FMaIndex = -1;
    indicators::TMACfgParamSet FChangedItems;
    indicators::TVMAParamData FChangedVMA{};
};

class TIndicaSettingsModel {
public:
    struct TChangedParamItem {
        std::int32_t IndicasIndex = 0;
        std::int32_t ParamIndex = 0;
        std::int32_t ParamValue = 0;
    };
    struct TParamRow {
        std::string Title;
        std::int32_t Value = 0;
    };

    TIndicaSettingsModel(indicators::TIndexCfgMgr& AMgr, IIndicatorPreview& APreview)
        : FMgr(AMgr), FPreview(APreview) {}

    bool Preview = true;

    // The positions of the listed indicators (ShowInSetting not "no") and
    // the row of the pane's indicator, selected.
    std::vector<std::int32_t> Show(std::int32_t APaneIndexType);
    void SelectIndicator(std::int32_t APosition);
    std::vector<TParamRow> ParamRows() const { return FRows; }
    // A typed value is held to 3..999 (1..999 for BOLL's second parameter).
    std::int32_t EditParam(std::int32_t ARow, std::int32_t ATyped);
    static std::int32_t ClampParam(std::int32_t AIndexId, std::int32_t AParamIndex, std::int32_t AValue);
    void Default();
    void Save();
    void Cancel();

    std::int32_t Index() const { return FIndex; }
    const std::vector<TChangedParamItem>& Changes() const { return FChangedParamList; }

private:
    indicators::TIndexCfgParam* Entry(std::int32_t APosition) const;
    void BuildRows(const indicators::TIndexParamItems& AItems);

    indicators::TIndexCfgMgr& FMgr;
    IIndicatorPreview& FPreview;
    std::int32_t FIndex = -1;
    std::vector<TChangedParamItem> FChangedParamList;
    std::vector<TParamRow> FRows;
};

// The explanation window's caption and lines for an indicator.
struct TIndicaInfoText {
    std::string Caption;
    std::vector<std::string> Lines;
};
TIndicaInfoText IndicaInfoMessage(const std::string& AIndicaName, const std::string& ASummary,
                                  const std::string& AFunction, const std::string& ARule);

}  // namespace widgets
