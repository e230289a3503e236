/*
 * Shows text in a read-only box: either an indicator's explanation, composed by IndicaInfoMessage
 * and appended line by line under its own caption, or a single message that replaces the whole
 * text.
 */
#include "widgets/dialogs/UFrmMessage.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "widgets/dialogs/SettingsModels.h"

namespace widgets {

TfrmMessage::TfrmMessage(QWidget* AOwner) : QDialog(AOwner) {
    resize(428, 312);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    RichEdit1->setFont(font);
    layout->addWidget(RichEdit1);
}

void TfrmMessage::ShowIndicaInfoMessage(const std::string& AIndicaName, const std::string& ASummary,
                                        const std::string& AFunction, const std::string& ARule) {
    const TIndicaInfoText info = IndicaInfoMessage(AIndicaName, ASummary, AFunction, ARule);
    setWindowTitle(QString::fromUtf8(info.Caption));
    // Nothing is cleared first, so a second call adds its lines below those already shown.
    for (const std::string& line : info.Lines)
        RichEdit1->appendPlainText(QString::fromUtf8(line));
    // Appended text can leave the view scrolled down; going back to the start opens a long
    // explanation on its first line.
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TfrmMessage::ShowInfoMessage(const std::string& AInfoMessage) {
    RichEdit1->setPlainText(QString::fromUtf8(AInfoMessage));
}

}  // namespace widgets
