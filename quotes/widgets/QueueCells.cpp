#include "quotes/widgets/QueueCells.h"

#include "quotes/widgets/DealCells.h"
#include "widgets/UGraphicsUtil.h"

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

}  // namespace quotes::widgets
