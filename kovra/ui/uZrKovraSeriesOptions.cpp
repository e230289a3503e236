/*
 * Builds a dialog that edits three values of a state object: decimals, description and identifier.
 * The constructor creates the widgets, loads them from the state through showOptions and only then
 * connects the buttons. OK copies the widgets back into the state and, if the box is ticked and a
 * profile was given, into that profile too. Reset changes the state itself and reloads the widgets
 * from it. The state is held by reference and the profile by plain pointer, so both must outlive
 * the dialog.
 */
#include "kovra/ui/uZrKovraSeriesOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/ui/ZrKovraUi.h"

namespace kovra {

namespace {

// The literals are UTF-8, hence fromUtf8; the language is read once per caption, while the
// constructor runs.
QString seriesOptionsText(const char* ACn, const char* AEn) {
    return QString::fromUtf8(SelectTextByLanguage(ACn, AEn));
}

QLabel* makeSeriesOptionsLabel(QWidget* AOwner, const char* AName, const QString& AText) {
    auto* l = new QLabel(AText, AOwner);
    l->setObjectName(QString::fromLatin1(AName));
    return l;
}

}  // namespace

TfrmKovraSeriesOptions::TfrmKovraSeriesOptions(TZrKovraState& AState, TZrKovraState* AUserProfile, QWidget* AParent)
    : QDialog(AParent), FState(AState), FUserProfile(AUserProfile) {
    setObjectName(QStringLiteral("frmKovraSeriesOptions"));
    setWindowTitle(seriesOptionsText("新指标选项", "New Series Options"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(makeSeriesOptionsLabel(this, "LblDecimals", seriesOptionsText("小数位", "Deci&mals")), 0, 0);
    FDecimals = new QSpinBox(this);
    FDecimals->setObjectName(QStringLiteral("SEDecimals"));
    // The range also limits what showOptions can display: a state with 9 decimals shows as 6, and
    // OK then writes 6 back.
    FDecimals->setRange(0, 6);
    FDecimals->setValue(2);
    grid->addWidget(FDecimals, 0, 1);
    grid->addWidget(makeSeriesOptionsLabel(this, "Label2", QStringLiteral("(0 to 6)")), 0, 2);
    grid->addWidget(makeSeriesOptionsLabel(this, "LblDesc", seriesOptionsText("指标名称", "&Descriptions")), 1, 0);
    FDescription = new QLineEdit(this);
    FDescription->setObjectName(QStringLiteral("EdDes"));
    grid->addWidget(FDescription, 1, 1, 1, 2);
    grid->addWidget(makeSeriesOptionsLabel(this, "LblId", seriesOptionsText("指标ID", "&Identifies")), 2, 0);
    FIdentifier = new QLineEdit(this);
    FIdentifier->setObjectName(QStringLiteral("EdId"));
    grid->addWidget(FIdentifier, 2, 1, 1, 2);
    layout->addLayout(grid);
    FUseForNew = new QCheckBox(seriesOptionsText("默认配置", "&Use for New Operations"), this);
    FUseForNew->setObjectName(QStringLiteral("CBUFNO"));
    layout->addWidget(FUseForNew);
    auto* row = new QHBoxLayout;
    FReset = new QPushButton(seriesOptionsText("重置(&R)", "&Reset..."), this);
    FReset->setObjectName(QStringLiteral("BtnReset"));
    // A QPushButton in a dialog is auto-default, so with the focus on it Enter would press it;
    // switching that off leaves Enter to OK.
    FReset->setAutoDefault(false);
    row->addWidget(FReset);
    row->addStretch(1);
    FOk = new QPushButton(seriesOptionsText("确定(&O)", "&OK"), this);
    FOk->setObjectName(QStringLiteral("BtnOK"));
    FOk->setDefault(true);
    auto* cancel = new QPushButton(seriesOptionsText("取消(&C)", "&Cancel"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    cancel->setAutoDefault(false);
    row->addWidget(FOk);
    row->addWidget(cancel);
    layout->addLayout(row);
    SetFormFontByLanguage(this);
    // Replaces the provisional 2 decimals and fills the two text fields, so the form opens with
    // the state's own values.
    showOptions();
    connect(FOk, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { okClicked(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FReset, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { resetClicked(); }); });
}

void TfrmKovraSeriesOptions::showOptions() {
    FDecimals->setValue(FState.Decimals);
    FDescription->setText(QString::fromStdString(FState.Description));
    FIdentifier->setText(QString::fromStdString(FState.Identifier));
}

void TfrmKovraSeriesOptions::okClicked() {
    FThread.check();
    // One writer serves both targets, so the state and the profile get the same values. Blanks
    // around the texts are cut, those inside stay: "  a b " is stored as "a b".
    const auto write = [this](TZrKovraState& ATo) {
        ATo.Decimals = FDecimals->value();
        ATo.Description = FDescription->text().trimmed().toStdString();
        ATo.Identifier = FIdentifier->text().trimmed().toStdString();
    };
    write(FState);
    // The profile is optional, so the pointer is tested before the box; without one, a ticked box
    // has no effect.
    if (FUserProfile && FUseForNew->isChecked())
        write(*FUserProfile);
    accept();
}

// Works on the state, not just on the widgets: edits not yet confirmed are lost, and a later
// Cancel does not bring the earlier values back. The user profile is left alone.
void TfrmKovraSeriesOptions::resetClicked() {
    FThread.check();
    FState.SeriesOptionsReset();
    showOptions();
}

}  // namespace kovra
