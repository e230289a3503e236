#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QWidget>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/WindowSurface.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"

class QMenu;
class QScrollBar;

// The time-series grid on screen: painted from its model through a window
// surface, cells picked by the mouse, scrolled by the wheel (Shift or a
// sideways wheel: the columns), the arrow and page keys and its scroll
// bars, the five actions on a popup menu and the actions' questions as
// message boxes and a save dialog.
namespace timeseries {

class TZrTimeSeriesGridView : public QWidget, public ITimeSeriesGridDialogs {
public:
    explicit TZrTimeSeriesGridView(QWidget* AParent = nullptr);
    ~TZrTimeSeriesGridView() override;

    TZrTimeSeriesGrid& grid() { return *FGrid; }
    // Binds and repaints after the model changed.
    void Rebind();
    void Redraw();
    const gfx::Bitmap& surface() const { return FSurface.bitmap(); }
    QMenu* PopupMenu() const { return FMenu; }
    QScrollBar* HorzScrollBar() const { return FHorz; }
    QScrollBar* VertScrollBar() const { return FVert; }
    // Scrolls the first scrolled-in column (row) to AValue, kept within
    // what shows the last one.
    void ScrollToCol(int AValue);
    void ScrollToRow(int AValue);
    // A click on an indicator's help glyph, with its node id.
    std::function<void(std::uint32_t ANodeId)> OnShowHelp;

    // ITimeSeriesGridDialogs
    void Information(const std::string& AText, const std::string& ACaption) override;
    TAnswer AskYesNoCancel(const std::string& AText, const std::string& ACaption) override;
    std::string SaveFileName(const std::string& AProposed, const std::string& AFilter) override;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void Safely(const char* AWhere, const std::function<void()>& AStep);
    void UpdateMenuCaptions();
    // The grid's own area (the client less the bars shown) and the bars'
    // ranges after a change of size or contents.
    QSize GridArea() const;
    void UpdateScrollBars();
    // Moves a first scrolled-in index within [AFixed, AMax] and repaints when it moved.
    void ScrollFirst(int& AFirst, int AValue, int AFixed, int AMax);

    std::unique_ptr<TZrTimeSeriesGrid> FGrid;
    gfx::WindowSurface FSurface;
    gfx::Bitmap FMeasureBitmap{1, 1};
    std::unique_ptr<gfx::Canvas> FMeasure;
    QMenu* FMenu = nullptr;
    QScrollBar* FHorz = nullptr;
    QScrollBar* FVert = nullptr;
    bool FUpdatingBars = false;
};

}  // namespace timeseries
