/*
 * Shows the intraday charts' indicator explanation in a message form owned by the active window,
 * and holds the one program-wide instance that startup hands to those charts.
 */
#include "quotes/charts/ui/MinuteDialogsQt.h"

#include "core/ui/ModalSteps.h"
#include "widgets/dialogs/UFrmMessage.h"

#include <QApplication>

namespace quotes::charts::ui {

void TMinuteDialogsQt::ShowIndicaInfo(const std::string& AName, const std::string& ASummary,
                                      const std::string& AFunction, const std::string& ARule) {
    FThread.check();
    auto* f = new widgets::TfrmMessage(QApplication::activeWindow());
    f->ShowIndicaInfoMessage(AName, ASummary, AFunction, ARule);
    core::ui::ExecWatched(f);
}

TMinuteDialogsQt& ProgramMinuteDialogs() {
    // A local static, so every call answers the same object.
    static TMinuteDialogsQt dialogs;
    return dialogs;
}

}  // namespace quotes::charts::ui
