#include "bond/base/ui/uZrB1Hint.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QTimer>

#include "core/ui/ZrQtBoundary.h"

namespace bond::base::ui {

TZrB1HintWindow::TZrB1HintWindow(QWidget* AOwner)
    : QWidget(AOwner, Qt::ToolTip | Qt::FramelessWindowHint),
      FHintTimer(new QTimer(this)),
      FSenseTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("B1HintWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette p = palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    setPalette(p);
    setAutoFillBackground(true);
    ControlAtCursor = [] { return QApplication::widgetAt(QCursor::pos()); };
    FHintTimer->setInterval(kHintMs);
    FSenseTimer->setInterval(kSenseMs);
    connect(FHintTimer, &QTimer::timeout, this, [this] { core::Guarded(this, [this] { Close(); }); });
    connect(FSenseTimer, &QTimer::timeout, this, [this] {
        core::Guarded(this, [this] {
            if (!MouseOverTarget())
                Close();
        });
    });
}

TZrB1HintWindow::~TZrB1HintWindow() = default;

void TZrB1HintWindow::SetIntervals(int AHintMs, int ASenseMs) {
    FHintTimer->setInterval(AHintMs);
    FSenseTimer->setInterval(ASenseMs);
}

bool TZrB1HintWindow::HintTimerActive() const { return FHintTimer->isActive(); }

bool TZrB1HintWindow::MouseOverTarget() const {
    QWidget* under = ControlAtCursor ? ControlAtCursor() : nullptr;
    // The target or a part of it (a scroll area's viewport).
    return under && FTarget && (under == FTarget || FTarget->isAncestorOf(under));
}

void TZrB1HintWindow::Init() {
    FThread.check();
    hide();
    FHintTimer->stop();
    FSenseTimer->stop();
}

void TZrB1HintWindow::Close() {
    FThread.check();
    if (FHintTimer->isActive() || isVisible())
        Init();
}

QSize TZrB1HintWindow::HintSize(const std::string& AHint) const {
    const QStringList lines = QString::fromStdString(AHint).split(QLatin1Char('\n'));
    const QFontMetrics metrics(font());
    QString longest;
    for (const QString& line : lines)
        if (line.size() > longest.size())
            longest = line;
    return {metrics.horizontalAdvance(longest) + static_cast<int>(longest.size()),
            (metrics.height() + 1) * static_cast<int>(lines.size()) - 2};
}

void TZrB1HintWindow::DoShowHint(const std::string& AHint, bool AAutoHide) {
    FThread.check();
    if (AHint.empty() || !MouseOverTarget()) {
        Close();
        return;
    }
    FHintTimer->stop();
    FSenseTimer->stop();
    hide();
    FText = AHint;
    resize(HintSize(AHint));
    show();
    update();
    if (AAutoHide)
        FHintTimer->start();
    FSenseTimer->start();
}

void TZrB1HintWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::ToolTipText));
    const QFontMetrics metrics(font());
    int y = metrics.ascent();
    for (const QString& line : QString::fromStdString(FText).split(QLatin1Char('\n'))) {
        p.drawText(0, y, line);
        y += metrics.height() + 1;
    }
}

}  // namespace bond::base::ui
