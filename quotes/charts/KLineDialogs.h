#pragma once

// The forms the K-line chart opens, behind one interface so the Qt-free
// chart never sees Qt: the UI target implements it, widget tests hand in a
// recording double. Dates are the data layer's date-times (days since
// 1899-12-30). Called from the charts' handlers on their frame's thread, which
// the graphics frame checks (platform::ThreadAffinity).

#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx {
class ImageList;
}
namespace indicators {
class TIndexCfgMgr;
class TMACfgMgr;
}  // namespace indicators
namespace widgets {
class IIndicatorPreview;
class IMAPreview;
}  // namespace widgets

namespace quotes::charts {

// What the drawing-tool picker works on: its K-line pane.
class IKLineDrawToolTarget {
public:
    virtual ~IKLineDrawToolTarget() = default;
    // bNotify false: the picker already shows the tool.
    virtual void SetUserDrawType(int nType, bool bNotify) = 0;
    virtual void DeleteCurrentLine() = 0;
    virtual void DeleteAllUserLine() = 0;
    // Drawing mode on or off (the pane's UserDraw).
    virtual void SetUserDraw(bool v) = 0;
};

// The floating drawing-tool picker of one pane.
class IKLineDrawToolPicker {
public:
    virtual ~IKLineDrawToolPicker() = default;
    // Topmost at its own place, or hidden.
    virtual void SetPickerVisible(bool v) = 0;
    virtual bool PickerVisible() const = 0;
    // Presses the button of that tool (0-12), none for another value.
    virtual void SetLineType(int nType) = 0;
    virtual int LineType() const = 0;
};

class IKLineDialogs {
public:
    virtual ~IKLineDialogs() = default;

    // The range-statistics settings, centred on `centre` (screen); false
    // when cancelled. Either date is 0 when the start is not before the end.
    virtual bool AskAreaStatRange(gfx::Point centre, double ANow, double& AStart, double& AEnd) = 0;
    // The text of a text mark at `at` (screen); false when cancelled. The
    // answer is trimmed, at most 20 UTF-16 units and never blank.
    virtual bool AskUserText(gfx::Point at, const std::string& AInitial, std::string& AText) = 0;
    // The overlay list: codes in, the codes kept out; false when cancelled
    // (the list untouched).
    virtual bool EditStockList(std::vector<std::string>& ACodes) = 0;
    // The log on/off form, modal, centred on the screen.
    virtual void ShowPlayLog() = 0;
    // Whether a Ctrl key is down now (the keys' step widths read it).
    virtual bool ControlKeyDown() const = 0;
    // The moving-average settings ("均线设置"), modal: the preview shows each
    // edit on the chart, and only "确定" writes the settings. AIsVol: opened
    // from a volume pane (its groups are not previewed).
    virtual void ShowMASettings(indicators::TMACfgMgr& AMgr, widgets::IMAPreview& APreview, bool AIsVol) = 0;
    // The indicator settings ("指标参数设置"), modal: the pane of kind
    // APaneIndexType previews each edit, and only saving writes the settings.
    virtual void ShowIndicaSettings(indicators::TIndexCfgMgr& AMgr, widgets::IIndicatorPreview& APreview,
                                    std::int32_t APaneIndexType) = 0;
    // An indicator's help (its short name and texts), modal; a program
    // without the form shows none.
    virtual void ShowIndicaInfo(const std::string& AName, const std::string& ASummary, const std::string& AFunction,
                                const std::string& ARule) {
        (void)AName;
        (void)ASummary;
        (void)AFunction;
        (void)ARule;
    }
    // The picker bound to a pane, its buttons' pictures from the frame's
    // menu pictures (none: plain buttons).
    virtual std::unique_ptr<IKLineDrawToolPicker> CreateDrawToolPicker(IKLineDrawToolTarget& ATarget,
                                                                       const gfx::ImageList* AImages) = 0;
};

// The program's forms, set by the UI target's start-up (null: the chart
// opens none). Owned by the caller that sets it.
IKLineDialogs*& KLineDialogs();

}  // namespace quotes::charts
