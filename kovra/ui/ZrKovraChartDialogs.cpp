/*
 * Shows the chart's dialogs modally, from making each one to freeing it. Each public call builds
 * its dialog over the chart's window, gives it what it works on and passes it to run, which
 * executes it and on OK applies the result and repaints the chart. Most dialogs work on the
 * control themselves and go through showOn; the date dialog is loaded and applied by functions
 * from outside.
 */
#include "kovra/ui/ZrKovraChartDialogs.h"

#include <QDialog>
#include <QPointer>

#include "core/ui/ModalSteps.h"
#include "kovra/ui/ZrKovraChartUOOption.h"
#include "kovra/ui/ZrKovraGraphAxes.h"
#include "kovra/ui/ZrKovraGraphDialogs.h"
#include "kovra/ui/ZrKovraGraphSeries.h"

namespace kovra {

// Null when the control has no host or its host is no widget; the dialog then opens without a
// parent.
QWidget* KovraDialogParent(const TZrKovraChartControl& AControl) { return dynamic_cast<QWidget*>(AControl.Host); }

// All callers share this one object, so a UserProfile or Exec set on it holds for each chart that
// uses it.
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

bool TKovraChartDialogs::run(QDialog* ADialog, TZrKovraChartControl* AControl, const std::function<void()>& AOnOk) {
    // Becomes null if the dialog is destroyed while it runs. ok is then false whatever the result,
    // and the final delete of null does nothing.
    const QPointer<QDialog> dialog(ADialog);
    // The dialog goes with the chart's window; nothing of either is touched then.
    const int result = Exec ? Exec(*ADialog) : core::ui::ExecWatched(ADialog, true).value_or(QDialog::Rejected);
    const bool ok = dialog && result == QDialog::Accepted;
    if (ok) {
        // Runs before the repaint, so that the new settings are drawn, and before the delete,
        // because it may still read the dialog.
        if (AOnOk)
            AOnOk();
        RepaintChartOf(AControl);
    }
    delete dialog.data();
    return ok;
}

// A dialog that works on the control itself and may write the profile.
template <class TDialog>
bool TKovraChartDialogs::showOn(TZrKovraChartControl& AControl) {
    auto* dialog = new TDialog(KovraDialogParent(AControl));
    dialog->ChartControl = &AControl;
    dialog->UserProfile = UserProfile;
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
    auto* dialog = new TfrmKovraGraphDate(KovraDialogParent(AControl));
    dialog->UserProfile = UserProfile;
    dialog->OnFormShow = [&AControl](TfrmKovraGraphDate& ADialog) { LoadGraphDateDialog(ADialog, AControl); };
    return run(dialog, &AControl, [&] { ApplyGraphDateDialog(*dialog, AControl); });
}

// An object without a control gives no parent window and nothing to repaint, which run accepts. No
// apply step is passed, as the dialog writes the object itself on OK.
bool TKovraChartDialogs::FormatObject(TZrKovraChartUserObject& AObject) {
    auto* dialog = new TfrmKovraGraphUOOption(AObject.Parent ? KovraDialogParent(*AObject.Parent) : nullptr);
    dialog->UserObject = &AObject;
    return run(dialog, AObject.Parent);
}

}  // namespace kovra
