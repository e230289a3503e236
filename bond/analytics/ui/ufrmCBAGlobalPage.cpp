/*
 * Builds the convertible-bond page in two layers: a main frame with up to eleven module frames
 * under two tab rows, and a page that ties it to the terminal. A tab change reads the sheet's tag,
 * and CreateModule makes, wires and registers the frame when that tag has none. Selections travel
 * back up: a module or the quote form reports a code to SelectionChanged, which hands it to the
 * terminal, the calculator and the compare module. Handlers may be set before or after a module
 * exists, since setters push them to live modules and new modules pick them up when made.
 */
#include "bond/analytics/ui/ufrmCBAGlobalPage.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "bond/analytics/ui/ufrmCBACalculatorFrame.h"
#include "bond/analytics/ui/ufrmCBAPriceFrame.h"
#include "bond/analytics/ui/ufrmCBAQueryFrame.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/uZrCBAThread.h"
#include "bond/base/ui/uZrB1GlobalManager.h"
#include "bond/base/ui/uZrB1SizePanel.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::analytics::ui {

using base::ui::TfrmB1BaseFrame;

namespace {

// One tab of either row. The tag, not the position in the row, identifies the module: Tag - 1
// indexes kCBAModules, kCaptions and FModules. The second main tab has tag 8, so it leads to
// kCBAModules[7], "Scatter".
struct TTab {
    const char* Name;
    const char* Caption;
    int Tag;
};
constexpr TTab kMainTabs[] = {
    {"tsHisquotation", "转债行情", 1}, {"tsScatter", "转债散点图", 8}, {"tsBalance", "余额提醒", 3}};
// Together with kMainTabs these tags cover 1 to 11 without a repeat. If two sheets shared a tag,
// the second would find the slot in FModules taken and stay empty.
constexpr TTab kSubTabs[] = {{"tsProgress", "条款进度", 2},        {"tsPutable", "回售条款跟踪", 4},
                             {"tsRedemption", "赎回条款跟踪", 5},  {"tsModified", "修正条款跟踪", 6},
                             {"tsInterest", "利率条款", 7},        {"tsCompare", "债股走势对照", 9},
                             {"tsCalculator", "可转债计算器", 11}, {"tsPricing", "可转债定价", 10}};
// The captions by tag, Chinese and "English" alike.
constexpr const char* kCaptions[11] = {"转债行情",     "条款进度",     "余额提醒",    "回售条款跟踪",
                                       "赎回条款跟踪", "修正条款跟踪", "利率条款",    "转债散点图",
                                       "债股走势对照", "可转债定价",   "可转债计算器"};

// A sheet starts with nothing but a layout and its tag. CreateModule adds the module's frame to
// that layout without testing for null, so the layout has to be made here.
void AddTabs(QTabWidget* APages, const TTab* ATabs, std::size_t ACount) {
    for (std::size_t i = 0; i < ACount; ++i) {
        auto* sheet = new QWidget(APages);
        sheet->setObjectName(QString::fromUtf8(ATabs[i].Name));
        sheet->setProperty("tag", ATabs[i].Tag);
        (new QVBoxLayout(sheet))->setContentsMargins(0, 0, 0, 0);
        APages->addTab(sheet, QString::fromUtf8(ATabs[i].Caption));
    }
}

// A child widget does not paint its Window colour unless it fills its own background, so the
// palette alone would show nothing.
void Colour(QWidget* AWidget) {
    QPalette p = AWidget->palette();
    p.setColor(QPalette::Window, QColor(188, 191, 208));
    AWidget->setPalette(p);
    AWidget->setAutoFillBackground(true);
}

}  // namespace

// --- the main frame ---------------------------------------------------------------------

