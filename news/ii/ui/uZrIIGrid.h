#pragma once

#include <functional>
#include <string>
#include <vector>

#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIGridModel.h"
#include "widgets/grid/uZrF9DataGrid.h"

// The list control of the information pages: a data grid whose rows follow
// its model (pulled pages, rolling pushes), drawn by each column's draw type
// with the II theme. Main thread; painting goes through gfx::Canvas only.
namespace news::ii {

// Where the i-th of ACount attachment icons of a cell goes (16 px apart).
std::vector<gfx::Rect> IIAttachmentIconRects(const gfx::Rect& ACell, int ACount);
// "HH:MM" for a moment of today, else "MM-DD HH:MM".
std::string IIGridDateText(TDateTime AValue, TDateTime ANow);

class TZrIIGrid : public widgets::TZrF9DataGrid {
public:
    explicit TZrIIGrid(const TZrIIConfigManager* AConfig = nullptr);
    ~TZrIIGrid() override;

    TZrIIGridModel& Model() { return FModel; }
    // One band with the one column "标题"; dates to "none".
    void Init();
    void BuildColumns(const TZrIIColumnList& AColumnLst);
    void UpdateColor();
    // Every second while rolling (the view's timer).
    void RollingTimer();
    // Rows again from the model's items.
    void SyncRows();
    // The item of a visible row, null for none.
    const TZrIINewsInfo* ItemAt(int AVisibleRow) const;

    std::function<void(TZrIIGrid*)> OnDestroy;
    bool IsGradientHeader = true;
    bool IsShowVerticalLine = false;
    gfx::Color HeaderFontColor;
    gfx::Color HeaderBGColor;
    TZrIIGridRightButtonType RightBType = rbtNormal;
    TZrIIGridDblClickType DblClickType = dctNews;

private:
    void DrawNodeCell(widgets::TZrF9DataGridNode* ANode, widgets::TZrF9DataGridColumn* AColumn, gfx::Canvas& ACanvas,
                      gfx::Rect& ARect, bool& AHandled);
    void DrawHeaderCell(gfx::Canvas& ACanvas, const std::string& ACaption, gfx::Rect& ARect, bool& AHandled);
    gfx::Color FontColorOf(const TZrIINewsInfo& AItem) const;

    const TZrIIConfigManager* FConfig;
    TZrIIGridModel FModel;
};

}  // namespace news::ii
