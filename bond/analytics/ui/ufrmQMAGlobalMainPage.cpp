/*
 * Builds the quote-depth page: a page holding a main frame with two tabs, each of which gets its
 * module when it is first shown. Tabs, kTabs, kQMAModules and FModules share one index, and
 * pgeMainChange uses it to find or create the module. Event handlers are stored on the main frame;
 * the setters pass them to modules already made, and CreateModule gives them to those made later.
 * The page must set the curve-right handler before it asks for the first module.
 */
#include "bond/analytics/ui/ufrmQMAGlobalMainPage.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "bond/analytics/ui/ufrmQMABondAnalyse.h"
#include "bond/analytics/ui/ufrmQMAInstitution.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1GlobalManager.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::analytics::ui {

using base::ui::TfrmB1BaseFrame;

namespace {

// The table's order is the button order, and PageEnter relies on it: index 1 is command 3006, the
// number this page is registered under.
struct TToolRow {
    int Command;
    const char *Chinese, *English;
};
// The seventh (the lending quotes) is never shown.
constexpr TToolRow kTools[7] = {{3001, "银行间现券", "银行间现券"},
                                {3006, "报价深度分析", "报价深度分析"},
                                {3005, "国际货币现券报价", "国际货币现券报价"},
                                {3003, "国利货币现券报价", "SITICO"},
                                {3002, "上证所固定收益平台", "ShangHai Exchange FixedIncomeQuote"},
                                {1, "交易员", "交易员"},
                                {3010, "银行间拆借", "银行间拆借"}};

struct TTabText {
    const char *Chinese, *English;
};
// Entry i titles tab i, so the bond tab is 0 and the institution tab 1. A reordering here must be
// matched by the addTab calls and the module names.
constexpr TTabText kTabs[2] = {{"债券报价深度分析", "BondAnalyse"}, {"机构报价深度分析", "InstitutionAnalyse"}};

}  // namespace

// --- the main frame -------------------------------------------------------------------------

TfrmQMAMainFrame::TfrmQMAMainFrame(TCBAEnv AEnv, QWidget* AParent) : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    FThread.check();
    setObjectName(QStringLiteral("frmQMAMainFrame"));
    ModuleName = "QMA";
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pgeMain = new QTabWidget(this);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    layout->addWidget(pgeMain);
    tsBondAnalyse = new QWidget(pgeMain);
    tsBondAnalyse->setObjectName(QStringLiteral("tsBondAnalyse"));
    tsInstitution = new QWidget(pgeMain);
    tsInstitution->setObjectName(QStringLiteral("tsInstitution"));
    for (QWidget* tab : {tsBondAnalyse, tsInstitution})
        (new QVBoxLayout(tab))->setContentsMargins(0, 0, 0, 0);
    pgeMain->addTab(tsBondAnalyse, QString());
    pgeMain->addTab(tsInstitution, QString());
    // The tabs were added with blank titles; this sets them, so it must come after the addTab
    // calls.
    UpdateControlLanguage();
    pgeMain->setCurrentIndex(0);
    // Connected last, so that adding and selecting tabs above creates no module. At that point the
    // handlers a module needs are not set yet.
    connect(pgeMain, &QTabWidget::currentChanged, this, [this] { core::Guarded(this, [this] { pgeMainChange(); }); });
}

TfrmQMAMainFrame::~TfrmQMAMainFrame() {
    // Left to Qt, the modules would be deleted as child widgets only after this frame's own
    // members are gone. A module already deleted reads as null, which delete accepts.
    for (QPointer<TfrmQMABaseFrame>& module : FModules)
        delete module.data();
}

void TfrmQMAMainFrame::pgeMainChange() {
    FThread.check();
    // The index is -1 when no tab is current. A module is created once, so coming back to a tab
    // keeps its grid and ticks.
    const int index = pgeMain->currentIndex();
    if (index < 0 || index >= int(FModules.size()))
        return;
    if (!GetModule(kQMAModules[index]))
        CreateModule(*pgeMain->widget(index), kQMAModules[index]);
}

// Null means either an unknown name or a module whose tab has not been shown yet.
TfrmQMABaseFrame* TfrmQMAMainFrame::GetModule(const std::string& AModuleName) const {
    for (std::size_t i = 0; i < FModules.size(); ++i)
        if (AModuleName == kQMAModules[i])
            return FModules[i].data();
    return nullptr;
}

TfrmQMABaseFrame* TfrmQMAMainFrame::CreateModule(QWidget& ATab, const std::string& AName) {
    // The array's size stands for "not found", so an unknown name returns null without creating
    // anything.
    std::size_t index = FModules.size();
    for (std::size_t i = 0; i < FModules.size(); ++i)
        if (AName == kQMAModules[i])
            index = i;
    if (index == FModules.size())
        return nullptr;
    if (!FModules[index]) {
        // Every index but 0 makes the institution frame, so a third module needs its own branch.
        // The cast gives both arms of the conditional one common type.
        TfrmQMAQueryFrame* frame = index == 0 ? static_cast<TfrmQMAQueryFrame*>(new TfrmQMABondAnalyse(FEnv, &ATab))
                                              : new TfrmQMAInstitution(FEnv, &ATab);
        frame->setObjectName(QString::fromStdString("frmQMAQMA" + AName));
        frame->ModuleName = "QMA";
        ATab.layout()->addWidget(frame);
        frame->SetOnZelmCodeDblClick(OnZelmCodeDblClick);
        // Must come before Init, so that the map has the handler when it sets itself up. None of
        // the setters below passes this handler on to a module already made.
        frame->MapFrame()->SetOnGetCBPrivilege(OnGetCBPrivilege);
        frame->MapFrame()->Init();
        FModules[index] = frame;
    }
    TfrmQMABaseFrame* module = FModules[index].data();
    // Set on each call, also for a module that existed before, so it takes the handlers currently
    // stored.
    module->SetOnEditEnter(OnEditEnter);
    module->SetOnEditExit(OnEditExit);
    module->SetOnZelmCodeChanged(OnZelmCodeChanged);
    return module;
}

