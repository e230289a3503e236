/*
 * Hosts the three pricing kinds in one page and routes a bond code to the kind that fits it. A
 * hidden tab widget holds the current index, and a change of it swaps the matching sub frame into
 * view, building it on first use. A code from an edit or the picker is checked in CodeStep, stored
 * by the main frame, and reported back to the page, whose KindSwitch selects the tab and then
 * hands the code to the sub frame now active. Edits are held through QPointer, because message
 * boxes and the picker run modally.
 */
#include "bond/pricing/ui/ufrmBPGlobalMainPage.h"

#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1GlobalManager.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/base/ui/uZrQ1108AddInBase.h"
#include "bond/base/ui/ufrmBCSector.h"
#include "bond/pricing/ui/ufrmBPSubFrame.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"

namespace bond::pricing::ui {

using base::ui::TfrmB1BaseFrame;

namespace {

QString qs(const std::string& AText) { return QString::fromStdString(AText); }

// Out-of-range indexes fall to the nearest kind: -1 gives the first, 7 the third.
TZrBPType KindAt(int AIndex) { return static_cast<TZrBPType>(std::clamp(AIndex, 0, 2)); }

// The sub frame a code edit belongs to.
TfrmBPSubFrame* OwnerOf(QWidget* AEdit) {
    // Starts at the edit itself and climbs the parents; an edit outside any sub frame gives null,
    // which CodeStep treats as nothing to do.
    for (QWidget* w = AEdit; w; w = w->parentWidget())
        if (auto* sub = dynamic_cast<TfrmBPSubFrame*>(w))
            return sub;
    return nullptr;
}

}  // namespace

// --- the main frame ---------------------------------------------------------------------

TfrmBPMainFrame::TfrmBPMainFrame(analytics::ui::TCBAEnv AEnv, QWidget* AParent)
    : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmBPMainFrame"));
    ModuleName = kBPModule.DataModuleName;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    (new QVBoxLayout(pnlMain))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlMain);
    // Only its index is used: the current kind.
    pgeMain = new QTabWidget(this);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    for (const char* name : {"tsBP1", "tsBP2", "tsBP3"}) {
        auto* sheet = new QWidget(pgeMain);
        sheet->setObjectName(QString::fromUtf8(name));
        pgeMain->addTab(sheet, QString());
    }
    pgeMain->hide();
    // Connected after the tabs are added, since adding the first one already changes the current
    // index and would build a sub frame before Init.
    connect(pgeMain, &QTabWidget::currentChanged, this, [this] { core::Guarded(this, [this] { pgeMainChange(); }); });
}

TfrmBPMainFrame::~TfrmBPMainFrame() {
    // The sub frames go here, while the handlers that their callbacks refer to still exist. A sub
    // frame that is already gone reads as null, and deleting null does nothing.
    for (QPointer<TfrmBPSubFrame>& f : FModules)
        delete f.data();
}

void TfrmBPMainFrame::Init(int APageIndex) {
    FThread.check();
    UpdateControlLanguage();
    const int index = std::clamp(APageIndex, 0, 2);
    // The tab widget signals only a real change. Init(0) on a new frame finds index 0 already
    // current and has to call the handler itself; Init(2) gets there through the signal.
    if (pgeMain->currentIndex() == index)
        pgeMainChange();
    else
        pgeMain->setCurrentIndex(index);
}

int TfrmBPMainFrame::ActiveIndex() const { return pgeMain->currentIndex(); }

void TfrmBPMainFrame::SetActiveIndex(int AIndex) {
    if (pgeMain->currentIndex() != AIndex)
        pgeMain->setCurrentIndex(AIndex);
}

