#pragma once

// TZrB1SizePanel: a panel at one edge of its parent whose inner edge is a
// size bar: dragging the bar resizes the panel, a click on the bar's hot
// spot (a grip of a share of the bar's length) collapses it to the bar and
// a second click restores it. The bond frames hold their parameter and
// detail panels in it. Main thread only.

#include <QWidget>
#include <functional>

#include "platform/thread/ThreadAffinity.h"

namespace bond::base::ui {

class TZrB1SizePanel : public QWidget {
public:
    enum class Edge { Top, Bottom, Left, Right };

    explicit TZrB1SizePanel(Edge AEdge, QWidget* AParent = nullptr);

    // What the panel holds.
    QWidget* Content() const { return FContent; }
    Edge PanelEdge() const { return FEdge; }
    int SizeBarWidth() const { return FBarWidth; }
    void SetSizeBarWidth(int APixels);
    // The hot spot's length, in percent of the bar's.
    int HotSpotSizePercent() const { return FHotSpotPercent; }
    void SetHotSpotSizePercent(int APercent);
    // The panel's size across its edge (its height for Top and Bottom).
    int PanelSize() const { return FSize; }
    void SetPanelSize(int APixels);

    bool IsHotSpotClosed() const { return FClosed; }
    void CloseHotSpot();
    void RestoreHotSpot();
    // Where the hot spot lies on the bar, in the panel's coordinates.
    QRect HotSpotRect() const;
    QRect SizeBarRect() const;

    // A click on the hot spot (after the panel collapsed or came back).
    std::function<void(TZrB1SizePanel&)> OnHotSpotClick;
    // The panel changed its size (a drag, a collapse, a restore).
    std::function<void(TZrB1SizePanel&)> OnResize;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool Vertical() const { return FEdge == Edge::Top || FEdge == Edge::Bottom; }
    void Apply();

    Edge FEdge;
    QWidget* FContent;
    int FBarWidth = 7;
    int FHotSpotPercent = 60;
    int FSize = 120;
    bool FClosed = false;
    bool FDragging = false;
    int FDragStart = 0;
    int FDragSize = 0;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::base::ui