TfrmCBAMainFrame::TfrmCBAMainFrame(TCBAEnv AEnv, QWidget* AParent) : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmCBAMainFrame"));
    ModuleName = base::kCBAModule.DataModuleName;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pgeMain = new QTabWidget(this);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    AddTabs(pgeMain, kMainTabs, std::size(kMainTabs));
    layout->addWidget(pgeMain, 1);
    pnlBottom = new base::ui::TZrB1SizePanel(base::ui::TZrB1SizePanel::Edge::Bottom, this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->SetSizeBarWidth(7);
    auto* bottom = new QVBoxLayout(pnlBottom->Content());
    bottom->setContentsMargins(0, 0, 0, 0);
    pgeSub = new QTabWidget(pnlBottom->Content());
    pgeSub->setObjectName(QStringLiteral("pgeSub"));
    AddTabs(pgeSub, kSubTabs, std::size(kSubTabs));
    bottom->addWidget(pgeSub);
    layout->addWidget(pnlBottom);
    for (QWidget* w : {static_cast<QWidget*>(pgeMain), static_cast<QWidget*>(pgeSub), static_cast<QWidget*>(pnlBottom)})
        Colour(w);
    // The sheets must be in place by now, because this call renames them by tag. No module exists
    // yet, so only the tabs are touched.
    UpdateControlLanguage();
    pgeMain->setCurrentIndex(0);
    pgeSub->setCurrentIndex(0);
    // Called by hand before the signals are connected, so the first sheet of each row gets its
    // module exactly once: tags 1 and 2. FOnShowHQ is still unset at this point, which is why
    // SetOnShowHQ also looks for a frame that is already there.
    pgeMainChange();
    pgeSubChange();
    connect(pgeMain, &QTabWidget::currentChanged, this, [this] { core::Guarded(this, [this] { pgeMainChange(); }); });
    connect(pgeSub, &QTabWidget::currentChanged, this, [this] { core::Guarded(this, [this] { pgeSubChange(); }); });
}

TfrmCBAMainFrame::~TfrmCBAMainFrame() {
    // The module frames go before the tabs that hold them.
    for (QPointer<TfrmB1BaseFrame>& f : FModules)
        delete f.data();
}

// A name's position in kCBAModules is also its slot: "Price" is found at i = 9, the slot of tag
// 10.
TfrmB1BaseFrame* TfrmCBAMainFrame::GetModule(const std::string& AModuleName) const {
    for (int i = 0; i < 11; ++i)
        if (AModuleName == kCBAModules[i])
            return FModules[std::size_t(i)];
    return nullptr;
}

// TagOf gives 0 for a row without a current sheet; the range test turns that into null instead of
// an access to slot -1.
TfrmB1BaseFrame* TfrmCBAMainFrame::ModuleOfTag(int ATag) const {
    return ATag >= 1 && ATag <= 11 ? FModules[std::size_t(ATag - 1)].data() : nullptr;
}

int TfrmCBAMainFrame::CreatedCount() const {
    return static_cast<int>(std::count_if(FModules.begin(), FModules.end(), [](const auto& f) { return !f.isNull(); }));
}

int TfrmCBAMainFrame::TagOf(QTabWidget* APages) const {
    QWidget* sheet = APages->currentWidget();
    return sheet ? sheet->property("tag").toInt() : 0;
}

// Makes the module if the tag has none, then fits the bottom panel to the tab: tag 8 closes it,
// and another tab restores it if it was closed. Repainting is off meanwhile, so the new frame and
// the panel's move appear together.
void TfrmCBAMainFrame::pgeMainChange() {
    FThread.check();
    setUpdatesEnabled(false);
    const int tag = TagOf(pgeMain);
    if (tag && !ModuleOfTag(tag))
        CreateModule(tag, pgeMain->currentWidget());
    if (tag == 8)
        pnlBottom->CloseHotSpot();
    else if (pnlBottom->IsHotSpotClosed())
        pnlBottom->RestoreHotSpot();
    setUpdatesEnabled(true);
}

void TfrmCBAMainFrame::pgeSubChange() {
    FThread.check();
    const int tag = TagOf(pgeSub);
    if (tag && !ModuleOfTag(tag))
        CreateModule(tag, pgeSub->currentWidget());
    // The calculator is given the code on each visit, because SetCurQuoteSelectedZelmCode forwards
    // a choice only while this tab is current. A bond picked under another tab would otherwise be
    // missed.
    if (tag == 11)
        if (auto* calc = dynamic_cast<TfrmCBACalculatorFrame*>(ModuleOfTag(11)))
            calc->SetCurQuoteSelectedZelmCode(FCurQuoteSelectedZelmCode);
}