void TfrmQMAMainFrame::SetOnEditEnter(TNotify AValue) {
    // The base keeps the handler for modules made later, where CreateModule reads it; the loop
    // reaches those already made. The three setters below work the same way.
    TfrmB1BaseFrame::SetOnEditEnter(AValue);
    for (QPointer<TfrmQMABaseFrame>& module : FModules)
        if (module)
            module->SetOnEditEnter(AValue);
}

void TfrmQMAMainFrame::SetOnEditExit(TNotify AValue) {
    TfrmB1BaseFrame::SetOnEditExit(AValue);
    for (QPointer<TfrmQMABaseFrame>& module : FModules)
        if (module)
            module->SetOnEditExit(AValue);
}

void TfrmQMAMainFrame::SetOnZelmCodeDblClick(TCodeEvent AValue) {
    TfrmB1BaseFrame::SetOnZelmCodeDblClick(AValue);
    for (QPointer<TfrmQMABaseFrame>& module : FModules)
        if (module)
            module->SetOnZelmCodeDblClick(AValue);
}

void TfrmQMAMainFrame::SetOnZelmCodeChanged(TCodeEvent AValue) {
    TfrmB1BaseFrame::SetOnZelmCodeChanged(AValue);
    for (QPointer<TfrmQMABaseFrame>& module : FModules)
        if (module)
            module->SetOnZelmCodeChanged(AValue);
}

void TfrmQMAMainFrame::UpdateControlLanguage() {
    TfrmB1BaseFrame::UpdateControlLanguage();
    for (int i = 0; i < 2; ++i)
        pgeMain->setTabText(
            i, QString::fromStdString(base::GetLangText(FEnv.Context, kTabs[i].Chinese, kTabs[i].English)));
    for (QPointer<TfrmQMABaseFrame>& module : FModules)
        if (module)
            module->UpdateControlLanguage();
}

// --- the page -------------------------------------------------------------------------------

TfrmQMAGlobalMainPage::TfrmQMAGlobalMainPage(QWidget* AParent, TCBAEnv AEnv)
    : TfrmB1GlobalBasePage(AParent), FEnv(std::move(AEnv)) {
    FThread.check();
    setObjectName(QStringLiteral("frmQMAGlobalMainPage"));
    setWindowTitle(QString::fromStdString(base::GetLangText(FEnv.Context, "债券报价深度分析", "Quote Depth")));
    // GetToolButton hands out pointers into this vector, so it must not grow or shrink once the
    // page is in use.
    for (const TToolRow& t : kTools)
        FToolItems.push_back(TMbToolItem{t.Command, ttToolItem, t.Chinese, t.English, "", false});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    (new QVBoxLayout(pnlClient))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlClient);
    FMainFrame = new TfrmQMAMainFrame(FEnv, pnlClient);
    pnlClient->layout()->addWidget(FMainFrame);
    // The maps ask for the yield-curve right when they are made.
    FMainFrame->SetOnGetCBPrivilege([this](TfrmB1BaseFrame&) { return base::HasBondYieldRight(FEnv.Context); });
    // Called by hand because the first tab is already current and no change signal will come. The
    // handlers set below still reach this module through the main frame's setters.
    FMainFrame->pgeMainChange();
    FMainFrame->SetOnZelmCodeChanged([this](QObject*, const std::string& ACode) { ChangeCurrentSecurity(ACode); });
    FMainFrame->SetOnZelmCodeDblClick([this](QObject*, const std::string& ACode) { ShowSecurityKLine(ACode); });
    // The two belong together: entering an edit switches smart input off, and leaving it switches
    // it on again.
    FMainFrame->SetOnEditEnter([this](TfrmB1BaseFrame&) { DisableSmartInput(); });
    FMainFrame->SetOnEditExit([this](TfrmB1BaseFrame&) { EnableSmartInput(); });
}

TfrmQMAGlobalMainPage::~TfrmQMAGlobalMainPage() = default;

void TfrmQMAGlobalMainPage::PageEnter() {
    TfrmB1GlobalBasePage::PageEnter();
    SetToolButtonDownIndex(1);
}

void TfrmQMAGlobalMainPage::PageLeave() { TfrmB1GlobalBasePage::PageLeave(); }

PMbToolItem TfrmQMAGlobalMainPage::GetToolButton(std::int32_t AIndex) {
    // The check uses the button count, which must not exceed the seven items built in the
    // constructor.
    if (AIndex < 0 || AIndex >= GetToolButtonCount())
        return nullptr;
    return &FToolItems[std::size_t(AIndex)];
}

}  // namespace bond::analytics::ui

void registerStartupBondQuoteDepth() {
    // Each call makes a new page with the host as its parent. The environment comes from
    // CBAProgramEnv, not from the context passed in.
    bond::base::ui::RegisterB1Page(3006, [](QWidget* AHost, IZrContext*, std::uint32_t) {
        return new bond::analytics::ui::TfrmQMAGlobalMainPage(AHost, bond::analytics::ui::CBAProgramEnv());
    });
}
