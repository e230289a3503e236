/*
 * Links inter-bank grid rows to the rest of the terminal and serves the tool buttons to the pages
 * built on it. A row's code is read from its second column and completed with a market suffix, and
 * clicks, double clicks and calculators then act on that code. An empty code ends each of those
 * paths without effect. WireFrame installs the page's handlers on a frame, so the frame reports
 * events and the page decides what they do.
 */
#include "bond/quotes/ui/ufrmBQGlobalBasePage.h"

#include <QAction>
#include <QLineEdit>

#include "bond/base/uZrB1Utils.h"
#include "bond/quotes/ui/ufrmBQBaseFrame.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "widgets/grid/uZrF9DataGrid.h"

namespace bond::quotes::ui {

namespace {

// The captions of the pages whose tool items the module's tables leave empty.
const char* PageCaption(std::int32_t AID, bool AEnglish) {
    // Only 3004 has separate texts for the two languages; the other listed commands give the same
    // caption for both. An unlisted command yields an empty caption.
    switch (AID) {
        case 3001:
            return "银行间现券";
        case 3005:
            return "国际货币现券报价";
        case 3010:
            return "银行间拆借";
        case 3008:
            return "银行间质押式回购";
        case 3009:
            return "银行间买断式回购";
        case 3004:
            return AEnglish ? "Interest Rate Swap Quote" : "利率互换报价";
        default:
            return "";
    }
}

}  // namespace

std::string BQCodeWithMarket(const std::string& ACode) {
    std::string code(platform::text::trim(ACode));
    // The test is for a dot anywhere in the code, so " 190210 " becomes "190210.IB" while
    // "019547.SH" keeps its own market.
    if (!code.empty() && code.find('.') == std::string::npos)
        code += ".IB";
    return code;
}

std::string BQRowCode(widgets::TZrF9DataGrid* AGrid, const widgets::TZrF9DataGridNode* ANode) {
    if (!AGrid || !ANode || ANode->Size() <= 1 || AGrid->Columns().ColumnCount() < 2)
        return {};
    // The cell is looked up by the Tag of column 1, not by the position 1 itself, which is why the
    // grid needs at least two columns.
    return BQCodeWithMarket(ANode->GetValue(AGrid->Columns().GetColumn(1)->Tag()));
}

std::vector<TMbToolItem> BQToolItems(const TBQToolItem* AItems, std::size_t ACount) {
    std::vector<TMbToolItem> items;
    for (std::size_t i = 0; i < ACount; ++i) {
        const TBQToolItem& t = AItems[i];
        TMbToolItem item;
        item.FID = t.ID;
        item.FToolType = ttToolItem;
        // The first character is tested, not the pointer, so both names in the table must be
        // non-null strings.
        item.FNameCN = *t.NameCN ? t.NameCN : PageCaption(t.ID, false);
        item.FNameEN = *t.NameEN ? t.NameEN : PageCaption(t.ID, true);
        items.push_back(std::move(item));
    }
    return items;
}

TfrmBQGlobalBasePage::TfrmBQGlobalBasePage(QWidget* AParent, std::vector<TMbToolItem> AToolItems, int ADownIndex)
    : TfrmB1GlobalBasePage(AParent), FToolItems(std::move(AToolItems)), FDownIndex(ADownIndex) {
    setObjectName(QStringLiteral("frmBQGlobalBasePage"));
    setWindowTitle(QStringLiteral("BQBasePage"));
}

PMbToolItem TfrmBQGlobalBasePage::GetToolButton(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetToolButtonCount())
        return nullptr;
    // The pointer leads into FToolItems, so it holds only while that vector is neither resized nor
    // destroyed.
    return &FToolItems[std::size_t(AIndex)];
}

void TfrmBQGlobalBasePage::PageEnter() {
    TfrmB1GlobalBasePage::PageEnter();
    SetToolButtonDownIndex(FDownIndex);
}

void TfrmBQGlobalBasePage::OpenCalculator(widgets::TZrF9DataGrid* AGrid, const std::string& ACommand) {
    FPageThread.check();
    // A null grid is passed on with a null node; BQRowCode turns both into an empty code, and the
    // check below ends the call.
    std::string code = BQRowCode(AGrid, AGrid ? AGrid->CurrentNode() : nullptr);
    const ZrPtr<IZrContext> context = PageContext();
    // SetCurrentBondCode makes only a bond the cache knows current.
    if (code.empty() || !base::SetCurrentBondCode(context.get(), code))
        return;
    // The command carries no bond code, so the bond has to be made current before it runs.
    base::ExecuteB1Command(context.get(), "NotActivePage", ACommand);
}

void TfrmBQGlobalBasePage::DoGridNodeDblClick(widgets::TZrF9DataGrid* AGrid, widgets::TZrF9DataGridNode* ANode) {
    const std::string code = BQRowCode(AGrid, ANode);
    if (!code.empty())
        ShowSecurityKLine(code);
}

void TfrmBQGlobalBasePage::DoGridNodeClick(widgets::TZrF9DataGrid* AGrid, widgets::TZrF9DataGridNode* ANode) {
    const std::string code = BQRowCode(AGrid, ANode);
    if (!code.empty())
        ChangeCurrentSecurity(code);
}

// Works one way for timers: hiding stops them, but showing does not start them again, so the
// caller must do that.
void TfrmBQGlobalBasePage::ShowFrame(TfrmBQBaseFrame* AFrame, bool AVisible) {
    if (!AFrame)
        return;
    AFrame->setVisible(AVisible);
    if (!AVisible)
        AFrame->TurnOffTimer();
}

void TfrmBQGlobalBasePage::WireFrame(TfrmBQBaseFrame& AFrame) {
    AFrame.SetSmartInputEvent([this](QObject* ASender) { AttachSmartInput(qobject_cast<QLineEdit*>(ASender)); });
    AFrame.SetSmartInputCloseEvent([this](QObject*) { EnableSmartInput(); });
    AFrame.SetEnterEvent([this](QObject*) { DisableSmartInput(); });
    AFrame.SetLeaveEvent([this](QObject*) { EnableSmartInput(); });
    AFrame.SetDblClick([this](widgets::TZrF9DataGrid* AGrid, TZrF9DataGridColumn*, TZrF9DataGridNode* ANode) {
        DoGridNodeDblClick(AGrid, ANode);
    });
    // The frame's address is captured and MenuGrid is asked when the action fires, so the
    // calculator gets the grid of that moment and not the one at wiring time. With the page as
    // context object, Qt drops the connection when the page is destroyed.
    QObject::connect(AFrame.Y1, &QAction::triggered, this, [this, frame = &AFrame] {
        core::Guarded(this, [&] { DoYieldCalculatorClick(frame->MenuGrid()); });
    });
    QObject::connect(AFrame.Y2, &QAction::triggered, this, [this, frame = &AFrame] {
        core::Guarded(this, [&] { DoHoldingPeriodCalculatorClick(frame->MenuGrid()); });
    });
}

}  // namespace bond::quotes::ui
