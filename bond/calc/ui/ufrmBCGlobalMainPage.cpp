#include "bond/calc/ui/ufrmBCGlobalMainPage.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/base/ui/ufrmBCSector.h"
#include "bond/calc/uZrBCCalcRules.h"
#include "bond/calc/uZrBCLog.h"
#include "bond/calc/ui/ufrmBC1Frame.h"
#include "bond/calc/ui/ufrmBCMainFrame.h"
#include "bond/calc/ui/ufrmBCTaxRateEnactment.h"
#include "bond/quotes/ui/ufrmBQQuoteDetailForms.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/sector/uZrToolsSector.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::calc::ui {

namespace b = bond::base;

namespace {

// The page exists once per process.
QPointer<TfrmBCGlobalMainPage>& instance() {
    static QPointer<TfrmBCGlobalMainPage> page;
    return page;
}

// Repo sectors nest a few levels; a tree deeper than this is cut.
constexpr int kMaxRepoDepth = 8;

}  // namespace

TfrmBCGlobalMainPage* TfrmBCGlobalMainPage::ShowBCGlobalMainPage(std::uint32_t ACommandID, QWidget* AParent,
                                                                 IZrContext* AContext,
                                                                 quotes::ui::TBQFormEnv AQuoteEnv) {
    if (TfrmBCGlobalMainPage* page = instance()) {
        page->DoCommand(ACommandID);
        return page;
    }
    instance() = new TfrmBCGlobalMainPage(AParent, AContext, ACommandID, std::move(AQuoteEnv));
    return instance();
}

TfrmBCGlobalMainPage* TfrmBCGlobalMainPage::Instance() { return instance().data(); }

std::function<bool(QWidget*)>& TfrmBCGlobalMainPage::TaxDialogHook() {
    static std::function<bool(QWidget*)> hook;
    return hook;
}

