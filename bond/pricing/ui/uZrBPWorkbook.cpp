#include "bond/pricing/ui/uZrBPWorkbook.h"

#include "bond/base/ui/uZrB1Workbook.h"
#include "bond/pricing/uZrBPRules.h"

namespace bond::pricing::ui {

bool WriteBPWorkbook(const std::vector<TBPWorkbookSheet>& ASheets, const std::filesystem::path& AFile,
                     std::string& AError) {
    std::vector<base::ui::TB1WorkbookSheet> sheets;
    for (const TBPWorkbookSheet& s : ASheets) {
        base::ui::TB1WorkbookSheet& sheet = sheets.emplace_back();
        sheet.Name = s.Name;
        for (const TBPCell& c : BPSheetCells(s.Captions, s.Rows, s.Numbered))
            // The captions stay text; the source line below fits no column.
            sheet.Cells.push_back({c.Row, c.Col, c.Text, c.Row == 0, c.Row <= static_cast<int>(s.Rows.size())});
    }
    return base::ui::WriteB1SheetWorkbook(sheets, AFile, AError);
}

}  // namespace bond::pricing::ui
