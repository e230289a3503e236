/*
 * Runs the K-line chart's forms and carries their answers back through IKLineDialogs, so the chart
 * works without knowing a form class. The asking methods share one path: fill the form, run it,
 * and copy results out after an accept, which leaves the caller's variables untouched on a cancel.
 * Forms that answer nothing are built and handed to ExecWatched. The drawing-tool picker differs:
 * it is an object the chart keeps, shows and hides. At startup the program-wide instances are put
 * in the slots through which the charts reach their dialogs.
 */
#include "quotes/charts/ui/KLineDialogsQt.h"

#include "core/log/uZrlog.h"
#include "core/log/ui/uChangeLogState.h"
#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "quotes/charts/ui/ChartForms.h"
#include "quotes/charts/ui/MinuteDialogsQt.h"
#include "quotes/charts/ui/UserDrawForms.h"
#include "widgets/dialogs/UFrmMessage.h"
#include "widgets/dialogs/UfrmMASettings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>

namespace quotes::charts::ui {

namespace {

// Adapts the floating tool form to the chart's picker interface and holds the form by value, so
// the form lives exactly as long as the picker.
class TPicker : public IKLineDrawToolPicker {
public:
    TPicker(IKLineDrawToolTarget& target, const gfx::ImageList* images) {
        form_.m_pBase = &target;
        // The pictures must be set before InitFrame, which returns at once without them.
        form_.m_imglist = images;
        form_.InitFrame();
    }
    // Detaches the target before form_ is destroyed: the form's handlers call through m_pBase and
    // skip the call when it is null.
    ~TPicker() override { form_.m_pBase = nullptr; }
    void SetPickerVisible(bool v) override {
        form_.setVisible(v);
        if (v)
            form_.raise();
    }
    bool PickerVisible() const override { return form_.isVisible(); }
    void SetLineType(int nType) override { form_.SetLineType(nType); }
    int LineType() const override { return form_.LineType(); }

private:
    TfrmUserDrawTypeSelect form_;
};

}  // namespace

bool TKLineDialogsQt::AskAreaStatRange(gfx::Point centre, double ANow, double& AStart, double& AEnd) {
    FThread.check();
    core::ui::HeapDialog<TFormAreaStat> f(ANow);
    // Puts the form's middle on the given point: with a centre x of 300 and a width of 200, the
    // left edge is at 200.
    f->move(centre.x - f->width() / 2, centre.y - f->height() / 2);
    if (f.Run() != QDialog::Accepted)
        return false;
    // Both getters apply the same test, so the caller gets either a start before its end or 0 for
    // both.
    AStart = f->StartDate();
    AEnd = f->EndDate();
    return true;
}

bool TKLineDialogsQt::AskUserText(gfx::Point at, const std::string& AInitial, std::string& AText) {
    FThread.check();
    core::ui::HeapDialog<TfrmUserDrawTextInput> d;
    d->SetEditingText(AInitial);
    d->move(at.x, at.y);
    if (d.Run() != QDialog::Accepted)
        return false;
    // The accepted text comes back trimmed, so " new " arrives as "new".
    AText = d->EditingText();
    return true;
}

bool TKLineDialogsQt::EditStockList(std::vector<std::string>& ACodes) {
    FThread.check();
    core::ui::HeapDialog<TFormUserStock> f;
    // The look-up goes in before SetStockList, which needs it to tell known codes from unknown
    // ones.
    f->ParentFrame = SecurityName;
    f->MasterPage = MasterPage;
    // The form works on a copy, because GetStockList rewrites the list it was given; ACodes
    // changes only after an accept.
    std::vector<std::string> codes = ACodes;
    f->SetStockList(&codes);
    if (f.Run() != QDialog::Accepted)
        return false;
    ACodes = *f->GetStockList();
    return true;
}

void TKLineDialogsQt::ShowPlayLog() {
    FThread.check();
    auto* f = new TfrmPlayLog;
    // Screen centre minus the form's own centre gives its top-left corner: (959, 539) less (199,
    // 149) puts a 400 by 300 form at (760, 390) on a 1920 by 1080 screen at the origin. Without a
    // screen the form is not moved.
    if (QScreen* s = QGuiApplication::primaryScreen())
        f->move(s->geometry().center() - f->rect().center());
    core::ui::ExecWatched(f);
}

bool TKLineDialogsQt::ControlKeyDown() const {
    // Asks for the keyboard's present state; keyboardModifiers() would give the state as of the
    // last event Qt handled.
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

void TKLineDialogsQt::ShowMASettings(indicators::TMACfgMgr& AMgr, widgets::IMAPreview& APreview, bool AIsVol) {
    FThread.check();
    core::ui::ExecWatched(new widgets::TfrmMASettings(AMgr, APreview, AIsVol, QApplication::activeWindow()));
}

void TKLineDialogsQt::ShowIndicaSettings(indicators::TIndexCfgMgr& AMgr, widgets::IIndicatorPreview& APreview,
                                         std::int32_t APaneIndexType) {
    FThread.check();
    core::ui::ExecWatched(
        new widgets::TfrmIndicaSettings(AMgr, APreview, APaneIndexType, QApplication::activeWindow()));
}

void TKLineDialogsQt::ShowIndicaInfo(const std::string& AName, const std::string& ASummary,
                                     const std::string& AFunction, const std::string& ARule) {
    FThread.check();
    auto* f = new widgets::TfrmMessage(QApplication::activeWindow());
    f->ShowIndicaInfoMessage(AName, ASummary, AFunction, ARule);
    core::ui::ExecWatched(f);
}

std::unique_ptr<IKLineDrawToolPicker> TKLineDialogsQt::CreateDrawToolPicker(IKLineDrawToolTarget& ATarget,
                                                                            const gfx::ImageList* AImages) {
    FThread.check();
    return std::make_unique<TPicker>(ATarget, AImages);
}

TKLineDialogsQt& ProgramKLineDialogs() {
    // Built at the first call and kept until the program ends, so the pointer stored at startup
    // stays valid.
    static TKLineDialogsQt dialogs;
    return dialogs;
}

}  // namespace quotes::charts::ui

void registerStartupChartsUi() {
    quotes::charts::KLineDialogs() = &quotes::charts::ui::ProgramKLineDialogs();
    quotes::charts::MinuteDialogs() = &quotes::charts::ui::ProgramMinuteDialogs();
}
