#include "bond/quotes/ui/uZrBQGridExport.h"

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/quotes/uZrBQGlobal.h"
#include "bond/quotes/ui/uZrBQGrid.h"
#include "export/writers/uZrExcelExport.h"

namespace bond::quotes::ui {

namespace ew = exportwriters;

bool ExportBQGridToExcel(TZrBQGrid* AGrid, QWidget* AOwner) {
    if (!AGrid)
        return false;
    const platform::ThreadAffinity& thread = AGrid->Thread();
    thread.check();
    if (AGrid->Bands().Count() == 0 || AGrid->VisibleNodeCount() == 0)
        return false;
    const std::filesystem::path file = base::ui::ChooseB1ExportFile(AOwner);
    if (file.empty())
        return false;
    ew::TZrExcelCfgInfo config;
    config.IsShowBand = AGrid->IsShowBand();
    for (int b = 0; b < AGrid->Bands().Count(); ++b) {
        const TZrBandItem& band = *AGrid->Bands().GetBand(b);
        ew::TZrExcelBandInfo* info = config.BandInfos().GetItem(config.BandInfos().Add(band.Caption, 1));
        for (int j = 0; j < band.Count(); ++j)
            info->AddColumn(band.GetColumn(j)->Caption, "", xls::xlHAlignGeneral, xls::xlVAlignTop, ew::ftVariant,
                            true);
    }
    return base::ui::WriteB1Workbook(AGrid->CreateExportDataSet(), file, config, AOwner);
}

}  // namespace bond::quotes::ui