// Works in three steps: build the frame for the tag; give it names, handlers, a place in the sheet
// and its slot in FModules; then run the start that depends on the tag. The last step can call out
// to the page, so the frame is findable by tag before it. ATag must be 1 to 11, as it indexes the
// arrays unchecked.
void TfrmCBAMainFrame::CreateModule(int ATag, QWidget* ASheet) {
    const std::string module = kCBAModules[ATag - 1];
    TfrmB1BaseFrame* frame = nullptr;
    // The inner lambdas read this frame's members when an edit is entered or left, not now, so a
    // handler set later still serves a module made earlier.
    const auto smart = [this](auto* AFrame) {
        AFrame->SetOnSmartInputEnter([this](QLineEdit& AEdit) {
            if (FOnSmartInputEnter)
                FOnSmartInputEnter(AEdit);
        });
        AFrame->SetOnSmartInputLeave([this](QLineEdit& AEdit) {
            if (FOnSmartInputLeave)
                FOnSmartInputLeave(AEdit);
        });
    };
    switch (ATag) {
        // A bare frame; the page puts its quote form inside when FOnShowHQ runs below.
        case 1:
            frame = new TfrmB1BaseFrame(ASheet);
            break;
        case 8: {
            auto* scatter = new TfrmCBAScatterDiagram(FEnv, ASheet);
            scatter->Grid().ConfigName = "CBAScatter";
            frame = scatter;
            break;
        }
        case 9: {
            // The code is set before OnCompareStr is assigned, so whatever this first call does at
            // once is not reported to the page.
            auto* compare = new TfrmCBACompare(FEnv, nullptr);
            compare->SetZelmCode(ZelmCode());
            compare->setParent(ASheet);
            compare->OnCompareStr = [this](const std::string& ABond, const std::string& AStock) {
                if (FOnCompareStr)
                    FOnCompareStr(ABond, AStock);
            };
            frame = compare;
            break;
        }
        case 10: {
            auto* price = new TfrmCBAPriceFrame(FEnv, ASheet);
            smart(price);
            frame = price;
            break;
        }
        case 11: {
            auto* calc = new TfrmCBACalculatorFrame(FEnv, ASheet);
            smart(calc);
            frame = calc;
            break;
        }
        // Tags 2 to 7 share one class and differ by configuration name; tag 4 gives "CBAPutable".
        default: {
            auto* query = new TfrmCBAQueryFrame(FEnv, ASheet);
            query->Grid().ConfigName = "CBA" + module;
            frame = query;
            break;
        }
    }
    frame->setObjectName(QString::fromStdString("frmCBA" + module));
    frame->ModuleName = base::kCBAModule.DataModuleName;
    frame->SetOnZelmCodeChanged(OnZelmCodeChanged);
    frame->SetOnZelmCodeDblClick(OnZelmCodeDblClick);
    frame->SetOnEditEnter(OnEditEnter);
    frame->SetOnEditExit(OnEditExit);
    ASheet->layout()->addWidget(frame);
    frame->show();
    FModules[std::size_t(ATag - 1)] = frame;
    switch (ATag) {
        case 1:
            if (FOnShowHQ)
                FOnShowHQ(frame);
            break;
        case 9:
            if (FOnShowCompare)
                FOnShowCompare(frame);
            break;
        case 10:
            static_cast<TfrmCBAPriceFrame*>(frame)->InitGrid();
            break;
        case 11: {
            auto* calc = static_cast<TfrmCBACalculatorFrame*>(frame);
            // The code last chosen in the quotes, the scatter or the balance list becomes the
            // calculator's first bond; it is empty if nothing was chosen yet.
            calc->SetFirstSelectedZelmCode(FCurQuoteSelectedZelmCode);
            calc->InitGrid();
            break;
        }
        // Tag 8 arrives here along with 2 to 7, so the scatter frame has to be a TfrmCBAQueryFrame
        // for this cast to hold.
        default:
            static_cast<TfrmCBAQueryFrame*>(frame)->InitGrid(-1);
            break;
    }
    frame->UpdateControlLanguage();
}

// Tells a new handler at once about a frame made before it was set. Setting a handler twice
// reports the frame twice; the page's ShowHQ ignores the repeat while its form exists.
void TfrmCBAMainFrame::SetOnShowHQ(TFrameEvent AValue) {
    FOnShowHQ = std::move(AValue);
    if (FOnShowHQ && ModuleOfTag(1))
        FOnShowHQ(ModuleOfTag(1));
}

void TfrmCBAMainFrame::SetOnShowCompare(TFrameEvent AValue) {
    FOnShowCompare = std::move(AValue);
    if (FOnShowCompare && ModuleOfTag(9))
        FOnShowCompare(ModuleOfTag(9));
}

void TfrmCBAMainFrame::SetOnCompareStr(std::function<void(const std::string&, const std::string&)> AValue) {
    FOnCompareStr = std::move(AValue);
}

void TfrmCBAMainFrame::SetCurQuoteSelectedZelmCode(const std::string& AValue) {
    FCurQuoteSelectedZelmCode = AValue;
    if (TagOf(pgeSub) == 11)
        if (auto* calc = dynamic_cast<TfrmCBACalculatorFrame*>(ModuleOfTag(11)))
            calc->SetCurQuoteSelectedZelmCode(AValue);
}

