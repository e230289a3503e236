#pragma once

#include <functional>

#include "kovra/ui/ZrKovraChartWidget.h"

class QDialog;
class QWidget;

// The chart control's dialogs: each call shows its dialog modally over the
// chart and answers true on OK; the control does its own OK steps after.
namespace kovra {

class TKovraChartDialogs : public IKovraChartDialogs {
public:
    // The profile the dialogs' "default" boxes write; none writes nothing.
    TZrKovraProfile* UserProfile = nullptr;
    // Runs a dialog modally (exec by default); tests drive it instead.
    std::function<int(QDialog&)> Exec;

    bool SelectGraphType(TZrKovraChartControl& AControl) override;
    bool GraphTitle(TZrKovraChartControl& AControl) override;
    bool GraphFont(TZrKovraChartControl& AControl) override;
    bool GraphSeries(TZrKovraChartControl& AControl) override;
    bool GraphDate(TZrKovraChartControl& AControl) override;
    bool GraphOption(TZrKovraChartControl& AControl) override;
    bool GraphAxes(TZrKovraChartControl& AControl) override;
    bool FormatObject(TZrKovraChartUserObject& AObject) override;

private:
    // Shows the dialog modally; on OK runs AOnOk, then repaints the chart.
    // ADialog was made with new; it is freed after (or went with its parent).
    bool run(QDialog* ADialog, TZrKovraChartControl* AControl, const std::function<void()>& AOnOk = {});
    template <class TDialog>
    bool showOn(TZrKovraChartControl& AControl);
};

// The dialogs the program's charts use (made on first use, kept to the end).
TKovraChartDialogs& KovraChartDialogs();

// The window a control's dialogs open over.
QWidget* KovraDialogParent(const TZrKovraChartControl& AControl);

}  // namespace kovra
