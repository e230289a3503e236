#pragma once

#include <array>

#include <QObject>

#include "platform/thread/ThreadAffinity.h"

class QPoint;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;

// The split between the economic database page's catalogue and its work
// file: where it stands, the usual place it returns to (28 per cent of the
// width), and the four buttons that move it: 0 back from the right, 1 to
// the left edge (both at the catalogue's tabs), 2 back from the left, 3 to
// the right edge (both above the work file). Main thread only; a child of
// the page, which owns the widgets.
namespace kovra {

class TKovraPageSplit : public QObject {
public:
    // The width of the page's split handles.
    static constexpr int kHandle = 7;

    explicit TKovraPageSplit(QObject* AParent);

    // The row of buttons 2 and 3, for the work file's pane.
    QWidget* MakeWorkFileButtons(QWidget* AParent);
    // Takes the split and puts buttons 0 and 1 at the catalogue tabs' corner.
    void Attach(QSplitter* ASplit, QTabWidget* ALeftTabs);
    QSplitter* Splitter() const { return FSplit; }

    // The catalogue's width; the whole width the two panes share.
    int Position() const;
    int Width() const;
    void SetPosition(int APosition);
    // Back to the usual place.
    void Restore();
    bool AtRightEdge() const { return FSplit && Position() >= Width(); }
    // Whether a screen point lies left of the split.
    bool IsLeftOfSplit(const QPoint& AGlobalPos) const;
    QToolButton* Button(int AIndex) const { return FButtons[static_cast<std::size_t>(AIndex & 3)]; }
    // The buttons' tips in the interface language.
    void UpdateCaptions();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void updateButtons();

    QSplitter* FSplit = nullptr;
    double FPercent = 0.28;
    std::array<QToolButton*, 4> FButtons{};
    platform::ThreadAffinity FThread;
};

}  // namespace kovra