TfrmBCGlobalMainPage::TfrmBCGlobalMainPage(QWidget* AParent, IZrContext* AContext, std::uint32_t ACommandID,
                                           quotes::ui::TBQFormEnv AQuoteEnv)
    : TfrmB1GlobalBasePage(AParent), FContext(AContext), FQuoteEnv(std::move(AQuoteEnv)), FCommandId(ACommandID) {
    setObjectName(QStringLiteral("frmBCGlobalMainPage"));
    SetPageCaption(BCCalculatorCaption(1, b::GetLangText(FContext.get(), "C", "E") == "E"));
    for (std::size_t i = 0; i < FToolItems.size(); ++i) {
        const TZrBCToolButton& row = BCToolButtons()[i];
        FToolItems[i] = {row.FID, ttToolItem, row.NameCN, row.NameEN, "", false};
    }
    // The dialogs live on the heap: an owner freed while one is up frees it
    // with itself, and the answer is then no choice.
    SelectBonds = [this](QWidget* AOwner) {
        const QPointer<b::ui::TfrmBCSector> form = new b::ui::TfrmBCSector(FContext.get(), AOwner);
        form->setWindowTitle(QString::fromUtf8("选择债券"));
        form->setWindowFlag(Qt::WindowStaysOnTopHint);
        const bool accepted = core::ui::ExecWatched(form, true) == QDialog::Accepted;
        std::vector<std::string> chosen = accepted ? form->SelectedEntries() : std::vector<std::string>{};
        delete form.data();
        return chosen;
    };
    EditTaxRates = TaxDialogHook() ? TaxDialogHook() : [this](QWidget* AOwner) {
        auto* dialog = new TfrmBCTaxRateEnactment(AOwner, b::GetContextUserPath(FContext.get()));
        return core::ui::ExecWatched(dialog) == QDialog::Accepted;
    };
    FTaxCalc = std::make_unique<TZrBCTaxCalc>(BCContextLookup(FContext.get()));
    FTaxCalc->OnLog = [](const std::string& AText) { TZrBCLog::Add(AText); };
    // A damaged file is told once the page is up: no box inside its making.
    if (std::string damaged = LoadTaxRateContainer(); !damaged.empty())
        QTimer::singleShot(0, this, [this, damaged = std::move(damaged)] {
            core::Guarded(this, [&] { b::ui::ShowB1Message(this, damaged); });
        });

    FMainFrame = new TfrmBCMainFrame(this);
    FMainFrame->Context = FContext.get();
    QPointer<TfrmBCGlobalMainPage> self(this);
    FMainFrame->SetOnFillRepoSector([self](TfrmCalcBase& ASender, QTreeWidget& ANodes) {
        if (self)
            self->DoFillRepoSector(ASender, ANodes);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FMainFrame);
    FMainFrame->SetOnZelmCodeBtnClick([self](QWidget* ASender) {
        if (self)
            self->DoZelmCodeBtnClick(ASender);
    });
    FMainFrame->SetOnZelmCodeChanged([self](TfrmZrBCBaseFrame& ASender, const std::string& ACode) {
        if (self)
            self->DoZelmCodeChanged(ASender, ACode);
    });
    FMainFrame->SetOnCreateBQFrame([self](TfrmCalcBase& ASender, QWidget* AOwner) -> QWidget* {
        return self ? self->DoCreateBQFrame(ASender, AOwner) : nullptr;
    });
    FMainFrame->SetOnZelmCodeEditEnter([self](QWidget* ASender) {
        if (self)
            self->DoZelmCodeEditEnter(ASender);
    });
    FMainFrame->SetOnZelmCodeEditExit([self](QWidget* ASender) {
        if (self)
            self->DoZelmCodeEditExit(ASender);
    });
    FMainFrame->SetOnEditEnter([self](QWidget* ASender) {
        if (self && ASender)
            self->DisableSmartInput();
    });
    FMainFrame->SetOnEditExit([self](QWidget*) {
        if (self)
            self->EnableSmartInput();
    });
    FMainFrame->SetOnReadTax([self](TfrmCalcBase&, const std::string& ACode, const std::string& AList, int,
                                    bool AisMulti) { return self ? self->DoReadTax(ACode, AList, AisMulti) : ""; });
    FMainFrame->SetOnBQZelmCodeChange([self](TfrmCalcBase& ASender, const std::string& ACode) {
        if (self)
            self->DoBQZelmCodeChange(ASender, ACode);
    });
    DispatchCommand(FCommandId);
}

TfrmBCGlobalMainPage::~TfrmBCGlobalMainPage() {
    // The calculators go before the tax calculator they ask.
    delete FMainFrame;
    FMainFrame = nullptr;
}

ZrPtr<IZrContext> TfrmBCGlobalMainPage::PageContext() { return FContext; }

bool TfrmBCGlobalMainPage::DoCommand(std::uint32_t ACommandID) {
    DispatchCommand(ACommandID);
    return false;
}

void TfrmBCGlobalMainPage::DispatchCommand(std::uint32_t ACommandID) {
    FPageThread.check();
    const TZrBCCommandAction action = BCCommandAction(static_cast<int>(ACommandID));
    if (action.Kind == TZrBCCommandAction::TaxSettings) {
        ShowTaxRateSettings();
    } else if (action.Kind == TZrBCCommandAction::Show) {
        ShowCalculator(action.Index, action.Floating && FContext ? FContext->GetCurrentZelmCode() : std::string(),
                       action.Floating);
    }
}

void TfrmBCGlobalMainPage::ShowCalculator(int AIndex, const std::string& AZelmCode, bool AFloating) {
    std::string code;
    if (AFloating) {
        code = AZelmCode;
        // Only a bond goes to a calculator; a code the cache does not hold is passed on.
        const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
        if (const ZrPtr<IZrSecurity> security = cache && !code.empty() ? cache->GetSecurity(code) : nullptr;
            security && TZrSectorTools::GetSectorCatetoryFromBaseSecurity(security.get()) != bscBond)
            code.clear();
    }
    FMainFrame->ShowBC(AFloating, AIndex, code);
    if (const TZrBCCalculatorInfo* info = BCCalculatorInfo(AIndex))
        SetPageCaption(b::GetLangText(FContext.get(), info->CaptionCN, info->CaptionEN));
}

void TfrmBCGlobalMainPage::PageEnter() {
    TfrmB1GlobalBasePage::PageEnter();
    SetPageCaption(kBCPageCaption);
    if (const int index = BCToolButtonIndex(static_cast<int>(FCommandId)); index >= 0)
        SetToolButtonDownIndex(index);
}

PMbToolItem TfrmBCGlobalMainPage::GetToolButton(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetToolButtonCount())
        return nullptr;
    return &FToolItems[std::size_t(AIndex)];
}

// --- tax and fee settings -----------------------------------------------------------------