void TfrmCBAMainFrame::UpdateControlLanguage() {
    TfrmB1BaseFrame::UpdateControlLanguage();
    for (QTabWidget* pages : {pgeMain, pgeSub})
        for (int i = 0; i < pages->count(); ++i) {
            const int tag = pages->widget(i)->property("tag").toInt();
            if (tag >= 1 && tag <= 11)
                pages->setTabText(
                    i, QString::fromStdString(base::GetLangText(FEnv.Context, kCaptions[tag - 1], kCaptions[tag - 1])));
        }
    EachModule([](TfrmB1BaseFrame& f) { f.UpdateControlLanguage(); });
}

// The base keeps the handler for modules still to be made, and the loop reaches those already
// there. Without either half, a handler would depend on which tabs had been visited. The three
// setters below follow the same pattern.
void TfrmCBAMainFrame::SetOnZelmCodeChanged(TCodeEvent AValue) {
    TfrmB1BaseFrame::SetOnZelmCodeChanged(AValue);
    EachModule([&](TfrmB1BaseFrame& f) { f.SetOnZelmCodeChanged(AValue); });
}

void TfrmCBAMainFrame::SetOnZelmCodeDblClick(TCodeEvent AValue) {
    TfrmB1BaseFrame::SetOnZelmCodeDblClick(AValue);
    EachModule([&](TfrmB1BaseFrame& f) { f.SetOnZelmCodeDblClick(AValue); });
}

void TfrmCBAMainFrame::SetOnEditEnter(TNotify AValue) {
    TfrmB1BaseFrame::SetOnEditEnter(AValue);
    EachModule([&](TfrmB1BaseFrame& f) { f.SetOnEditEnter(AValue); });
}

void TfrmCBAMainFrame::SetOnEditExit(TNotify AValue) {
    TfrmB1BaseFrame::SetOnEditExit(AValue);
    EachModule([&](TfrmB1BaseFrame& f) { f.SetOnEditExit(AValue); });
}

// --- the page ---------------------------------------------------------------------------

