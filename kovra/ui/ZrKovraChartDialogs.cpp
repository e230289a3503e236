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

bool TKovraChartDialogs::run(QDialog& ADialog, TZrKovraChartControl& AControl) {
    const bool ok = (Exec ? Exec(ADialog) : ADialog.exec()) == QDialog::Accepted;
    // The dialogs paint into the control's surface; the window shows it.
    if (ok)
        if (auto* widget = dynamic_cast<TZrKovraChartControlWidget*>(AControl.Host))
            widget->RepaintChart();
    return ok;
}

bool TKovraChartDialogs::SelectGraphType(TZrKovraChartControl& AControl) {
    TfrmKovraSelGraphType dialog(KovraDialogParent(AControl));
    dialog.ChartControl = &AControl;
    dialog.UserProfile = UserProfile;
    return run(dialog, AControl);
}

bool TKovraChartDialogs::GraphTitle(TZrKovraChartControl& AControl) {
    TfrmKovraChartTitle dialog(KovraDialogParent(AControl));
    dialog.ChartControl = &AControl;
    dialog.UserProfile = UserProfile;
    return run(dialog, AControl);
}

bool TKovraChartDialogs::GraphFont(TZrKovraChartControl& AControl) {
    TfrmKovraGraphFont dialog(KovraDialogParent(AControl));
    dialog.ChartControl = &AControl;
    dialog.UserProfile = UserProfile;
    return run(dialog, AControl);
}

bool TKovraChartDialogs::GraphSeries(TZrKovraChartControl& AControl) {
    TfrmKovraGraphSeries dialog(KovraDialogParent(AControl));
    dialog.ChartControl = &AControl;
    dialog.UserProfile = UserProfile;
    return run(dialog, AControl);
}

bool TKovraChartDialogs::GraphDate(TZrKovraChartControl& AControl) {
    TfrmKovraGraphDate dialog(KovraDialogParent(AControl));
    dialog.UserProfile = UserProfile;
    dialog.OnFormShow = [&AControl](TfrmKovraGraphDate& ADialog) { LoadGraphDateDialog(ADialog, AControl); };
    const bool ok = (Exec ? Exec(dialog) : dialog.exec()) == QDialog::Accepted;
    if (ok)
        ApplyGraphDateDialog(dialog, AControl);
    if (ok)
        if (auto* widget = dynamic_cast<TZrKovraChartControlWidget*>(AControl.Host))
            widget->RepaintChart();
    return ok;
}

bool TKovraChartDialogs::GraphOption(TZrKovraChartControl& AControl) {
    TfrmKovraGraphOption dialog(KovraDialogParent(AControl));
    dialog.ChartControl = &AControl;
    dialog.UserProfile = UserProfile;
    return run(dialog, AControl);
}

bool TKovraChartDialogs::GraphAxes(TZrKovraChartControl& AControl) {
    TfrmKovraGraphAxes dialog(KovraDialogParent(AControl));
    dialog.ChartControl = &AControl;
    dialog.UserProfile = UserProfile;
    return run(dialog, AControl);
}

bool TKovraChartDialogs::FormatObject(TZrKovraChartUserObject& AObject) {
    QWidget* parent = AObject.Parent ? KovraDialogParent(*AObject.Parent) : nullptr;
    TfrmKovraGraphUOOption dialog(parent);
    dialog.UserObject = &AObject;
    const bool ok = (Exec ? Exec(dialog) : dialog.exec()) == QDialog::Accepted;
    if (ok && AObject.Parent)
        if (auto* widget = dynamic_cast<TZrKovraChartControlWidget*>(AObject.Parent->Host))
            widget->RepaintChart();
    return ok;
}

}  // namespace kovra
