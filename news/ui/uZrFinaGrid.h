#pragma once

// TZrFinaGird: the information centre's title list. It draws its cells from
// the fields' styles and the grid theme: the serial number centred on the
// fixed colour, the "important" mark and the attachment icon at the cell's
// top-left corner, texts placed by the style's alignment. Qt-free; main
// thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "news/uZrFinaInfoTypes.h"
#include "news/uZrFinaView.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/grid/uZrF9DataGrid.h"

namespace news::ui {

// The image of the "important" mark in the shared image list.
inline constexpr int kImportantImage = 8;

// The text a field's cell shows for the item; empty for fields without one.
std::string FinaCellText(const TZrFinaInfoField& AField, const TZrRecordItem& AItem, const TZrFinaInfoStyle* AStyle);

// Where a text of that size goes in the cell: AMargin in from the side the
// alignment names, or centred (halves rounded toward zero).
gfx::Point GetTextPosition(const gfx::Rect& ARect, gfx::Size AText, TZrFinaInfoAlign AAlign, TZrFinaInfoVAlign AVAlign,
                           int AMargin);

// A theme colour (0x00BBGGRR, system colours 0x80000000 + index) as the canvas takes it.
gfx::Color ThemeColor(std::uint32_t AColor);

class TZrFinaGird : public widgets::TZrF9DataGrid {
public:
    using TGetStyleEvent = std::function<PZrFinaInfoStyle(std::int32_t AFieldID)>;
    // The icon of an attachment extension ("pdf"); null draws nothing.
    using TGetIconEvent = std::function<const gfx::ImageList*(const std::string& AExtension)>;

    TZrFinaGird();

    TGetStyleEvent OnGetStyle;
    TGetIconEvent OnGetIcon;
    // The list the important mark comes from (not owned).
    const gfx::ImageList* Images = nullptr;

    // The record a row shows (null for none).
    static const TZrRecordItem* RecordOf(const widgets::TZrF9DataGridNode* ANode);
    static const TZrFinaInfoField* FieldOf(const widgets::TZrF9DataGridColumn* AColumn);

private:
    void DrawNodeCell(widgets::TZrF9DataGridNode* ANode, widgets::TZrF9DataGridColumn* AColumn, gfx::Canvas& ACanvas,
                      unsigned AState, const std::string& AText, gfx::Rect& ARect, bool& AHandled);
    void DrawHeaderCell(gfx::Canvas& ACanvas, const std::string& AText, gfx::Rect& ARect, bool& AHandled);
    platform::ThreadAffinity FThread;
};

}  // namespace news::ui