void TfrmBPMainFrame::pgeMainChange() {
    FThread.check();
    setUpdatesEnabled(false);
    const int index = std::max(0, pgeMain->currentIndex());
    if (OwnerForm)
        OwnerForm->setWindowTitle(
            qs(base::GetLangText(FEnv.Context, BPKindCaption(KindAt(index)), BPKindCaption(KindAt(index)))));
    // The sub frame on show is parked, hidden, under the main frame instead of being deleted, so
    // it is still there when its kind is chosen again.
    if (pnlMain->layout()->count() > 0)
        if (QWidget* shown = pnlMain->layout()->itemAt(0)->widget()) {
            pnlMain->layout()->removeWidget(shown);
            shown->hide();
            shown->setParent(this);
            shown->hide();
        }
    TfrmBPSubFrame* sub = FModules[std::size_t(index)];
    if (!sub) {
        sub = CreateModule(index);
    } else {
        // Changing a widget's parent hides it, hence the show() afterwards.
        sub->setParent(pnlMain);
        pnlMain->layout()->addWidget(sub);
        sub->show();
    }
    setUpdatesEnabled(true);
}

TfrmBPSubFrame* TfrmBPMainFrame::CreateModule(int AKind) {
    auto* sub = new TfrmBPSubFrame(FEnv, pnlMain);
    sub->setObjectName(qs(std::string("frmBP") + BPModuleName(KindAt(AKind))));
    sub->ModuleName = kBPModule.DataModuleName;
    // The wrapper refers to the main frame's own handler and tests it at call time, so a handler
    // set or replaced after the sub frame was built still takes effect. The main frame must
    // therefore outlive the sub frame's callbacks.
    const auto pass = [](TEditEvent& AEvent) {
        return [&AEvent](QLineEdit& AEdit) {
            if (AEvent)
                AEvent(AEdit);
        };
    };
    sub->SetOnZelmCodeBtnClick(pass(OnZelmCodeBtnClick));
    sub->SetOnZelmCode2BtnClick(pass(OnZelmCode2BtnClick));
    sub->SetOnSmartInputEnter(pass(OnSmartInputEnter));
    sub->SetOnSmartInputLeave(pass(OnSmartInputLeave));
    sub->SetOnZelmCodeDblClick(OnZelmCodeDblClick);
    sub->SetOnEditEnter([this](TfrmB1BaseFrame&) {
        if (OnEditEnter)
            OnEditEnter(*this);
    });
    sub->SetOnEditExit([this](TfrmB1BaseFrame&) {
        if (OnEditExit)
            OnEditExit(*this);
    });
    pnlMain->layout()->addWidget(sub);
    sub->show();
    // Stored before Init, so that ActiveSub and GetModule already find the sub frame if anything
    // asks for it during Init.
    FModules[std::size_t(AKind)] = sub;
    sub->Init(KindAt(AKind));
    return sub;
}

TfrmBPSubFrame* TfrmBPMainFrame::GetModule(const std::string& AModuleName) const {
    // Null has two meanings here: an unknown name, or a kind whose sub frame hasn't been built
    // yet.
    for (int i = 0; i < 3; ++i)
        if (AModuleName == BPModuleName(KindAt(i)))
            return FModules[std::size_t(i)];
    return nullptr;
}

TfrmBPSubFrame* TfrmBPMainFrame::ActiveSub() const { return FModules[std::size_t(std::max(0, ActiveIndex()))]; }

void TfrmBPMainFrame::SetActiveZelmCode(const std::string& AValue) {
    // The code is stored before the handler runs, because the page's KindSwitch answers by calling
    // SetSubZelmcode, which reads it back.
    FActiveZelmCode = AValue;
    if (OnBPZelmCodeChanged)
        OnBPZelmCodeChanged(this, AValue);
}

void TfrmBPMainFrame::SetSubZelmcode() {
    if (TfrmBPSubFrame* sub = ActiveSub())
        sub->SetActiveZelmCode(FActiveZelmCode);
}

void TfrmBPMainFrame::UpdateControlLanguage() {
    TfrmB1BaseFrame::UpdateControlLanguage();
    for (int i = 0; i < 3; ++i)
        pgeMain->setTabText(i, qs(base::GetLangText(FEnv.Context, BPKindCaption(KindAt(i)), BPKindCaption(KindAt(i)))));
    // Kinds not yet opened have no sub frame and are skipped.
    for (TfrmBPSubFrame* sub : FModules)
        if (sub)
            sub->UpdateControlLanguage();
}

// --- the page ---------------------------------------------------------------------------

