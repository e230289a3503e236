#pragma once

// TGPTimeControlBar ("TIMECONTROLBAR"): a thin bar of a quote page where the
// user chooses one of four stock indexes (a drop-down control and a menu
// button with the same indexes grouped by market) and which shows the
// market's opening and closing times. Choosing an index hands its code to
// the associated intraday charts and its name, as the sector, to the
// associated configured dynamic reports. The intraday chart writes the times
// through SetChangeTime. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "widgets/commands/HQChartIntf.h"
#include "widgets/frame/HQBaseWidget.h"

#include <string>

namespace widgets {
class TGPComboBoxControl;
}

namespace quotes::controls {

class TGPDatetimePicker;
class TGPMenuButton;

// The indexes of the bar: number (1 to 4), name and the code the charts get.
struct TTimeBarIndex {
    int number;
    const char* name;
    const char* code;
};
inline constexpr TTimeBarIndex kTimeBarIndexes[] = {
    {1, "沪深300", "000300.SH"},
    {2, "上证50", "000010.SH"},
    {3, "上证180", "000016.SH"},
    {4, "中小板100", "399005.SZ"},
};

class TGPTimeControlBar : public widgets::THQBaseWidget, public widgets::ITimeControlBar {
public:
    std::string_view ClassName() const override { return "TGPTimeControlBar"; }

    void OnInitialize() override;
    void OnFirstShow() override;
    void OnSizeChange() override;
    void OnChangeVisible(bool bFireSource) override;

    // The start and end pickers show these times (days since 1899-12-30).
    void SetChangeTime(double ADTStart, double ADTEnd) override;
    // A menu entry was chosen: tags other than 1 to 4 change nothing.
    void OnIndexMenuClick(int tag, const std::string& caption);

    const std::string& SectorName() const { return FSectorName; }
    int SectorCur() const { return FSectorCur; }
    TGPDatetimePicker* TimePickerStart() const { return FTimePickerStart; }
    TGPDatetimePicker* TimePickerEnd() const { return FTimePickerEnd; }
    widgets::TGPComboBoxControl* SectorSel() const { return FSectorSel; }
    TGPMenuButton* MenuButton() const { return FTestMenuBtn; }

private:
    void PlaceControls();
    void BuildIndexMenus();
    void SetMinuteCodes();
    void RefreshDynamicReports();

    TGPDatetimePicker* FTimePickerStart = nullptr;
    TGPDatetimePicker* FTimePickerEnd = nullptr;
    widgets::TGPComboBoxControl* FSectorSel = nullptr;
    TGPMenuButton* FTestMenuBtn = nullptr;
    std::string FSectorName = "沪深300";
    int FSectorCur = 1;
    std::string FConfigType;
    std::string FReportType;
};

}  // namespace quotes::controls