std::string TfrmBCGlobalMainPage::LoadTaxRateContainer() {
    const std::filesystem::path file = GetTaxRateConfigFile(b::GetContextUserPath(FContext.get()));
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec))
        throw EConfigurationError("税率配置文件" + file.string() + "没有找到，请检查!");
    std::string damaged;
    std::unique_ptr<TZrTaxRateContainer> container;
    try {
        container = std::make_unique<TZrTaxRateContainer>(TZrTaxRateStorage::LoadFromFile(file));
    } catch (const std::exception& e) {
        // A damaged file leaves the calculators on the built-in rows until
        // the settings dialog saves a good one.
        TZrBCLog::Add("LoadTaxRateContainer Error : " + std::string(e.what()) + " File:" + file.string());
        container = std::make_unique<TZrTaxRateContainer>();
        damaged = "税率配置文件" + file.string() + "已损坏，计算器使用默认税费设定，请在“设定费率”中重新保存。";
    }
    FTaxRateContainer = std::move(container);
    FTaxCalc->SetTaxRateContainer(FTaxRateContainer.get());
    return damaged;
}

void TfrmBCGlobalMainPage::ShowTaxRateSettings() {
    try {
        const QPointer<TfrmBCGlobalMainPage> self(this);
        // The dialog is modal: the page may have gone meanwhile.
        if (EditTaxRates && EditTaxRates(this) && self)
            if (const std::string damaged = LoadTaxRateContainer(); !damaged.empty())
                b::ui::ShowB1Message(this, damaged);
    } catch (const Exception& e) {
        TZrBCLog::Add(std::string("ShowTaxRateSettings Error : ") + e.what());
    }
}

std::string TfrmBCGlobalMainPage::DoReadTax(const std::string& AZelmCode, const std::string& ATaxList, bool AisMulti) {
    if (!FTaxCalc)
        return {};
    TZrBCTaxTexts texts;
    texts.YearDays = [&] { return FTaxCalc->GetRepoBaseDaysStr(AZelmCode); };
    texts.Tax = [&] { return FTaxCalc->GetTradeRateStr(AZelmCode, AisMulti, false); };
    texts.Com = [&] { return FTaxCalc->GetCorpTaxRateStr(AZelmCode, false); };
    return BCReadTaxText(ATaxList, texts);
}

// --- repo trees ------------------------------------------------------------------------------

void TfrmBCGlobalMainPage::DoFillRepoSector(TfrmCalcBase& ASender, QTreeWidget& ANodes) {
    const int index = FMainFrame->IndexOf(&ASender);
    const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    ANodes.setUpdatesEnabled(false);
    ANodes.clear();
    for (const char* name : {"银行间回购", "上交所回购", "深交所回购"}) {
        auto* root = new QTreeWidgetItem(&ANodes, {QString::fromUtf8(name)});
        const ZrPtr<IZrSector> sector = cache ? cache->GetSector(name) : nullptr;
        if (!sector)
            break;
        FillRepoSectorNodes(index, *sector, root, 0);
    }
    ANodes.setUpdatesEnabled(true);
}

void TfrmBCGlobalMainPage::FillRepoSectorNodes(int ACalcIndex, IZrSector& ASector, QTreeWidgetItem* AParent,
                                               int ADepth) {
    if (ADepth >= kMaxRepoDepth)
        return;
    for (std::int32_t i = 0; i < ASector.GetSubSectorTotal(); ++i) {
        const ZrPtr<IZrSector> sub = ASector.GetSubSector(i);
        if (!sub || !BCAcceptRepoSector(ACalcIndex, sub->GetSectorName()))
            continue;
        auto* node = new QTreeWidgetItem(AParent, {QString::fromStdString(sub->GetSectorName())});
        FillRepoSectorNodes(ACalcIndex, *sub, node, ADepth + 1);
    }
    const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    for (const std::string& code : ASector.GetElementAll())
        if (const ZrPtr<IZrSecurity> security = cache ? cache->GetSecurity(code) : nullptr) {
            auto* node = new QTreeWidgetItem(AParent, {QString::fromStdString(security->GetStockName())});
            node->setData(0, Qt::UserRole, QString::fromStdString(security->GetZelmCode()));
        }
}

// --- quote areas ---------------------------------------------------------------------------

