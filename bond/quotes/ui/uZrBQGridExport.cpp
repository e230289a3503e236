#include "bond/quotes/ui/uZrBQGridExport.h"

#include <exception>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/quotes/uZrBQGlobal.h"
#include "bond/quotes/ui/uZrBQGrid.h"
#include "export/writers/uZrExcelExport.h"

namespace bond::quotes::ui {

namespace ew = exportwriters;
using base::ui::TZrB1BoxKind;

bool ExportBQGridToExcel(TZrBQGrid* AGrid, QWidget* AOwner) {
    if (!AGrid)
        return false;
    const platform::ThreadAffinity& thread = AGrid->Thread();
    thread.check();
    if (AGrid->Bands().Count() == 0 || AGrid->VisibleNodeCount() == 0)
        return false;
    base::ui::TZrB1UiHooks& hooks = base::ui::B1UiHooks();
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
    const ew::TExportDataSet data = AGrid->CreateExportDataSet();
    try {
        ew::TZrExcelExport exporter;
        std::string failure;
        exporter.OnExcelLogEvent = [&](const std::string& AMessage) { failure = AMessage; };
        if (exporter.ExportFile(&data, file.string(), config, false))
            return true;
        hooks.MessageBox(AOwner, failure.empty() ? "导出失败" : failure, "提示", TZrB1BoxKind::Error);
    } catch (const std::exception& e) {
        hooks.MessageBox(AOwner, e.what(), "提示", TZrB1BoxKind::Error);
    }
    return false;
}

}  // namespace bond::quotes::ui