TfrmBPGlobalMainPage::TfrmBPGlobalMainPage(QWidget* AParent, analytics::ui::TCBAEnv AEnv, int APageIndex)
    : TfrmB1GlobalBasePage(AParent), FEnv(std::move(AEnv)), FBondPricePageIndex(std::clamp(APageIndex, 0, 2)) {
    setObjectName(QStringLiteral("frmBPGlobalMainPage"));
    for (int i = 0; i < 3; ++i) {
        const char* caption = BPKindCaption(KindAt(i));
        // The command number is the base plus the kind's index, the same sum
        // registerStartupBondPricing registers the pages under.
        FToolItems[std::size_t(i)] = TMbToolItem{kBPCommandFixed + i, ttToolItem, caption, caption, "", false};
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    (new QVBoxLayout(pnlClient))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlClient);
    FMainFrame = new TfrmBPMainFrame(FEnv, pnlClient);
    pnlClient->layout()->addWidget(FMainFrame);
    FMainFrame->OwnerForm = this;
    // The handlers and OwnerForm are set before Init below, which builds the first sub frame:
    // CreateModule passes on the double click handler as it stands then, and pgeMainChange needs
    // OwnerForm to set the window title.
    FMainFrame->SetOnZelmCodeDblClick([this](QObject*, const std::string& ACode) { ShowSecurityKLine(ACode); });
    FMainFrame->SetOnEditEnter([this](TfrmB1BaseFrame&) { DisableSmartInput(); });
    FMainFrame->SetOnEditExit([this](TfrmB1BaseFrame&) { EnableSmartInput(); });
    FMainFrame->OnBPZelmCodeChanged = [this](QObject*, const std::string& ACode) { KindSwitch(ACode); };
    FMainFrame->OnSmartInputEnter = [this](QLineEdit& AEdit) { AttachSmartInput(&AEdit); };
    FMainFrame->OnSmartInputLeave = [this](QLineEdit&) { DetachSmartInput(); };
    FMainFrame->OnZelmCodeBtnClick = [this](QLineEdit& AEdit) { SelectBond(AEdit); };
    FMainFrame->OnZelmCode2BtnClick = [this](QLineEdit& AEdit) { SelectBond(AEdit); };
    // The picker lives on the heap: an owner freed while it is up frees it
    // with itself, and the answer is then no choice.
    SelectBonds = [this](QWidget* AOwner) {
        const QPointer<base::ui::TfrmBCSector> form = new base::ui::TfrmBCSector(FEnv.Context, AOwner);
        std::vector<std::string> chosen;
        if (core::ui::ExecWatched(form, true) == QDialog::Accepted)
            chosen = form->SelectedEntries();
        delete form.data();
        return chosen;
    };
    FMainFrame->Init(FBondPricePageIndex);
}

TfrmBPGlobalMainPage::~TfrmBPGlobalMainPage() = default;

void TfrmBPGlobalMainPage::PageEnter() {
    TfrmB1GlobalBasePage::PageEnter();
    SetToolButtonDownIndex(FBondPricePageIndex);
}

PMbToolItem TfrmBPGlobalMainPage::GetToolButton(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetToolButtonCount())
        return nullptr;
    // Points into the page's own array, so the item is valid only as long as the page.
    return &FToolItems[std::size_t(AIndex)];
}

std::optional<TZrBPType> TfrmBPGlobalMainPage::KindOf(const std::string& ACode) const {
    if (ACode.empty())
        return std::nullopt;
    // BPKindOf gets a membership test for this one code and decides the kind from the sectors it
    // asks about.
    return BPKindOf([&](const std::string& ASector) { return base::IsCodeInSector(FEnv.Context, ASector, ACode); });
}

bool TfrmBPGlobalMainPage::Message(const std::string& AText, bool AError) {
    return base::ui::ShowB1Message(this, AText, AError ? "错误" : "提示",
                                   AError ? base::ui::TZrB1BoxKind::Error : base::ui::TZrB1BoxKind::Information);
}

