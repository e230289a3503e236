/*
 * Shows a message above a read-only list and lets the user accept, refuse or copy the list. The
 * caller sets the message and list, opens the dialog and reads its result; closing it by any
 * result empties the list, so the list has to be set again before the next opening. Button texts
 * are picked by language on construction and again at each showing. Copying reports through a
 * replaceable callback and does not end the dialog.
 */
#include "timeseries/ui/ZrTimeSeriesMessageBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"

namespace timeseries {

TfrmTimeSeriesMessageBox::TfrmTimeSeriesMessageBox(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("frmTimeSeriesMessageBox"));
    setWindowTitle(QStringLiteral("财务纵比"));
    // Set before any button can be clicked. Whoever replaces it must supply a callable function,
    // because Copy calls it without testing it.
    Inform = [this](const std::string& AText) {
        core::ui::OpenBox(this, core::ui::BoxKind::Information, QString::fromStdString(GetAddInCaption()),
                          QString::fromStdString(AText), 0, {});
    };
    FCaption = new QLabel(this);
    FCaption->setObjectName(QStringLiteral("lblCaption"));
    FCaption->setWordWrap(true);
    FList = new QPlainTextEdit(this);
    FList->setObjectName(QStringLiteral("mmShowText"));
    FList->setReadOnly(true);
    FList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FCopy = new QPushButton(this);
    FCopy->setObjectName(QStringLiteral("btnCopy"));
    // With auto-default off here and on Cancel, Enter still goes to the default OK button when one
    // of those two has the focus.
    FCopy->setAutoDefault(false);
    FOK = new QPushButton(this);
    FOK->setObjectName(QStringLiteral("BtnOK"));
    FOK->setDefault(true);
    FCancel = new QPushButton(this);
    FCancel->setObjectName(QStringLiteral("BtnCancel"));
    FCancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FCaption);
    layout->addWidget(FList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FCopy);
    buttons->addWidget(FOK);
    buttons->addWidget(FCancel);
    layout->addLayout(buttons);
    connect(FCopy, &QPushButton::clicked, this, [this] { Copy(); });
    connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The finished signal comes after accept as well as reject, so List() returns an empty string
    // once the dialog has closed.
    connect(this, &QDialog::finished, this, [this] { FList->clear(); });
    resize(290, 277);
    // Must follow the creation of the buttons, which have no text until this call.
    UpdateUILanguage();
}

void TfrmTimeSeriesMessageBox::SetMessage(const std::string& AText) { core::ui::SetOutsideText(FCaption, AText); }
void TfrmTimeSeriesMessageBox::SetList(const std::string& AText) { FList->setPlainText(QString::fromStdString(AText)); }
std::string TfrmTimeSeriesMessageBox::List() const { return FList->toPlainText().toStdString(); }

void TfrmTimeSeriesMessageBox::UpdateUILanguage() {
    FOK->setText(QString::fromStdString(PickByLanguage("确定(&O)", "&OK")));
    FCancel->setText(QString::fromStdString(PickByLanguage("取消(&C)", "&Cancel")));
    FCopy->setText(QString::fromStdString(PickByLanguage("复制(&C)", "&Copy")));
}

// Takes the text from the list widget itself, so it copies what is displayed at that moment, as
// plain text.
void TfrmTimeSeriesMessageBox::Copy() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(FList->toPlainText());
    Inform(PickByLanguage("列表已经复制到剪贴板", "Data has been copied to clipboard"));
}

// The language may have changed since construction when one dialog object is shown repeatedly, so
// the texts are set before the base class handles the event.
void TfrmTimeSeriesMessageBox::showEvent(QShowEvent* AEvent) {
    UpdateUILanguage();
    QDialog::showEvent(AEvent);
}

}  // namespace timeseries
