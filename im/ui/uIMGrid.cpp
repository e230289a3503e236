/*
 * Sets up the IM tables on the shared data grid and does the drawing they have in common. The
 * constructor routes the base grid's draw callbacks into the virtual DrawNodeCell and
 * DrawHeaderCell, so a derived grid changes its cells by overriding them. Nodes carry raw pointers
 * to records kept in FRecords, so nodes must be cleared before the records. DrawCellText and
 * DrawCellBitmap are static helpers that work only from the rectangle they are given.
 */
#include "im/ui/uIMGrid.h"

#include <cstdlib>

#include "im/ui/uIMDM.h"
#include "im/ui/uIMPortrait.h"

namespace im::ui {

using namespace widgets;

TIMGrid::TIMGrid() {
    LineColor = 0x00DEDEDE;
    FocusBackColor = 0x00DEDEDE;
    FocusColor = 0;
    Color = 0xFFFFFF;  // the window colour
    OnCustomDrawNodeCell = [this](TZrF9DataGrid*, TZrF9DataGridNode* n, TZrF9DataGridColumn* c, gfx::Canvas& canvas,
                                  unsigned, const std::string& text, gfx::Rect& r,
                                  bool& handled) { DrawNodeCell(n, c, canvas, text, r, handled); };
    OnCustomDrawHeaderCell = [this](TZrF9DataGrid*, TZrF9DataGridColumn* c, gfx::Canvas& canvas, unsigned,
                                    const std::string& text, gfx::Rect& r,
                                    bool& handled) { DrawHeaderCell(c, canvas, text, r, handled); };
}

// The nodes belong to the base class and would outlive FRecords, a member of this class, if they
// were not cleared here.
TIMGrid::~TIMGrid() {
    // The nodes point at the records: they go first.
    Nodes().Clear();
    FRecords.clear();
}

void TIMGrid::ClearRecords() {
    FThread.check();
    Nodes().Clear();
    FRecords.clear();
}

TZrF9DataGridColumn* TIMGrid::AddGridColumn(const std::string& ACaption, int AWidth, bool AVisible,
                                            TZrF9DataGridColumnType AKind) {
    TZrF9DataGridColumn* c = Columns().AddColumn(ACaption, AKind);
    c->Sizable = true;
    c->SetWidth(AWidth);
    c->SetVisible(AVisible);
    return c;
}

// Adds or removes width until the visible columns fill the available width less one pixel. Three
// columns of 100 with 311 available give extra 10, each 3, rest 1, so 104, 103, 103. With 291
// available, extra is -10 and both parts are negative: 96, 97, 97.
void TIMGrid::AutoFixClumns(int AParentWidth) {
    FThread.check();
    int sum = 0, n = 0;
    std::vector<TZrF9DataGridColumn*> shown;
    for (int i = 0; i < Columns().ColumnCount(); ++i) {
        TZrF9DataGridColumn* c = Columns().GetColumn(i);
        if (!c || !c->Visible())
            continue;
        sum += c->Width();
        ++n;
        shown.push_back(c);
    }
    // Leaves early without a visible column, which also keeps the division by n below from
    // dividing by zero.
    if (n == 0 || sum == 0 || sum < n)
        return;
    const int available = AParentWidth - 2 * Margin;
    if (available == sum + 1)
        return;
    const int extra = available - sum - 1;
    const int each = extra / n, rest = extra % n;
    for (int i = 0; i < n; ++i) {
        int w = shown[std::size_t(i)]->Width() + each;
        if (i < std::abs(rest))
            w += rest > 0 ? 1 : -1;
        shown[std::size_t(i)]->SetWidth(w);
    }
}

void TIMGrid::DrawCellText(gfx::Canvas& ACanvas, int AAlign, const std::string& AText, int ALeftLimit,
                           const gfx::Rect& ARect) {
    const gfx::Size e = ACanvas.textExtent(AText);
    const int top = ARect.top + (ARect.height() - e.cy) / 2;
    const int left = AAlign == 0   ? ARect.left + 3
                     : AAlign == 1 ? ARect.right - e.cx - 3
                                   : ARect.left + (ARect.width() - e.cx) / 2;
    gfx::Rect clip{ARect.left + 1, ARect.top + 1, ARect.right - 1, ARect.bottom - 1};
    // The limit can only narrow the clip: in a cell starting at 10, limit 30 moves the clip's left
    // edge to 31, while limit 5 leaves it at 11.
    if (ALeftLimit != -1 && ALeftLimit + 1 > ARect.left + 1)
        clip.left = ALeftLimit + 1;
    gfx::ScopedClip scoped(ACanvas, clip);
    ACanvas.setBkMode(gfx::BkMode::Transparent);
    ACanvas.textOut(left, top, AText);
}

// The side is the shorter edge less one pixel at both ends, centred along the longer edge. A 60 by
// 32 cell at the origin gives side 30 and the square from (15, 1) to (45, 31).
gfx::Rect TIMGrid::CellBitmapRect(const gfx::Rect& r) {
    const int side = std::abs(std::min(r.width(), r.height()) - 2);
    if (r.width() < r.height()) {
        const int top = r.top + (r.height() - side) / 2;
        return {r.left + 1, top, r.left + 1 + side, top + side};
    }
    const int left = r.left + (r.width() - side) / 2;
    return {left, r.top + 1, left + side, r.top + 1 + side};
}

void TIMGrid::DrawCellBitmap(const gfx::Bitmap& ABitmap, gfx::Canvas& ACanvas, const gfx::Rect& ARect) {
    ACanvas.stretchBlit(CellBitmapRect(ARect), ABitmap, ABitmap.rect(), true, kIMImageKey);
}

const gfx::Bitmap* TIMGrid::GetCellPortrait(int APortrait) {
    return TIMPortrait::CreatePortraitFrame().GetPortrait(APortrait);
}

// Sets only the text colour and leaves AHandled as it came; TIMSearchGrid overrides this to draw
// the whole cell.
void TIMGrid::DrawNodeCell(TZrF9DataGridNode*, TZrF9DataGridColumn*, gfx::Canvas& ACanvas, const std::string&,
                           gfx::Rect&, bool&) {
    ACanvas.setTextColor(0);
}

void TIMGrid::DrawHeaderCell(TZrF9DataGridColumn*, gfx::Canvas& ACanvas, const std::string& AText, gfx::Rect& ARect,
                             bool& AHandled) {
    ACanvas.gradientFill(ARect, GradientStartColor, GradientEndColor, false);
    ACanvas.setTextColor(0);
    DrawCellText(ACanvas, 2, AText, -1, ARect);
    AHandled = true;
}

}  // namespace im::ui
