#include "bond/calc/ui/ufrmBCDetailCalcBase.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "bond/calc/ui/uZrBCRepoBox.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::calc::ui {

namespace {

// The floating form's width, and what ">>" adds to it.
constexpr int kMiniWidth = 970, kMiniDetailGrowth = 247, kMiniInfoGrowth = 400;
// The side panel's width while docked.
constexpr int kDockedInfoWidth = 260;

}  // namespace

std::pair<int, int> ExpandBCMiniForm(QWidget& AForm, int AGrowWidth, int AGrowHeight) {
    const QRect screen = AForm.screen() ? AForm.screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    QRect frame = AForm.geometry();
    const int height = std::min(frame.height() + AGrowHeight, screen.height());
    const int width = std::min(frame.width() + AGrowWidth, screen.width());
    const int addedH = height - frame.height(), addedW = width - frame.width();
    int top = frame.top(), left = frame.left();
    if (top + height > screen.bottom() + 1 - 30)
        top = std::max(screen.top(), screen.bottom() + 1 - 30 - height);
    if (AGrowWidth > 0 && left + width > screen.right() + 1)
        left = std::max(screen.left(), screen.right() + 1 - width);
    AForm.setGeometry(left, top, width, height);
    return {addedH, addedW};
}

int BCGridRowsHeight(const TZrBCGrid& AGrid) {
    int height = 0;
    for (int row = 0; row < AGrid.RowCount(); ++row)
        if (const int h = AGrid.RowHeight(row); h >= 0)
            height += h + AGrid.GridLineWidth();
    return height;
}

QVBoxLayout* BCColumnLayout(QWidget* AWidget) {
    auto* layout = new QVBoxLayout(AWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QWidget* BCButtonBar(QWidget* AParent, const char* AName, std::initializer_list<QWidget*> ALeft,
                     std::initializer_list<QWidget*> ARight) {
    QWidget* bar = BCPanel(AParent, AName);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : ALeft)
        layout->addWidget(w);
    layout->addStretch(1);
    for (QWidget* w : ARight)
        layout->addWidget(w);
    return bar;
}

TfrmBCDetailCalcBase::TfrmBCDetailCalcBase(QWidget* AParent, QWidget* ACompareParent)
    : TfrmCalcBase(AParent, ACompareParent ? ACompareParent : new QWidget) {
    pnlCompare = CompareParent();
    pnlCompare->setObjectName(QStringLiteral("pnlCompare"));
    if (!ACompareParent)
        pnlCompare->setParent(this);
    pnlDetail = BCPanel(this, "pnlDetail");
    auto* detail = new QHBoxLayout(pnlDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    btnDetail = new QPushButton(QStringLiteral(">>"), pnlDetail);
    btnDetail->setObjectName(QStringLiteral("btnDetail"));
    detail->addWidget(btnDetail);
    pnlDetail->hide();
    QObject::connect(btnDetail, &QPushButton::clicked, this,
                     [this] { core::Guarded(this, [&] { btnDetailClick(); }); });
}

void TfrmBCDetailCalcBase::SetDetailParts(QWidget* ACalc, QWidget* AInfo) {
    FCalc = ACalc;
    FInfo = AInfo;
}

bool TfrmBCDetailCalcBase::ShowDetail() const { return btnDetail->text() == QStringLiteral("<<"); }

void TfrmBCDetailCalcBase::DockCompare() {
    if (!FCalc)
        return;
    FCalc->setFixedHeight(std::max(CalcPartHeight(), 1));
    pnlCompare->setMinimumHeight(0);
    pnlCompare->setMaximumHeight(QWIDGETSIZE_MAX);
}

void TfrmBCDetailCalcBase::SetFrameType(TZrBCFrameType AValue) {
    FThread.check();
    QWidget* form = BCMiniFormOf(this);
    if (AValue == ftBCFloat && !form)
        AValue = ftBCMax;
    TfrmCalcBase::SetFrameType(AValue);
    const bool floating = AValue == ftBCFloat;
    QWidget& frozen = floating ? *form : *this;
    frozen.setUpdatesEnabled(false);
    pnlCompare->setVisible(!floating);
    btnTypeChange->setVisible(!floating);
    pnlDetail->setVisible(floating);
    if (FInfo) {
        if (!floating)
            FInfo->setFixedWidth(kDockedInfoWidth);
        FInfo->setVisible(!floating);
    }
    if (floating) {
        btnDetail->setText(QStringLiteral(">>"));
        form->resize(kMiniWidth, ContentHeight() + 1);
    } else {
        DockCompare();
    }
    frozen.setUpdatesEnabled(true);
}

void TfrmBCDetailCalcBase::btnDetailClick() {
    FThread.check();
    QWidget* form = BCMiniFormOf(this);
    if (!form)
        return;
    setUpdatesEnabled(false);
    if (ShowDetail()) {
        form->resize(form->width() - (FInfo && FInfo->isVisible() ? FInfo->width() : 0), ContentHeight());
        if (FInfo)
            FInfo->hide();
        pnlCompare->hide();
        btnDetail->setText(QStringLiteral(">>"));
    } else {
        const auto [addedH, addedW] = ExpandBCMiniForm(*form, FInfo ? kMiniInfoGrowth : 0, kMiniDetailGrowth);
        pnlCompare->setFixedHeight(std::max(0, addedH));
        pnlCompare->show();
        if (FInfo) {
            FInfo->setFixedWidth(std::max(0, addedW));
            FInfo->show();
        }
        btnDetail->setText(QStringLiteral("<<"));
    }
    setUpdatesEnabled(true);
}

void TfrmBCDetailCalcBase::GridConfigLoaded() {
    FThread.check();
    if (pnlCompare->property("Tag").toInt() == 0)
        DockCompare();
    if (FrameType() == ftBCFloat)
        if (QWidget* form = BCMiniFormOf(this))
            form->resize(form->width(), ContentHeight() + (ShowDetail() ? pnlCompare->height() : 0));
}

}  // namespace bond::calc::ui
