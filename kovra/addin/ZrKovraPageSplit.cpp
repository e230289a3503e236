#include "kovra/addin/ZrKovraPageSplit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "kovra/core/ZrKovraCommon.h"

namespace kovra {

namespace {

QToolButton* makeButton(QWidget* AParent, const char* AName, Qt::ArrowType AArrow) {
    auto* button = new QToolButton(AParent);
    button->setObjectName(QString::fromUtf8(AName));
    button->setFixedSize(18, 17);
    button->setAutoRaise(true);
    if (AArrow != Qt::NoArrow)
        button->setArrowType(AArrow);
    return button;
}

}  // namespace

TKovraPageSplit::TKovraPageSplit(QObject* AParent) : QObject(AParent) {}

QWidget* TKovraPageSplit::MakeWorkFileButtons(QWidget* AParent) {
    FThread.check();
    auto* buttons = new QWidget(AParent);
    auto* layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FButtons[2] = makeButton(buttons, "btnKovraRightArrow", Qt::RightArrow));
    layout->addWidget(FButtons[3] = makeButton(buttons, "btnKovraRightBottomArrow", Qt::NoArrow));
    layout->addStretch(1);
    return buttons;
}

void TKovraPageSplit::Attach(QSplitter* ASplit, QTabWidget* ALeftTabs) {
    FThread.check();
    FSplit = ASplit;
    FSplit->setHandleWidth(kHandle);
    auto* corner = new QWidget(ALeftTabs);
    auto* layout = new QHBoxLayout(corner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FButtons[1] = makeButton(corner, "btnKovraLeftBottomArrow", Qt::NoArrow));
    layout->addWidget(FButtons[0] = makeButton(corner, "btnKovraLeftArrow", Qt::LeftArrow));
    ALeftTabs->setCornerWidget(corner, Qt::TopRightCorner);
    FButtons[1]->setIcon(FSplit->style()->standardIcon(QStyle::SP_MediaSeekBackward));
    FButtons[3]->setIcon(FSplit->style()->standardIcon(QStyle::SP_MediaSeekForward));
    connect(FButtons[0], &QToolButton::clicked, this, [this] { Restore(); });
    connect(FButtons[2], &QToolButton::clicked, this, [this] { Restore(); });
    connect(FButtons[1], &QToolButton::clicked, this, [this] { SetPosition(0); });
    connect(FButtons[3], &QToolButton::clicked, this, [this] { SetPosition(Width()); });
    connect(FSplit, &QSplitter::splitterMoved, this, [this] { updateButtons(); });
    // The usual split holds as the frame's width changes.
    FSplit->installEventFilter(this);
    updateButtons();
}

int TKovraPageSplit::Width() const {
    int width = 0;
    for (int s : FSplit->sizes())
        width += s;
    return width > 0 ? width : std::max(0, FSplit->width() - kHandle);
}

int TKovraPageSplit::Position() const { return FSplit->sizes().value(0); }

void TKovraPageSplit::SetPosition(int APosition) {
    FThread.check();
    const int width = Width();
    const int left = std::clamp(APosition, 0, width);
    FSplit->setSizes({left, width - left});
    updateButtons();
}

void TKovraPageSplit::Restore() { SetPosition(int(std::lround(FPercent * Width()))); }

bool TKovraPageSplit::IsLeftOfSplit(const QPoint& AGlobalPos) const {
    return FSplit && Position() >= FSplit->mapFromGlobal(AGlobalPos).x();
}

// At the left edge only the right pane's buttons; at the right edge only the
// catalogue's; at the usual split the two that move to an edge; otherwise
// all but the one that moves away from the usual split.
void TKovraPageSplit::updateButtons() {
    const int width = Width();
    const int position = Position();
    std::array<bool, 4> show{true, true, true, true};
    if (position <= 0)
        show = {false, false, true, true};
    else if (position >= width)
        show = {true, true, false, false};
    else if (width > 0 && std::abs(double(position) / width - FPercent) <= 0.01)
        show = {false, true, false, true};
    else if (double(position) / std::max(1, width) > FPercent)
        show = {true, true, false, true};
    else
        show = {false, true, true, true};
    for (std::size_t i = 0; i < FButtons.size(); ++i)
        FButtons[i]->setVisible(show[i]);
}

void TKovraPageSplit::UpdateCaptions() {
    FThread.check();
    const auto text = [](const char* ACn, const char* AEn) {
        return QString::fromUtf8(SelectTextByLanguage(ACn, AEn));
    };
    FButtons[0]->setToolTip(text("缺省模式显示指标", "View series in default mode"));
    FButtons[1]->setToolTip(text("全屏显示指标", "View series in full screen mode"));
    FButtons[2]->setToolTip(text("缺省模式显示模板", "Viwe template in full screen mode"));
    FButtons[3]->setToolTip(text("全屏显示指标", "View series in full screen mode"));
}

bool TKovraPageSplit::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FSplit && AEvent->type() == QEvent::Resize)
        updateButtons();
    return false;
}

}  // namespace kovra
