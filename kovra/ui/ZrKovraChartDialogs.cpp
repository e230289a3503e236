#include "kovra/ui/ZrKovraChartDialogs.h"

#include <QDialog>

#include "kovra/ui/ZrKovraChartUOOption.h"
#include "kovra/ui/ZrKovraGraphAxes.h"
#include "kovra/ui/ZrKovraGraphDialogs.h"
#include "kovra/ui/ZrKovraGraphSeries.h"

namespace kovra {

QWidget* KovraDialogParent(const TZrKovraChartControl& AControl) { return dynamic_cast<QWidget*>(AControl.Host); }

TKovraChartDialogs& KovraChartDialogs() {
    static TKovraChartDialogs dialogs;
    return dialogs;
}

namespace {

void RepaintChartOf(TZrKovraChartControl* AControl) {
    // The dialogs paint into the control's surface; the window shows it.
    if (auto* widget = AControl ? dynamic_cast<TZrKovraChartControlWidget*>(AControl->Host) : nullptr)
        widget->RepaintChart();
}

}  // namespace

bool TKovraChartDialogs::run(QDialog& ADialog, TZrKovraChartControl* AControl, const std::function<void()>& AOnOk) {
    const bool ok = (Exec ? Exec(ADialog) : ADialog.exec()) == QDialog::Accepted;
    if (ok) {
        if (AOnOk)
            AOnOk();
        RepaintChartOf(AControl);
    }
    return ok;
}

// A dialog that works on the control itself and may write the profile.
template <class TDialog>
bool TKovraChartDialogs::showOn(TZrKovraChartControl& AControl) {
    TDialog dialog(KovraDialogParent(AControl));
    dialog.ChartControl = &AControl;
    dialog.UserProfile = UserProfile;
    return run(dialog, &AControl);
}

bool TKovraChartDialogs::SelectGraphType(TZrKovraChartControl& AControl) {
    return showOn<TfrmKovraSelGraphType>(AControl);
}
bool TKovraChartDialogs::GraphTitle(TZrKovraChartControl& AControl) { return showOn<TfrmKovraChartTitle>(AControl); }
bool TKovraChartDialogs::GraphFont(TZrKovraChartControl& AControl) { return showOn<TfrmKovraGraphFont>(AControl); }
bool TKovraChartDialogs::GraphSeries(TZrKovraChartControl& AControl) { return showOn<TfrmKovraGraphSeries>(AControl); }
bool TKovraChartDialogs::GraphOption(TZrKovraChartControl& AControl) { return showOn<TfrmKovraGraphOption>(AControl); }
bool TKovraChartDialogs::GraphAxes(TZrKovraChartControl& AControl) { return showOn<TfrmKovraGraphAxes>(AControl); }

bool TKovraChartDialogs::GraphDate(TZrKovraChartControl& AControl) {
    TfrmKovraGraphDate dialog(KovraDialogParent(AControl));
    dialog.UserProfile = UserProfile;
    dialog.OnFormShow = [&AControl](TfrmKovraGraphDate& ADialog) { LoadGraphDateDialog(ADialog, AControl); };
    return run(dialog, &AControl, [&] { ApplyGraphDateDialog(dialog, AControl); });
}

bool TKovraChartDialogs::FormatObject(TZrKovraChartUserObject& AObject) {
    TfrmKovraGraphUOOption dialog(AObject.Parent ? KovraDialogParent(*AObject.Parent) : nullptr);
    dialog.UserObject = &AObject;
    return run(dialog, AObject.Parent);
}

}  // namespace kovra
