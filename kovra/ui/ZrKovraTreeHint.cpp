#include "kovra/ui/ZrKovraTreeHint.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>

#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"

namespace kovra {

namespace {

// The glyph before an item's text takes this many pixels.
constexpr int kGlyphWidth = 14;

}  // namespace

TKovraTreeHint::TKovraTreeHint(QTreeWidget& ATree) : QObject(&ATree), FTree(ATree), FViewport(ATree.viewport()) {
    // Coarse timers may fire 5 per cent early.
    FOpenTimer.setTimerType(Qt::PreciseTimer);
    FCloseTimer.setTimerType(Qt::PreciseTimer);
    FOpenTimer.setSingleShot(true);
    FOpenTimer.setInterval(kOpenDelayMs);
    FCloseTimer.setSingleShot(true);
    FCloseTimer.setInterval(kCloseDelayMs);
    connect(&FOpenTimer, &QTimer::timeout, this, [this] { core::Guarded(&FTree, [&] { tryShow(); }); });
    connect(&FCloseTimer, &QTimer::timeout, this, [this] { Hide(); });
    FTree.viewport()->setMouseTracking(true);
    FTree.viewport()->installEventFilter(this);
    // Items go when the tree is filled again: the tooltip and its items with them.
    connect(FTree.model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { Hide(); });
    connect(FTree.model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { Hide(); });
}

TKovraTreeHint::~TKovraTreeHint() {
    qApp->removeEventFilter(this);
    delete FHint.data();
}

QLabel* TKovraTreeHint::Shown() const { return FShown ? FHint.data() : nullptr; }

void TKovraTreeHint::Hide() {
    qApp->removeEventFilter(this);
    FOpenTimer.stop();
    FCloseTimer.stop();
    if (FHint)
        FHint->hide();
    FShown = false;
    FNeedItem = nullptr;
    FLastItem = nullptr;
}

bool TKovraTreeHint::parentTooWide() const {
    const QWidget* parent = FTree.parentWidget();
    return parent && parent->width() > kMaxParentWidth;
}

QTreeWidgetItem* TKovraTreeHint::itemAt(const QPoint& APos) const {
    QTreeWidgetItem* item = FTree.itemAt(APos);
    if (!item || APos.x() < (TextLeft ? TextLeft(item) : FTree.visualItemRect(item).left() + kGlyphWidth))
        return nullptr;
    return item;
}

bool TKovraTreeHint::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched != FViewport.data()) {
        const QEvent::Type type = AEvent->type();
        if (FShown && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel ||
                       type == QEvent::WindowDeactivate))
            Hide();
        return false;
    }
    switch (AEvent->type()) {
        case QEvent::MouseMove:
            track(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
            break;
        case QEvent::Leave:
            // The tooltip shown under the cursor takes the pointer from the
            // viewport: it goes when the cursor has left the tree, not then.
            if (!FTree.viewport()->rect().contains(FTree.viewport()->mapFromGlobal(QCursor::pos())))
                Hide();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            Hide();
            break;
        case QEvent::ToolTip:
            // This tooltip stands in for the toolkit's.
            return true;
        default:
            break;
    }
    return false;
}

void TKovraTreeHint::track(const QPoint& APos) {
    FPos = APos;
    if (parentTooWide()) {
        Hide();
        return;
    }
    QTreeWidgetItem* item = itemAt(APos);
    if (!item) {
        Hide();
        return;
    }
    if (item == FLastItem || item == FNeedItem)
        return;
    FNeedItem = item;
    // While one shows, the next indicator's comes at once.
    if (FShown)
        tryShow();
    else
        FOpenTimer.start();
}

void TKovraTreeHint::tryShow() {
    if (!FTree.isVisible() || !FNeedItem || parentTooWide())
        return;
    QTreeWidgetItem* item = itemAt(FPos);
    if (item != FNeedItem) {
        Hide();
        FNeedItem = item;
        if (item)
            FOpenTimer.start();
        return;
    }
    if (FHint)
        FHint->hide();
    FShown = false;
    const QPoint global = FTree.viewport()->mapToGlobal(FPos);
    const bool front = QApplication::activeWindow() == FTree.window() &&
                       QApplication::widgetAt(global) == FTree.viewport() && (!MayShow || MayShow(global));
    const std::vector<std::string> lines = front && Lines ? Lines(item) : std::vector<std::string>{};
    FNeedItem = nullptr;
    if (lines.empty()) {
        // Nothing to show now (another window in front, the properties not
        // come yet): asked again while the cursor rests on the item.
        FNeedItem = item;
        FLastItem = nullptr;
        FOpenTimer.start();
        return;
    }
    if (!FHint) {
        // Clicks and keys pass it by, to what lies under it.
        FHint = new QLabel(nullptr, Qt::ToolTip | Qt::WindowTransparentForInput);
        FHint->setAttribute(Qt::WA_TransparentForMouseEvents);
        FHint->setAttribute(Qt::WA_ShowWithoutActivating);
        FHint->setObjectName(QStringLiteral("lblKovraPropsHint"));
        FHint->setAutoFillBackground(true);
        FHint->setBackgroundRole(QPalette::ToolTipBase);
        FHint->setForegroundRole(QPalette::ToolTipText);
        FHint->setMargin(5);
    }
    QString text;
    for (const std::string& line : lines)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromUtf8(line);
    core::ui::SetOutsideText(FHint, text);
    FHint->adjustSize();
    FHint->move(global);
    FHint->show();
    FShown = true;
    // Any press of the program's hides it, as the toolkit's tooltip goes.
    qApp->installEventFilter(this);
    FLastItem = item;
    FCloseTimer.start();
}

}  // namespace kovra
