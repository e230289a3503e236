#pragma once

// TfrmBQGlobalBasePage: the base of the inter-bank quote pages (cash bonds,
// the brokers' quotes, forwards, the money market). It offers the pages'
// tool buttons and links a bond row to the rest of the terminal: a double
// click opens the bond's K-line, a click makes it the current security, the
// two small calculators open for it. Inter-bank rows carry no market: ".IB"
// is added to a code without a ".". Main thread only (checked).

#include <string>
#include <vector>

#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "bond/quotes/uZrBQGlobal.h"
#include "core/contracts/IPage.h"

namespace widgets {
class TZrF9DataGrid;
class TZrF9DataGridNode;
}  // namespace widgets

namespace bond::quotes::ui {

class TfrmBQBaseFrame;

// The code of a bond row (its column 1), trimmed, with ".IB" added when it
// holds no "."; empty for no row, a row of one cell or an empty code.
std::string BQRowCode(widgets::TZrF9DataGrid* AGrid, const widgets::TZrF9DataGridNode* ANode);
// ".IB" added to a trimmed code that holds no "."; empty stays empty.
std::string BQCodeWithMarket(const std::string& ACode);
// A page's tool items from one of the module's tables, an empty name filled
// from the pages' captions (command 3001 "银行间现券"...).
std::vector<TMbToolItem> BQToolItems(const TBQToolItem* AItems, std::size_t ACount);

class TfrmBQGlobalBasePage : public base::ui::TfrmB1GlobalBasePage {
public:
    // The page's tool items and the one shown pressed on entering.
    TfrmBQGlobalBasePage(QWidget* AParent, std::vector<TMbToolItem> AToolItems, int ADownIndex);

    std::int32_t GetToolButtonCount() override { return std::int32_t(FToolItems.size()); }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;
    void PageEnter() override;

    // The calculators for the current row of a grid: only for a bond the
    // data cache knows, made the current security first.
    void DoYieldCalculatorClick(widgets::TZrF9DataGrid* AGrid) { OpenCalculator(AGrid, "BC1MINI"); }
    void DoHoldingPeriodCalculatorClick(widgets::TZrF9DataGrid* AGrid) { OpenCalculator(AGrid, "BC2MINI"); }
    void OpenCalculator(widgets::TZrF9DataGrid* AGrid, const std::string& ACommand);
    void DoGridNodeDblClick(widgets::TZrF9DataGrid* AGrid, widgets::TZrF9DataGridNode* ANode);
    void DoGridNodeClick(widgets::TZrF9DataGrid* AGrid, widgets::TZrF9DataGridNode* ANode);
    // Shows or hides a frame; a hidden frame's timers stop.
    void ShowFrame(TfrmBQBaseFrame* AFrame, bool AVisible);
    int DownIndex() const { return FDownIndex; }

protected:
    // The page's frame takes the page's handlers: its date pickers switch
    // the terminal's smart input off while they have the focus, its code
    // edits take the bonds' smart input, its rows' double click opens the
    // K-line.
    void WireFrame(TfrmBQBaseFrame& AFrame);

private:
    std::vector<TMbToolItem> FToolItems;
    int FDownIndex;
    platform::ThreadAffinity FPageThread;
};

}  // namespace bond::quotes::ui
