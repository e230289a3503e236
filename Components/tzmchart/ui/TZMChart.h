#pragma once

// TZMChart: the chart control as a Qt widget. It keeps three layers as
// bitmaps (watermark, chart, tool), shows them colour-keyed (white is
// transparent, so drawing white erases), draws the chart through its core
// and places the legend check boxes the layout computed. Above the layers
// sits the tool panel; mouse, wheel and key events reach the core as
// chart-image points, and the picture exports to files and the clipboard.

#include "Components/tzmchart/uZrZMChart.h"
#include "platform/gfx/Bitmap.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QDialog;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class QToolButton;

namespace gfx {
class ImageCanvas;
}

namespace tzmchart {

class TWater;

class TZMChart : public QWidget, public TZMChartCore {
public:
    explicit TZMChart(QWidget* parent = nullptr);
    ~TZMChart() override;

    // Bounds, layout and a full repaint of the chart layer.
    void Draw();
    void Redraw() override { Draw(); }
    // A repaint with the current bounds.
    void Repaint();
    // Message boxes of the series collection; the default shows one.
    void SetNotifier(std::function<void(const std::string&)> notify);

    const gfx::Bitmap& ChartLayer() const { return FChartLayer; }
    const gfx::Bitmap& ToolLayer() const { return FToolLayer; }
    const gfx::Bitmap& WaterLayer() const { return FWaterLayer; }
    const std::vector<QCheckBox*>& LegendChecks() const { return FChecks; }
    // One check line per series, right-aligned, while ShowSeriesListBox is
    // set, the chart has several series and some of them have points.
    QListWidget* SeriesListBox() const { return FList; }
    // Height of the tool panel above the picture (0 when hidden).
    int PanelHeight() const;

    // --- toolbar and menus --------------------------------------------------------
    QToolBar* ToolBar() const { return FToolBar; }
    QToolButton* Button(int i) const { return FButtons[std::size_t(i)]; }
    QMenu* MenuPointer() const { return FMenuPointer; }
    QMenu* MenuBtnFeature() const { return FMenuBtnFeature; }
    QMenu* MenuExport() const { return FMenuExport; }
    QMenu* MenuFeature() const { return FMenuFeature; }
    QMenu* MenuSelectImg() const { return FMenuSelectImg; }
    // The menu that popped up last (tests look at it instead of a screen).
    QMenu* LastPopup() const { return FLastPopup; }
    void SetBtnEnabledList(const std::vector<std::string>& v);
    QPlainTextEdit* NoteEditor() const { return FEdit; }

    // --- export ---------------------------------------------------------------------
    // The picture on screen: the watermark under the chart layer (ANDed, so
    // it shows through white), without the tool layer.
    gfx::Bitmap CompositeBitmap() const;
    // Throws EWriteError when the file cannot be written.
    void SaveToPictureFile(const std::string& fileName) override;
    void SaveToClipboard() override;
    // The metafile to `fileName`, or to the clipboard (beside a bitmap) when empty.
    void SaveToEmf(const std::string& fileName);
    // Asks for a name (the service below) and saves.
    void SaveToFile() override;
    // The save dialog: a name and the chosen filter (1 BMP, 2 JPEG, 3 EMF),
    // or nothing when cancelled. Tests answer without a modal window.
    std::function<std::optional<std::pair<std::string, int>>()> AskSaveName;

    // Runs a modal dialog (tests answer without a window).
    std::function<int(QDialog&)> ExecDialog;
    // The date picker of the null-date buttons (the standard one by default).
    std::function<std::optional<double>(double)> PickDate;

    // The full setup dialog.
    void ChartEdit() override;

    // --- watermark ------------------------------------------------------------------
    // False (after the message) when the file does not exist.
    bool SetWaterFile(const std::string& file) override;
    void DrawWater(bool panZoom);
    TWater& Water() { return *FWater; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

    void PopupMenu(TChartMenu menu, int x, int y) override;
    void ShowHintText(const std::string& text, int x, int y) override;
    void StartClickTimer(int ms) override;
    void NoteEditorChanged() override;
    void OpenFeatureDialog() override;
    void RepaintNow() override { Repaint(); }

private:
    void syncChecks();
    void syncSeriesList();
    void syncToolbar();
    void syncCursor();
    void ensureLayers();
    void buildToolbar();
    void buildMenus();
    void menuExportClick(int tag);
    void menuSelectImgClick();
    QPoint chartPoint(const QPoint& p) const;

    gfx::Bitmap FWaterLayer;
    gfx::Bitmap FChartLayer;
    gfx::Bitmap FToolLayer;
    std::unique_ptr<gfx::ImageCanvas> FChartCanvas, FToolCanvas;
    std::vector<QCheckBox*> FChecks;
    QListWidget* FList = nullptr;
    QWidget* FPanel = nullptr;
    QToolBar* FToolBar = nullptr;
    std::array<QToolButton*, kToolButtons> FButtons{};
    QMenu* FMenuPointer = nullptr;
    QMenu* FMenuBtnFeature = nullptr;
    QMenu* FMenuExport = nullptr;
    QMenu* FMenuFeature = nullptr;
    QMenu* FMenuSelectImg = nullptr;
    QMenu* FLastPopup = nullptr;
    QPlainTextEdit* FEdit = nullptr;
    QTimer* FClickTimer = nullptr;
    bool FAfterDbl = false;
    std::unique_ptr<TWater> FWater;
};

}  // namespace tzmchart