TfrmCBAGlobalPage::TfrmCBAGlobalPage(QWidget* AParent, TCBAEnv AEnv, THQInvokeSource AInvoke)
    : TfrmB1GlobalBasePage(AParent), FEnv(std::move(AEnv)), FInvoke(std::move(AInvoke)) {
    setObjectName(QStringLiteral("frmCBAGlobalPage"));
    setWindowTitle(
        QString::fromStdString(base::GetLangText(FEnv.Context, "可转债综合分析", "Convertible Bond Analysis")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlClient);
    FMainFrame = new TfrmCBAMainFrame(FEnv, pnlClient);
    client->addWidget(FMainFrame);
    FMainFrame->pnlBottom->SetPanelSize(std::max(120, FMainFrame->height() / 2));
    FMainFrame->SetOnZelmCodeChanged(
        [this](QObject* ASender, const std::string& ACode) { SelectionChanged(ASender, ACode); });
    FMainFrame->SetOnZelmCodeDblClick([this](QObject*, const std::string& ACode) { ShowSecurityKLine(ACode); });
    // Ordinary edits switch the terminal's smart input off while they have the focus. Code edits
    // do the opposite through the two smart-input handlers below, which attach it to the edit
    // itself.
    FMainFrame->SetOnEditEnter([this](TfrmB1BaseFrame&) { DisableSmartInput(); });
    FMainFrame->SetOnEditExit([this](TfrmB1BaseFrame&) { EnableSmartInput(); });
    FMainFrame->SetOnCompareStr([this](const std::string& ABond, const std::string& AStock) {
        if (FHQTrendForm) {
            FHQTrendForm->SetConvertibleBond(ABond);
            FHQTrendForm->SetRelatedStock(AStock);
        }
    });
    FMainFrame->SetOnSmartInputEnter([this](QLineEdit& AEdit) {
        // Clearing gives the user an empty edit to type in. In the pricing frame, TakeCode puts
        // the last code back if the edit is left empty.
        AEdit.clear();
        AttachSmartInput(&AEdit);
    });
    FMainFrame->SetOnSmartInputLeave([this](QLineEdit&) { DetachSmartInput(); });
    // This runs ShowHQ immediately, as the quote tab's frame exists already. FMainFrame and the
    // selection handlers are therefore set before it.
    FMainFrame->SetOnShowHQ([this](TfrmB1BaseFrame* AFrame) { ShowHQ(AFrame); });
    FMainFrame->SetOnShowCompare([this](TfrmB1BaseFrame* AFrame) { ShowCompare(AFrame); });
    FToolItem = TMbToolItem{0, ttToolItem, "可转债综合分析", "Convertible Bond Analysis", "", false};
}

// The quote form's selection callback points at this page, so the forms are deleted while the
// page's members still exist rather than later with the child widgets.
TfrmCBAGlobalPage::~TfrmCBAGlobalPage() {
    delete FHQQuoteForm.data();
    delete FHQTrendForm.data();
}

void TfrmCBAGlobalPage::ShowHQ(TfrmB1BaseFrame* AFrame) {
    if (!AFrame || FHQQuoteForm)
        return;
    FHQQuoteForm = new TfrmConvertibleBondHQForm(AFrame, FEnv.Context, FInvoke);
    FHQQuoteForm->OnGridSelectionChangeEvent = [this](QObject* ASender, const std::string& ACode) {
        SelectionChanged(ASender, ACode);
    };
    if (AFrame->layout() == nullptr)
        (new QVBoxLayout(AFrame))->setContentsMargins(0, 0, 0, 0);
    AFrame->layout()->addWidget(FHQQuoteForm);
    FHQQuoteForm->show();
    FHQQuoteForm->ShowHQQuote();
}

void TfrmCBAGlobalPage::ShowCompare(TfrmB1BaseFrame* AFrame) {
    if (!AFrame || FHQTrendForm)
        return;
    FHQTrendForm = new TfrmConvertibleBondTrendForm(AFrame, FEnv.Context, FInvoke);
    if (AFrame->layout() == nullptr)
        (new QVBoxLayout(AFrame))->setContentsMargins(0, 0, 0, 0);
    AFrame->layout()->addWidget(FHQTrendForm);
    FHQTrendForm->show();
    FHQTrendForm->ShowTrend();
}

// An empty code is dropped, so losing a selection leaves the current security as it was.
void TfrmCBAGlobalPage::SelectionChanged(QObject* ASender, const std::string& AZelmCode) {
    FThread.check();
    if (AZelmCode.empty())
        return;
    ChangeCurrentSecurity(AZelmCode);
    TfrmB1BaseFrame* scatter = FMainFrame->ModuleOfTag(8);
    TfrmB1BaseFrame* balance = FMainFrame->ModuleOfTag(3);
    // The test for a null sender is needed: scatter and balance are null until their tabs are
    // visited, and a null sender would then compare equal to them.
    if (ASender && (ASender == FHQQuoteForm.data() || ASender == scatter || ASender == balance))
        FMainFrame->SetCurQuoteSelectedZelmCode(AZelmCode);
    auto* compare = dynamic_cast<TfrmCBACompare*>(FMainFrame->ModuleOfTag(9));
    // The compare module is skipped when it is the sender, so its own choice is not sent back to
    // it.
    if (compare && ASender != compare)
        compare->SetZelmCode(AZelmCode);
}

void TfrmCBAGlobalPage::PageEnter() {
    TfrmB1GlobalBasePage::PageEnter();
    // The size set in the constructor came from a height before the page was laid out, so the
    // first visit sets it again: a height of 700 gives 350, while 200 gives the minimum of 120.
    if (FisFirstEnter) {
        FisFirstEnter = false;
        FMainFrame->pnlBottom->SetPanelSize(std::max(120, FMainFrame->height() / 2));
    }
    SetToolButtonDownIndex(0);
    if (FHQQuoteForm)
        FHQQuoteForm->ShowHQQuoteFrame();
    if (FHQTrendForm)
        FHQTrendForm->ShowTrendFrame();
}

void TfrmCBAGlobalPage::PageLeave() {
    TfrmB1GlobalBasePage::PageLeave();
    if (FHQQuoteForm)
        FHQQuoteForm->HideHQQuoteFrame();
    if (FHQTrendForm)
        FHQTrendForm->HideTrendFrame();
}

PMbToolItem TfrmCBAGlobalPage::GetToolButton(std::int32_t AIndex) {
    if (AIndex != 0)
        return nullptr;
    FToolItem.FID = AIndex;
    // The pointer leads into this page, so it is valid only as long as the page lives.
    return &FToolItem;
}

}  // namespace bond::analytics::ui

void registerStartupBondAnalytics() {
    bond::base::ui::RegisterB1Page(3806, [](QWidget* AHost, IZrContext*, std::uint32_t) {
        bond::analytics::ui::TCBAEnv env = bond::analytics::ui::CBAProgramEnv();
        // The env is copied, not moved, into the first use because env.Context is read in the same
        // argument list, whose order of evaluation is not fixed.
        return new bond::analytics::ui::TfrmCBAGlobalPage(AHost, env,
                                                          bond::analytics::ui::HQInvokeOfContext(env.Context));
    });
}
