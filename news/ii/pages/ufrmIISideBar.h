#pragma once

// The side bar of an information sheet: a stack of bars, one per bar of the
// sheet's subject, each a caption strip (the theme's gradient, an optional
// combo box that changes the bars' commands) over one grid or tabbed grids,
// pulled again at the bar's refresh time. Main thread only.

#include <string>
#include <utility>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "news/ii/pages/ufrmIIBaseSheet.h"
#include "platform/thread/ThreadAffinity.h"

class QComboBox;
class QMenu;
class QTabWidget;
class QTimer;

namespace gfx {
class Canvas;
struct Rect;
}  // namespace gfx

namespace news::ii {

struct TZrIISubjectBar;

// The caption strip's paint: the theme's vertical gradient, then the text.
void PaintIIBarCaption(gfx::Canvas& ACanvas, const gfx::Rect& ARect, const std::string& AText);

class TZrIIBar : public QWidget {
public:
    TZrIIBar(QWidget* AParent, TfrmIIBaseFrame& AFrame);
    void LoadBarInfo(const TZrIISubjectBar& AInfo, const std::function<void(TZrIIGridView*)>& AInitEvent);
    void DoQueryGrid();
    void DoAutoRefresh(bool AIsAuto);
    void UpdateColor();

    const std::vector<std::pair<std::string, TZrIIGridView*>>& GridList() const { return FGridList; }
    QComboBox* ComboBox() const { return FComboBox; }
    QTimer* Timer() const { return FTimer; }
    QWidget* TopPanel() const { return FTopPanel; }
    std::string Caption() const { return FCaption; }

private:
    TZrIIGridView* AddGrid(QWidget* AParent, const std::string& AName, const TZrIISubjectBar& AInfo,
                           const struct TZrIISubjectSheet* ASheet,
                           const std::function<void(TZrIIGridView*)>& AInitEvent);

    TfrmIIBaseFrame& FFrame;
    QWidget* FTopPanel;
    QComboBox* FComboBox;
    QTabWidget* FPageControl;
    QTimer* FTimer;
    std::string FCaption;
    std::vector<std::pair<std::string, TZrIIGridView*>> FGridList;
    platform::ThreadAffinity FThread;
};

class TfrmIISideBar : public TfrmIIBaseFrame {
public:
    TfrmIISideBar(QWidget* AParent, TZrIIPagesEnv& AEnv);

    void LoadFromBarLst(const std::vector<std::pair<std::string, std::unique_ptr<TZrIISubjectBar>>>& ABarLst);
    void UpdateBarSize();
    void QueryAllGrid();
    void UpdateColor();
    bool AutoRefresh() const { return FAutoRefresh; }
    void SetAutoRefresh(bool AValue);
    void InitGrid(TZrIIGridView* AView) override;

    const std::vector<std::pair<std::string, TZrIIBar*>>& BarList() const { return FBarList; }

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    std::vector<std::pair<std::string, TZrIIBar*>> FBarList;
    // Weak: the grids go with the bar's children, after the bar itself, so
    // no signal of theirs may reach the bar then.
    QPointer<TZrIIGridView> FCurrentGrid;
    bool FAutoRefresh = false;
    QMenu* pmMain;
    QAction* mniFavorite;
};

}  // namespace news::ii