QWidget* TfrmBCGlobalMainPage::DoCreateBQFrame(TfrmCalcBase& ASender, QWidget* AOwner) {
    if (!AOwner)
        return nullptr;
    using quotes::TBQDetailKind;
    const int index = FMainFrame->IndexOf(&ASender);
    if (!index)
        return nullptr;
    const TBQDetailKind kind = index <= 2   ? TBQDetailKind::Bond
                               : index <= 4 ? TBQDetailKind::BuyoutRepo
                               : index == 5 ? TBQDetailKind::PledgeRepo
                                            : TBQDetailKind::Lending;
    auto* form = new quotes::ui::TfrmBQQuoteDetailForm(FQuoteEnv, kind, AOwner);
    if (!AOwner->layout())
        new QVBoxLayout(AOwner);
    AOwner->layout()->setContentsMargins(0, 0, 0, 0);
    AOwner->layout()->addWidget(form);
    form->SetZelmCode(index <= 2 ? "080025.IB" : "OR007.IB");
    form->show();
    auto* tab = new QWidget(form->pcChild);
    new QVBoxLayout(tab);
    tab->layout()->setContentsMargins(0, 0, 0, 0);
    form->pcChild->addTab(tab, QString());
    form->pcChild->setCurrentWidget(tab);
    return tab;
}

void TfrmBCGlobalMainPage::DoBQZelmCodeChange(TfrmCalcBase& ASender, const std::string& AZelmCode) {
    TZrBCLog::Add("BC SetBQZelmCode ZelmCode :" + AZelmCode);
    // The forms have no meta object of their own: found by their C++ type.
    for (QWidget* child : ASender.findChildren<QWidget*>())
        if (auto* form = dynamic_cast<quotes::ui::TfrmBQQuoteDetailForm*>(child)) {
            form->SetZelmCode(AZelmCode);
            form->QueryGridByTabIndex();
        }
}

// --- codes -----------------------------------------------------------------------------------

void TfrmBCGlobalMainPage::DoZelmCodeChanged(TfrmZrBCBaseFrame& ASender, const std::string& AZelmCode) {
    FZelmCode = AZelmCode;
    b::SetContextZelmCode(FContext.get(), AZelmCode);
    auto* bc1 = dynamic_cast<TfrmBC1Frame*>(&ASender);
    if (!bc1)
        return;
    IZrContext* context = FContext.get();
    if (const std::optional<TZrBCBondType> type = BCBondTypeOfCode(
            AZelmCode, [&](const std::string& ASector) { return b::IsCodeInSector(context, ASector, AZelmCode); }))
        bc1->SetBondType(*type);
    else if (TfrmBC1CalcFrame* active = bc1->ActiveFrame())
        bc1->SetBondType(active->TabBondType());
    else
        bc1->SetBondType(btFixedRate);
}

void TfrmBCGlobalMainPage::DoZelmCodeEditEnter(QWidget* ASender) {
    auto* edit = qobject_cast<QLineEdit*>(ASender);
    if (!edit)
        return;
    AttachSmartInput(edit);
    FZelmCodeEdit = edit;
    edit->setText(QString());
    edit->setCursorPosition(0);
}

void TfrmBCGlobalMainPage::DoZelmCodeEditExit(QWidget*) {
    b::SetSmartInputEnabled(FContext.get(), true);
    if (QLineEdit* edit = FZelmCodeEdit.data()) {
        // The edit shows its calculator's code again.
        if (auto* frame = dynamic_cast<TfrmZrBCBaseFrame*>(BCEditTag(edit)))
            edit->setText(QString::fromStdString(frame->ZelmCode()));
        else if (QObject* tag = BCEditTag(edit); tag && tag->property("bcZelmCode").isValid())
            edit->setText(tag->property("bcZelmCode").toString());
    }
    FZelmCodeEdit = nullptr;
}

void TfrmBCGlobalMainPage::DoCodePicked() { WMApplyZelmCode(); }

void TfrmBCGlobalMainPage::WMApplyZelmCode() {
    FPageThread.check();
    if (QLineEdit* edit = FZelmCodeEdit.data())
        FMainFrame->SetFrameZelmCode(BCEditTag(edit), edit->text().trimmed().toStdString());
}

void TfrmBCGlobalMainPage::DoZelmCodeBtnClick(QWidget* ASender) {
    auto* edit = qobject_cast<QLineEdit*>(ASender);
    if (!edit || !SelectBonds)
        return;
    QPointer<QLineEdit> alive(edit);
    const QPointer<TfrmBCGlobalMainPage> self(this);
    const std::vector<std::string> chosen = SelectBonds(this);
    // The picker was modal: the page or the edit may have gone meanwhile.
    if (!self)
        return;
    if (alive && !chosen.empty())
        FMainFrame->SetFrameZelmCode(BCEditTag(alive), BCPickerEntryCode(chosen.front()));
    if (QLineEdit* focused = FZelmCodeEdit.data(); focused && focused->parentWidget())
        focused->parentWidget()->setFocus();
}

}  // namespace bond::calc::ui