void TfrmBPGlobalMainPage::DoCodePicked() {
    // When ZelmCodeEdit gives no edit, the last remembered one is used; if that is gone too,
    // CodeStep gets null and returns.
    if (QLineEdit* edit = ZelmCodeEdit())
        FZelmCodeEdit = edit;
    CodeStep(FZelmCodeEdit.data());
}

void TfrmBPGlobalMainPage::CodeStep(QLineEdit* AEdit) {
    FThread.check();
    if (!AEdit)
        return;
    const std::string code(platform::text::trim(AEdit->text().toStdString()));
    const std::optional<TZrBPType> kind = KindOf(code);
    // The boxes are modal: the page and the edit may go meanwhile.
    const QPointer<QLineEdit> edit(AEdit);
    if (!kind) {
        // The edit is tested after the box has closed, as the right side of && runs last.
        if (Message(BPNoKindMessage(code), false) && edit)
            edit->clear();
        return;
    }
    TfrmBPSubFrame* owner = OwnerOf(AEdit);
    if (!owner)
        return;
    // Any edit other than edtZelmCode supplies the second code. It needs a kind, but it neither
    // switches the tab nor goes through the option check below.
    if (AEdit->objectName() != QLatin1String("edtZelmCode")) {
        owner->SetActiveZelmCode2(code);
        return;
    }
    if (*kind == TZrBPType::BP3 && !BPOptionTypeValid(base::GetSecurityType(FEnv.Context, code))) {
        if (Message(BPInvalidOptionMessage(code), true) && edit)
            edit->clear();
        return;
    }
    // Leads back into KindSwitch through OnBPZelmCodeChanged.
    FMainFrame->SetActiveZelmCode(code);
}

void TfrmBPGlobalMainPage::KindSwitch(const std::string& ACode) {
    base::SetContextZelmCode(FEnv.Context, ACode);
    // The kind is worked out again, since SetActiveZelmCode takes a code without checking it.
    const std::optional<TZrBPType> kind = KindOf(ACode);
    if (!kind) {
        if (Message(BPNoKindMessage(ACode), false) && FZelmCodeEdit)
            FZelmCodeEdit->clear();
        return;
    }
    // The tab must change first: SetSubZelmcode addresses the active sub frame. For the third kind
    // with tab 0 current, this step shows or builds sub frame 2, which then receives the code.
    FMainFrame->SetActiveIndex(static_cast<int>(*kind));
    FMainFrame->SetSubZelmcode();
}

void TfrmBPGlobalMainPage::SelectBond(QLineEdit& AEdit) {
    FThread.check();
    const QPointer<TfrmBPGlobalMainPage> self(this);
    const QPointer<QLineEdit> edit(&AEdit);
    const std::vector<std::string> chosen = SelectBonds ? SelectBonds(this) : std::vector<std::string>{};
    // The picker was modal: the page or the edit may have gone meanwhile.
    if (!self || !edit || chosen.empty())
        return;
    // Only the first chosen entry is used. From here on the guarded pointer stands in for AEdit,
    // which could dangle after the picker.
    edit->setText(qs(BPPickedCode(chosen.front())));
    // Remembered before CodeStep, so that KindSwitch can clear this edit if the code has no kind.
    FZelmCodeEdit = edit;
    CodeStep(edit);
}

analytics::ui::TCBAEnv BPProgramEnv() {
    analytics::ui::TCBAEnv env = analytics::ui::CBAProgramEnv();
    // Only the threads differ from the CBA environment; they are made for this module from the
    // same context.
    env.Threads = base::B1ModuleEnv(env.Context, kBPModule);
    return env;
}

}  // namespace bond::pricing::ui

void registerStartupBondPricing() {
    // The index is captured by value because the factory runs after the loop has ended. The
    // environment is likewise made when a page is opened, not at registration. With i = 1, command
    // kBPCommandFixed + 1 opens the page on its second kind.
    for (int i = 0; i < 3; ++i)
        bond::base::ui::RegisterB1Page(
            bond::pricing::kBPCommandFixed + i, [i](QWidget* AHost, IZrContext*, std::uint32_t) {
                return new bond::pricing::ui::TfrmBPGlobalMainPage(AHost, bond::pricing::ui::BPProgramEnv(), i);
            });
}
