/*
 * Turns the quote layer's text, icon and button set into a QMessageBox, blocks until it is
 * answered and maps the Qt button back to a TMsgResult. ExecWatched gives no value when the box
 * goes away unanswered, and that case is folded into the default branch of the switch.
 */
#include "quotedata/ui/QuoteMessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"

namespace quotedata {

TMsgResult TQtQuoteMessageBox::ShowMessageBox(const std::string& AText, const std::string& ACaption, TMsgIcon AIcon,
                                              TMsgButtons AButtons) {
    FThread.check();
    auto* box = new QMessageBox(FParent ? FParent : QApplication::activeWindow());
    box->setObjectName(QStringLiteral("QuoteMessageBox"));
    core::ui::SetOutsideText(box, QString::fromUtf8(AText));
    box->setWindowTitle(QString::fromUtf8(ACaption));
    box->setIcon(AIcon == TMsgIcon::Error     ? QMessageBox::Critical
                 : AIcon == TMsgIcon::Warning ? QMessageBox::Warning
                                              : QMessageBox::NoIcon);
    if (AButtons == TMsgButtons::RetryCancel) {
        box->setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Retry);
        // Esc and the window's close button count as Cancel, so leaving the box is not taken for a
        // retry.
        box->setEscapeButton(QMessageBox::Cancel);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    // Watched: the window it is over may go while it waits (a close's answer then).
    switch (core::ui::ExecWatched(box).value_or(QMessageBox::NoButton)) {
        case QMessageBox::Retry:
            return TMsgResult::Retry;
        case QMessageBox::Cancel:
            return TMsgResult::Cancel;
        // NoButton lands here too: with Retry and Cancel on offer it becomes Cancel, which ends a
        // caller's retry loop.
        default:
            // Ok, or closed some other way while only Ok was offered.
            return AButtons == TMsgButtons::RetryCancel ? TMsgResult::Cancel : TMsgResult::Ok;
    }
}

}  // namespace quotedata
