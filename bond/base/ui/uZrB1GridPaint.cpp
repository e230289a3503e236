// Drawing and sorting of the bond grid: data cells by their column's kind,
// header cells by their colours, rows by their typed values.
#include <algorithm>
#include <cmath>

#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/ufrmB1DM.h"
#include "core/format/ZrFormat.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageList.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoReport.h"

namespace bond::base::ui {

namespace {

constexpr gfx::Color kSilver = 0xC0C0C0;

void drawImageCentred(gfx::Canvas& c, const gfx::ImageList* AImages, int AIndex, const gfx::Rect& ACell) {
    if (!AImages || AIndex >= AImages->count())
        return;
    AImages->draw(c, AIndex, ACell.left + (ACell.width() - AImages->width()) / 2,
                  ACell.top + (ACell.height() - AImages->height()) / 2);
}

// Text vertically centred in the cell less a pixel each side, 3 pixels in
// from the edge it is aligned to. The grid sets the text colour of each cell
// itself, so none is put back.
void drawCellText(gfx::Canvas& c, const std::string& AText, const gfx::Rect& ACell, widgets::TAlignment AAlign,
                  gfx::Color AColor) {
    if (c.textColor() != AColor)
        c.setTextColor(AColor);
    if (c.bkMode() != gfx::BkMode::Transparent)
        c.setBkMode(gfx::BkMode::Transparent);
    if (AText.empty())
        return;
    const gfx::Rect r = ACell.inflate(-1, -1);
    const int width = c.textExtent(AText).cx;
    const int height = c.textExtent("a").cy;
    int x = r.left + 2;
    if (AAlign == widgets::taRightJustify)
        x = r.right - 2 - width;
    else if (AAlign == widgets::taCenter)
        x = r.left + (r.width() - width) / 2;
    const gfx::ScopedClip clip(c, r);
    c.textOut(x, r.top + (r.height() - height) / 2, AText);
}

int sign(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

}  // namespace

void TZrB1Grid::DrawProgress(gfx::Canvas& c, const gfx::Rect& ACell, double AValue, gfx::Color AFrom, gfx::Color AMid,
                             gfx::Color ATo, int AMidPercent) {
    const double v = std::clamp(std::isfinite(AValue) ? AValue : 0.0, 0.0, 100.0);
    const int inset = ACell.height() / 6;
    const gfx::Rect bar{ACell.left, ACell.top + inset, ACell.right, ACell.bottom - inset};
    const int width = bar.width();
    if (v > 0) {
        const int mid = bar.left + width * AMidPercent / 100;
        c.gradientFill({bar.left, bar.top, mid, bar.bottom}, AFrom, AMid, true);
        c.gradientFill({mid, bar.top, bar.right, bar.bottom}, AMid, ATo, true);
    }
    // What the value does not reach is silver.
    const int reach = bar.left + static_cast<int>(width * v) / 100;
    if (v <= 0 || reach < bar.right - 1)
        c.fillSolid({v > 0 ? reach : bar.left, bar.top, bar.right, bar.bottom}, kSilver);
    drawCellText(c, core::format::FormatFloat("0", v) + "%", ACell, widgets::taCenter, 0x000000);
}

void TZrB1Grid::DrawB1Cell(gfx::Canvas& c, TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn, unsigned AState,
                           const std::string& AText, const gfx::Rect& ARect) {
    const TZrB1GridColumnInfo* info = ColumnInfoOf(AColumn);
    if (!info || !ANode)
        return;
    const TZrB1GridTheme& theme = B1GridTheme();
    const int row = ANode->_Index();
    std::string text = AText.empty() ? GetCellDisplayStr(AColumn, ANode) : AText;
    const gfx::Color rowColour =
        isInterlaceColor ? (row % 2 == 0 ? theme.EvenRowColor : theme.OddRowColor) : info->NodeBrushColor;
    gfx::Color back = rowColour, font = info->NodeFontColor;
    if (FMultiSelect) {
        if (std::find(RowSelections.begin(), RowSelections.end(), ANode) != RowSelections.end()) {
            back = FocusBackColor;
            font = FocusColor;
        }
    } else if (AState & widgets::gdSelected) {
        back = c.brush().color;
    }
    widgets::TAlignment align = GetB1ColumnAlignment(*info);
    if (info->isSerNo) {
        align = widgets::taCenter;
        text = std::to_string(row + 1);
    }
    // The base grid filled the cell with the canvas's brush already.
    if (back != c.brush().color)
        c.fillSolid(ARect, back);
    switch (info->ColumnType) {
        case cctCBProgress:
            DrawProgress(c, ARect, GetCellAsFloat(AColumn, ANode), theme.GoodColor, theme.MiddleColor, theme.BadColor,
                         (theme.ProgressLow + theme.ProgressHigh) / 2);
            return;
        case cctCBBalanceP:
            DrawProgress(c, ARect, GetCellAsFloat(AColumn, ANode), theme.BadColor, theme.MiddleColor, theme.GoodColor,
                         (theme.BalanceLow + theme.BalanceHigh) / 2);
            return;
        case cctMemo:
            if (!text.empty())
                drawImageCentred(c, Images, kB1MemoImage, ARect);
            return;
        default:
            break;
    }
    const TZrB1GridCellInfo* cell = GetCellInfo(AColumn, ANode);
    if (cell && cell->PrivilegeInfo == 0)
        drawImageCentred(c, Images, kB1NoRightsImage, ARect);
    else
        drawCellText(c, text, ARect, align, font);
}

void TZrB1Grid::DrawHeader(gfx::Canvas& c, TZrF9DataGridColumn* AColumn, const std::string& AText,
                           const gfx::Rect& ARect) {
    const TZrB1GridColumnInfo* info = ColumnInfoOf(AColumn);
    c.fillSolid(ARect, info->BrushColor);
    gfx::Rect r = ARect.inflate(-1, -1);
    const gfx::Color oldText = c.setTextColor(info->FontColor);
    const gfx::BkMode oldMode = c.setBkMode(gfx::BkMode::Transparent);
    if (IsHeaderWrap) {
        // Centred both ways: measure the wrapped height, then place it.
        gfx::Rect measure = r;
        c.drawText(AText, measure, gfx::DT_CENTER | gfx::DT_WORDBREAK | gfx::DT_NOPREFIX | gfx::DT_CALCRECT);
        const int top = r.top + std::max(0, (r.height() - measure.height()) / 2);
        gfx::Rect placed{r.left, top, r.right, r.bottom};
        c.drawText(AText, placed, gfx::DT_CENTER | gfx::DT_WORDBREAK | gfx::DT_NOPREFIX);
    } else {
        c.drawText(AText, r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
    }
    c.setBkMode(oldMode);
    c.setTextColor(oldText);
}

int TZrB1Grid::CompareB1Nodes(TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* A, TZrF9DataGridNode* B,
                              widgets::TZrF9DataGridSortType ASort) const {
    const TZrB1GridColumnInfo* info = ColumnInfoOf(AColumn);
    if (!info)
        return 0;
    // Descending compares the rows as they come, every other order the
    // other way round: a positive answer puts the first row first.
    TZrF9DataGridNode* x = ASort == widgets::dgsDesc ? A : B;
    TZrF9DataGridNode* y = ASort == widgets::dgsDesc ? B : A;
    switch (info->DataType) {
        case b1dtBool: {
            const bool bx = GetCellDisplayStr(AColumn, x) == "True", by = GetCellDisplayStr(AColumn, y) == "True";
            return bx == by ? 0 : bx ? 1 : -1;
        }
        case b1dtString: {
            // The texts in code page 936, the order the service's names sort in.
            const std::string tx = platform::text::utf8ToCp936(GetCellDisplayStr(AColumn, x));
            const std::string ty = platform::text::utf8ToCp936(GetCellDisplayStr(AColumn, y));
            const int cmp = tx.compare(ty);
            return cmp > 0 ? 1 : cmp < 0 ? -1 : 0;
        }
        case b1dtInteger:
        case b1dtInt64:
        case b1dtFloat:
        case b1dtDouble:
        case b1dtChar8Date:
        case b1dtDateTime: {
            const double vx = GetCellAsFloat(AColumn, x), vy = GetCellAsFloat(AColumn, y);
            // A null value lies below every other.
            const bool nx = screener::broker::IsNullDouble(vx), ny = screener::broker::IsNullDouble(vy);
            if (nx || ny)
                return nx == ny ? 0 : nx ? -1 : 1;
            return sign(vx - vy);
        }
        default:
            return 0;
    }
}

}  // namespace bond::base::ui
