/*
 * Builds the report page as a widget, a bar of buttons over the main frame, and ties the frame's
 * events to the context. A bar click runs an action on the frame; the frame answers through
 * callbacks set in the constructor, which change the caption, switch smart input and pass on the
 * current security. Asking for the number of tool buttons rebuilds the list that single buttons
 * are then read from. PageEnter and PageLeave enclose the time the page is in use, and the
 * destructor unhooks the callbacks.
 */
#include "reportcentre/ui/URCAddInMainForm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/contracts/ICache.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/common/URCSectorTree.h"
#include "reportcentre/common/URCServices.h"
#include "reportcentre/common/URCTopics.h"
#include "reportcentre/export/URCExport.h"
#include "reportcentre/ui/URCBarStyle.h"
#include "reportcentre/ui/URCExportDialogs.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCMainFrame.h"
#include "reportcentre/ui/URCTreeFrame.h"

namespace reportcentre::ui {

namespace {

QString PageText(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

}  // namespace

TfrmURCAddInMainForm::TfrmURCAddInMainForm(QWidget* AParent, IZrContext* AContext)
    : widgets::TfrmChildPageBase(AParent), FContext(AContext) {
    setObjectName("TfrmURCAddInMainForm");
    setWindowTitle(PageText(URCLangText("分类统计", "Topic Survey")));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* bar = new QWidget(this);
    // Named before it is styled: SetReportBarStyle builds its selector from the object name, so a
    // later rename would lose the gradient.
    bar->setObjectName("KovraToolBar");
    SetReportBarStyle(*bar);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(4, 1, 4, 1);
    buttons->setSpacing(2);
    auto* main = new QWidget(this);
    main->setObjectName("pnlMain");
    auto* mainBox = new QVBoxLayout(main);
    mainBox->setContentsMargins(0, 0, 0, 0);
    FURCFrame = new TfrmURCMainFrame(main, FContext);
    mainBox->addWidget(FURCFrame);
    box->addWidget(bar);
    box->addWidget(main, 1);

    FDialogs = MakeQtExportDialogs(this, FContext);
    // The page owns the dialogs; the frame only borrows the pointer, which the destructor clears
    // again.
    FURCFrame->ExportDialogs = FDialogs.get();
    const bool canExport = FDialogs->CanExportToExcel();
    struct TBarButton {
        const char* Name;
        const char* Chinese;
        const char* English;
        void (*Action)(TfrmURCMainFrame&);
    };
    const TBarButton kButtons[] = {
        {"BtnCalc", "提取数据", "Load Data", [](TfrmURCMainFrame& F) { F.LoadData(); }},
        {"BtnExport", "导出到Excel", "Export to Excel", [](TfrmURCMainFrame& F) { F.ActExportExcel(); }},
        {"BtnFilter", "自动筛选", "Automatic Filter", [](TfrmURCMainFrame& F) { F.ActFilter(); }},
        {"BtnAutoFit", "收缩列宽", "Collapse Columns", [](TfrmURCMainFrame& F) { F.ActFitColumn(); }},
        {"BtnDetail", "单行转置", "Show Detail", [](TfrmURCMainFrame& F) { F.ActViewSelected(); }},
        {"BtnAddFavorite", "添加收藏", "Add to favourite", [](TfrmURCMainFrame& F) { F.ActAddFavorite(); }},
        {"BtnManageFavorite", "收藏夹管理", "Manage Favourite", [](TfrmURCMainFrame& F) { F.ActManageFavorite(); }},
    };
    for (const TBarButton& b : kButtons) {
        auto* button = new QToolButton(bar);
        button->setObjectName(b.Name);
        button->setText(PageText(URCLangText(b.Chinese, b.English)));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(72);
        if (std::string_view(b.Name) == "BtnFilter")
            button->setCheckable(true);
        if (std::string_view(b.Name) == "BtnExport")
            button->setVisible(canExport);
        // The action and the button are copied into the handler, because the table and the loop
        // variables are gone once the constructor returns. The collapse button's caption is asked
        // for after the action, so it shows the state the action left.
        connect(button, &QToolButton::clicked, this, [this, act = b.Action, button] {
            core::Guarded(this, [&] {
                act(*FURCFrame);
                if (button->objectName() == "BtnAutoFit")
                    button->setText(PageText(FURCFrame->FitColumnCaption()));
            });
        });
        buttons->addWidget(button);
        FButtons.push_back(button);
    }
    buttons->addStretch(1);

    FURCFrame->OnGetFrameworkVersionEvent = [this](TQuoltVersionType AVersion) {
        return Role() == VersionRoleCode(AVersion);
    };
    FURCFrame->OnUpdateCaptionEvent = [this](const std::string& ACaption) {
        setWindowTitle(PageText(ACaption));
        SetPageCaption(ACaption);
    };
    FURCFrame->EnterEvent = [this] { SetSmartInput(false); };
    FURCFrame->ExitEvent = [this] { SetSmartInput(true); };
    FURCFrame->OnEditorEnter = [this](QObject& AEdit) {
        SetSmartInput(false);
        if (auto* edit = qobject_cast<QLineEdit*>(&AEdit))
            edit->selectAll();
    };
    FURCFrame->OnEditorExit = [this](QObject&) { SetSmartInput(true); };
    FURCFrame->OnZelmCodeChanged = [this] {
        const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
        // The context's current security follows the frame only while the page is entered, and
        // only for a code the cache knows; other codes stay inside the frame.
        if (FPageEnter && cache && cache->GetSecurity(FURCFrame->CurrentZelmCode()))
            FContext->SetCurrentZelmCode(FURCFrame->CurrentZelmCode());
    };
    FURCFrame->OnDFMLoaded = [this] {
        // setChecked emits toggled but not clicked, so the button is reset without running
        // ActFilter.
        if (QToolButton* filter = Button("BtnFilter"))
            filter->setChecked(false);
    };
    FURCFrame->OnSaveSector = [this] { SaveAsSector(); };
    FURCFrame->OnGridDblClick = [this](TZrURCReportGridView& AGrid) {
        const std::string code = AGrid.grid().CurrentZelmCode();
        if (!code.empty())
            OpenSecurityKLine(FContext, code);
    };
    // The grid's code is stored in the frame first, because F5 analyses the frame's current code.
    // Qt numbers Left, Up, Right and Down consecutively, so the range test covers the four arrow
    // keys, which rerun the grid's after-fill handler.
    FURCFrame->OnGridKeyUp = [this](QObject& AGrid, int AKey) {
        auto* view = dynamic_cast<TZrURCReportGridView*>(&AGrid);
        if (view)
            FURCFrame->SetCurrentZelmCode(view->grid().CurrentZelmCode());
        // F5 opens the current security's technical analysis, as the menu does.
        if (AKey == Qt::Key_F5)
            TechnicalAnalysis();
        else if (AKey == Qt::Key_F9)
            FURCFrame->ActF9();
        else if (view && AKey >= Qt::Key_Left && AKey <= Qt::Key_Down && view->grid().OnAfterFillData)
            view->grid().OnAfterFillData(view->grid());
    };
}

TfrmURCAddInMainForm::~TfrmURCAddInMainForm() {
    // The frame outlives this part of the page (it is a child widget): it
    // must not call back into it.
    FURCFrame->OnGetFrameworkVersionEvent = {};
    FURCFrame->OnUpdateCaptionEvent = {};
    FURCFrame->OnDFMLoaded = FURCFrame->EnterEvent = FURCFrame->ExitEvent = {};
    FURCFrame->OnZelmCodeChanged = FURCFrame->OnSaveSector = {};
    FURCFrame->OnGridDblClick = {};
    FURCFrame->OnGridKeyUp = {};
    FURCFrame->OnEditorEnter = FURCFrame->OnEditorExit = {};
    // FDialogs is freed with this page's own members, before Qt deletes the child frame, so the
    // borrowed pointer must go too.
    FURCFrame->ExportDialogs = nullptr;
}

ZrPtr<IZrContext> TfrmURCAddInMainForm::PageContext() { return ZrPtr<IZrContext>(FContext); }

void TfrmURCAddInMainForm::showEvent(QShowEvent* AEvent) {
    TfrmChildPageBase::showEvent(AEvent);
    FURCFrame->URCTreeFrame()->tvReports()->setFocus();
}

std::string TfrmURCAddInMainForm::Role() const {
    const ZrPtr<IZrUser> user = FContext ? FContext->GetUser() : nullptr;
    return user ? user->GetRole() : std::string();
}

// Searches by object name and also finds the export button while it is hidden; an unknown name
// gives null, so callers have to test the result.
QToolButton* TfrmURCAddInMainForm::Button(const char* AName) const {
    for (QToolButton* b : FButtons)
        if (b->objectName() == AName)
            return b;
    return nullptr;
}

void TfrmURCAddInMainForm::RefreshToolItems() {
    FThread.check();
    // Clearing the list invalidates the item pointers that GetToolButton handed out earlier.
    FToolItems.clear();
    for (std::int32_t id : TopicToolButtons(FURCFrame->FrameType(), Role())) {
        // An id without a known tool still adds a default item, so the items stay in step with the
        // ids: 5 ids give 5 items.
        TMbToolItem item;
        if (id == 0) {
            item.FToolType = ttSeperator;
        } else if (const TURCToolItem* tool = FindURCToolItem(id)) {
            item.FID = id;
            item.FNameCN = tool->NameCN;
            item.FNameEN = tool->NameEN;
        }
        FToolItems.push_back(std::move(item));
    }
}

std::int32_t TfrmURCAddInMainForm::GetToolButtonCount() {
    RefreshToolItems();
    return static_cast<std::int32_t>(FToolItems.size());
}

PMbToolItem TfrmURCAddInMainForm::GetToolButton(std::int32_t AIndex) {
    // Built here only when empty; a changed topic or role shows after the next GetToolButtonCount.
    if (FToolItems.empty())
        RefreshToolItems();
    // With 5 items, 0 to 4 pass while -1 and 5 throw; an empty list throws for every index.
    if (AIndex < 0 || AIndex >= static_cast<std::int32_t>(FToolItems.size()))
        throw EInvalidArgument("Invalid ToolButton Index Parameter!");
    // The down state is worked out at each call, not when the list is built.
    FToolItems[static_cast<std::size_t>(AIndex)].FIsDown = AIndex == GetToolButtonDownIndex();
    return &FToolItems[static_cast<std::size_t>(AIndex)];
}

void TfrmURCAddInMainForm::SetToolbarState(bool AOn) {
    FThread.check();
    const ZrPtr<IZrMasterPage> master = FContext ? FContext->GetActiveMasterPage() : nullptr;
    if (!master)
        return;
    const TZrVisualStates states = master->GetVisualStates();
    master->SetVisualStates(AOn ? TZrVisualStates(states | vsToolbar) : TZrVisualStates(states & ~vsToolbar));
}

void TfrmURCAddInMainForm::PageEnter() {
    FThread.check();
    FPageEnter = true;
    SetToolbarState(true);
}

void TfrmURCAddInMainForm::PageLeave() {
    FThread.check();
    // Switched back on in case the frame turned it off and no exit event has followed; the
    // context's flag would otherwise outlast the visit to this page.
    SetSmartInput(true);
    SetToolbarState(false);
    FPageEnter = false;
}

void TfrmURCAddInMainForm::SetSmartInput(bool AEnabled) {
    FThread.check();
    if (FContext)
        FContext->SetIsDisableSmartInput(!AEnabled);
}

void TfrmURCAddInMainForm::TechnicalAnalysis() {
    FThread.check();
    OpenSecurityKLine(FContext, FURCFrame->CurrentZelmCode());
}

// Asks until a name is accepted or the question is cancelled. An empty name, a system sector's
// name or a refused overwrite asks again; a missing cache or a failed creation ends the method
// without a message. The frame's codes then become the sector's members and the sector tree is
// refilled.
void TfrmURCAddInMainForm::SaveAsSector() {
    FThread.check();
    const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    if (!cache)
        return;
    // Nullopt means cancelled, unlike an empty text, which the loop answers with an error and a
    // new question.
    auto ask = [this]() -> std::optional<std::string> {
        if (AskSectorName)
            return AskSectorName();
        bool ok = false;
        const QString name =
            core::ui::AskText(this, PageText(URCLangText("板块名称", "Sector Name")),
                              PageText(URCLangText("请输入板块的名称", "Please input a sector name")), QString(), &ok);
        return ok ? std::optional<std::string>(name.toStdString()) : std::nullopt;
    };
    auto error = [this](const std::string& AText) {
        if (ShowError)
            ShowError(AText);
        else
            core::ui::ShowBox(this, core::ui::BoxKind::Error, PageText(URCLangText("错误", "Error")), PageText(AText));
    };
    auto yesNo = [this](const std::string& AText) {
        if (AskYesNo)
            return AskYesNo(AText);
        return core::ui::AskYesNo(this, PageText(URCLangText("提示", "Information")), PageText(AText));
    };
    const ZrPtr<IZrSector> root = cache->GetUserSectorRoot();
    // A modal question runs its own event loop, in which the page can be destroyed; the guarded
    // pointer then turns null and the loop ends.
    const QPointer<QWidget> self(this);
    while (self) {
        const std::optional<std::string> answer = ask();
        if (!answer)
            return;
        // Trimmed before the checks, so a name of blanks alone counts as empty, and lookup and
        // creation use the same text.
        const std::string name(platform::text::trimControlsAndBlanks(*answer));
        if (name.empty()) {
            error(URCLangText("板块名称为空!", "The sector name is empty!"));
            continue;
        }
        ZrPtr<IZrSector> sector = cache->GetSector(name);
        if (sector) {
            // A user sector lies below the user's root; any other is the system's.
            const ZrPtr<IZrSector> parent = sector->GetParent();
            // Only the immediate parent is compared, and by name. Without a user root every
            // existing name counts as the system's and is refused.
            const bool own = root && parent && parent->GetSectorName() == root->GetSectorName();
            if (!own) {
                error(URCLangText("与系统板块重名,请重新输入新的板块名称!",
                                  "This name is confilicated with one sector name,please try another name!"));
                continue;
            }
            if (!yesNo(URCLangText("用户板块已存在,是否覆盖原板块?",
                                   "User sector with the same name already existed,overwrite?")))
                continue;
            if (!self)
                return;
            // The old members go first, so overwriting a sector of A and B with B and C does not
            // keep A.
            sector->RemoveElements(sector->GetElements());
        } else if (!root || !root->AddSubSector(name, sector) || !sector) {
            return;
        }
        std::vector<std::string> codes;
        FURCFrame->FillSectorMembers(codes);
        sector->AddElements(TStringList(codes.begin(), codes.end()));
        FillSectorTreeByFrameType(cache.get(), FURCFrame->URCTreeFrame()->Sectors(), FURCFrame->FrameType());
        return;
    }
}

}  // namespace reportcentre::ui
