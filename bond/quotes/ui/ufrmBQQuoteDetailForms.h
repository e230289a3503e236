#pragma once

// The quote-detail forms the calculator page embeds: one instrument's
// quotes and trades in tabbed grids, for an inter-bank bond, a buyout-repo,
// an inter-bank lending or a pledge-style repo code. The host sets the code
// and asks for the shown tab; each tab change asks for the newly shown
// grid. A tab the host adds asks nothing. Main thread only.

#include <string>
#include <vector>

#include "bond/quotes/uZrBQCommands.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"

class QTabWidget;

namespace bond::quotes::ui {

class TfrmBQQuoteDetailForm : public TfrmBQBaseWorkForm {
public:
    TfrmBQQuoteDetailForm(TBQFormEnv AEnv, TBQDetailKind AKind, QWidget* AParent);

    // The host writes the code; no query.
    std::string FZelmCode;
    void SetZelmCode(const std::string& ACode) { FZelmCode = ACode; }
    // Sends the request of the shown tab for the code.
    void QueryGridByTabIndex();
    QTabWidget* pcChild;
    TZrBQGridView* Grid(int AIndex) const { return FTabGrids[std::size_t(AIndex)]; }

private:
    void ClearGrids();
    const TBQDetailKind FKind;
    std::vector<TZrBQGridView*> FTabGrids;
};

}  // namespace bond::quotes::ui
