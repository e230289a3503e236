/*
 * Converts a laid-out queue cell into a rich-text piece by looking up scheme colours for its
 * classes, and narrows the font of pieces whose text is too wide for their fixed width. The two
 * steps are separate because the fit needs a canvas to measure on and works on a finished row of
 * pieces, whichever code made them.
 */
#include "quotes/widgets/QueueCells.h"

#include "quotes/widgets/DealCells.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/report/FitTextFont.h"

#include <algorithm>
#include <vector>

namespace quotes::widgets {

namespace {

constexpr std::uint32_t kOrderAlign = 38;

const char* BackKey(TQueueBack b) {
    switch (b) {
        case TQueueBack::Success:
            return "HQC_BAB_BACK_SUCESS";
        case TQueueBack::Recede:
            return "HQC_BAB_BACK_RECEDE";
        case TQueueBack::Add:
            return "HQC_BAB_BACK_ADD";
        case TQueueBack::LargeBuy:
            return "HQC_BAB_BACK_DDXBUY";
        case TQueueBack::LargeAsk:
            return "HQC_BAB_BACK_DDXBRING";
        case TQueueBack::VeryLarge:
            return "HQC_BAB_BACK_TDXBRING";
        case TQueueBack::Plain:
            break;
    }
    // Plain leaves the switch and shares this background with values outside the enum.
    return "HQC_BACKGD";
}

}  // namespace

::widgets::EnhMtTextItem QueueCellPiece(const ::widgets::TColorMgrEx* scheme, const TQueueCell& cell,
                                        const char* sideKey, int cellWidth) {
    ::widgets::EnhMtTextItem item;
    item.strText = cell.text;
    item.crColorText = SchemeKeyColor(scheme, cell.color == TQueueText::Success  ? "HQC_BAB_TEXT_SUCESS"
                                              : cell.color == TQueueText::Recede ? "HQC_BAB_TEXT_RECEDE"
                                                                                 : sideKey);
    item.bSpecialWidth = true;
    item.nWidth = cellWidth;
    item.dwAlign = kOrderAlign;
    item.fntText = CacheFont(10);
    // The marker returns here with its text, colour, width and font, and gets neither a background
    // brush nor a hint.
    if (cell.text == "...")
        return item;
    item.brushBk = gfx::Brush::solid(SchemeKeyColor(scheme, BackKey(cell.back)));
    item.bBrushTextOnly = cell.behindTextOnly;
    if (!cell.hint.empty()) {
        item.bShowHint = true;
        item.strHint = cell.hint;
        item.crHint = SchemeKeyColor(scheme, "HQC_TEXT");
        item.penBorder = gfx::Pen::solid(SchemeKeyColor(scheme, "HQC_BORDER"));
        item.nXOffSet = cellWidth;
        item.nYOffSet = -18;
    }
    return item;
}

void FitFixedWidthPieces(gfx::Canvas& dc, ::widgets::TEnhanceMultiText& text) {
    using ::widgets::EnhMtTextItem;
    // The lower bound of 1 keeps the room positive for pieces no wider than the gap. A piece of 60
    // has room for 57 pixels: a text of 57 stays as it is, one of 58 is condensed.
    const auto room = [](const EnhMtTextItem& item) { return std::max(1, item.nWidth - kPieceGap); };
    // Measuring selects the piece's own font into the canvas, so the canvas font is changed even
    // when nothing has to be fitted.
    const auto tooWide = [&](const EnhMtTextItem& item) {
        if (!item.bSpecialWidth || !item.fntText || item.nWidth <= 0)
            return false;
        dc.setFont(*item.fntText);
        return dc.textExtent(item.strText).cx > room(item);
    };
    // When everything fits, the row is left as it is instead of being rebuilt.
    if (std::none_of(text.Items().begin(), text.Items().end(), tooWide))
        return;
    // The pieces are copied before Clear and added back in the same order, with the fonts changed
    // on the copies.
    std::vector<EnhMtTextItem> items = text.Items();
    text.Clear();
    for (EnhMtTextItem& item : items) {
        if (tooWide(item)) {
            // The fitted font is read back from the canvas, so this has to happen after fit is
            // constructed and while it is in scope.
            const ::widgets::TFitTextFont fit(dc, item.strText, room(item));
            item.fntText = dc.font();
        }
        text.AddText(item);
    }
}

}  // namespace quotes::widgets
