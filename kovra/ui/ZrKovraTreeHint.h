#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The property tooltip of an indicator tree: shown once the cursor has
// rested on an indicator's text for three seconds, gone after six, moved at
// once to another indicator while one shows. Nothing shows over the glyph
// area, for items without lines (folders, indicators without properties),
// while the tree's parent is wider than 1000 pixels, or unless the tree's
// window is the active one and the tree lies under the cursor. Main thread.
namespace kovra {

class TKovraTreeHint : public QObject {
public:
    static constexpr int kOpenDelayMs = 3000;
    static constexpr int kCloseDelayMs = 6000;
    static constexpr int kMaxParentWidth = 1000;

    explicit TKovraTreeHint(QTreeWidget& ATree);
    ~TKovraTreeHint() override;

    // The tooltip's lines for an item; none: no tooltip.
    std::function<std::vector<std::string>(QTreeWidgetItem*)> Lines;
    // Where an item's text starts past its glyph (viewport x); empty: 14
    // pixels past the item's rectangle, for a tree that draws its own rows.
    std::function<int(QTreeWidgetItem*)> TextLeft;
    // What the owner adds to the rules (its page on show, the cursor left of
    // its splitter); empty: always.
    std::function<bool(const QPoint& AGlobalPos)> MayShow;

    // The tooltip shown now (null for none) and the item it belongs to.
    QLabel* Shown() const;
    QTreeWidgetItem* ShownItem() const { return FShown ? FLastItem : nullptr; }
    void Hide();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // The item under a viewport position whose text (past the glyph) it is on.
    QTreeWidgetItem* itemAt(const QPoint& APos) const;
    void track(const QPoint& APos);
    void tryShow();
    bool parentTooWide() const;

    QTreeWidget& FTree;
    // Kept apart: events still come while the tree is being destroyed, when
    // it must not be asked for its viewport.
    QPointer<QWidget> FViewport;
    QTimer FOpenTimer;
    QTimer FCloseTimer;
    QPointer<QLabel> FHint;
    bool FShown = false;
    QTreeWidgetItem* FLastItem = nullptr;
    QTreeWidgetItem* FNeedItem = nullptr;
    QPoint FPos;
};

}  // namespace kovra
