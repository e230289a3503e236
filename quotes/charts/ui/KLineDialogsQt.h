#pragma once

// The K-line chart's forms on Qt: the range-statistics dates, the text of a
// text mark, the overlay list, the log switches and the drawing-tool
// picker. Main thread only: the dialogs keep a platform::ThreadAffinity and
// check it at each call.

#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/KLineDialogs.h"

#include <functional>
#include <optional>
#include <string>

class IZrMasterPage;

namespace quotes::charts::ui {

class TKLineDialogsQt : public IKLineDialogs {
public:
    // The overlay list's smart input and name look-up (none: the list
    // shows no names and adds nothing).
    IZrMasterPage* MasterPage = nullptr;
    std::function<std::optional<std::string>(const std::string&)> SecurityName;

    bool AskAreaStatRange(gfx::Point centre, double ANow, double& AStart, double& AEnd) override;
    bool AskUserText(gfx::Point at, const std::string& AInitial, std::string& AText) override;
    bool EditStockList(std::vector<std::string>& ACodes) override;
    void ShowPlayLog() override;
    bool ControlKeyDown() const override;
    void ShowMASettings(indicators::TMACfgMgr& AMgr, widgets::IMAPreview& APreview, bool AIsVol) override;
    void ShowIndicaSettings(indicators::TIndexCfgMgr& AMgr, widgets::IIndicatorPreview& APreview,
                            std::int32_t APaneIndexType) override;
    void ShowIndicaInfo(const std::string& AName, const std::string& ASummary, const std::string& AFunction,
                        const std::string& ARule) override;
    std::unique_ptr<IKLineDrawToolPicker> CreateDrawToolPicker(IKLineDrawToolTarget& ATarget,
                                                               const gfx::ImageList* AImages) override;

private:
    platform::ThreadAffinity FThread;
};

// The program's forms for every K-line chart (owned here).
TKLineDialogsQt& ProgramKLineDialogs();

}  // namespace quotes::charts::ui

// Hands the K-line charts their Qt forms.
void registerStartupChartsUi();
