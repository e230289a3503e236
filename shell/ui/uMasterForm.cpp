#include "shell/ui/uMasterForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ISession.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "shell/uMbMenus.h"
#include "shell/uZrFormHandler.h"
#include "shell/ui/uEventManager.h"
#include "shell/ui/uMultiMonitorsHelper.h"
#include "shell/ui/uPageManager.h"
#include "shell/ui/uWindowServices.h"
#include "shell/uihead/ui/uZrDM.h"
#include "shell/uihead/ui/uZrUIHeader.h"
#include "shell/uihead/ui/uZrUserToolBar.h"

namespace shell {
namespace {

constexpr const char* kCloseQuestionCN = "确定退出系统？";
constexpr const char* kCloseQuestionEN = "Exit Application?";
constexpr const char* kWindowMenuName = "窗口";
constexpr const char* kTagProperty = "tag";

std::atomic<int> g_formCount{0};
TZrCloseQuestion g_closeQuestion;

std::string RoleOf(IZrContext* AContext) {
    ZrPtr<IZrUser> user = AContext ? AContext->GetUser() : nullptr;
    return user ? user->GetRole() : std::string();
}

int AskCloseQuestion(TfrmCloseQuery& ADialog) {
    if (g_closeQuestion)
        return g_closeQuestion(ADialog);
    return core::ui::ExecWatched(&ADialog, true).value_or(QDialog::Rejected);
}

// The page area: tells its form when it was resized.
class TZrPageArea : public QWidget {
public:
    TZrPageArea(QWidget* AParent, std::function<void()> AOnResize)
        : QWidget(AParent), FOnResize(std::move(AOnResize)) {}

protected:
    void resizeEvent(QResizeEvent*) override {
        core::Guarded(this, [this] { FOnResize(); });
    }

private:
    std::function<void()> FOnResize;
};

}  // namespace

std::string CloseQueryEditionTitle(const std::string& ARole) {
    if (ARole == "S2" || ARole == "Kaplen")
        return EditionTitle("S2");
    if (ARole == "S7" || ARole == "Tarsk")
        return EditionTitle("S7");
    return {};
}

void SetCloseQuestion(TZrCloseQuestion AQuestion) { g_closeQuestion = std::move(AQuestion); }

}  // namespace shell

// --- TfrmCloseQuery ---------------------------------------------------------------

TfrmCloseQuery::TfrmCloseQuery(shell::IZrMainControlHost& AMainControl, QWidget* AOwner)
    : QDialog(AOwner), FMainControl(AMainControl) {
    const std::string title = shell::CloseQueryEditionTitle(shell::RoleOf(AMainControl.Context()));
    setWindowTitle(QString::fromStdString(title.empty() ? "退出" : title + "::退出"));
    setStyleSheet("background: white");
    resize(318, 101);
    lblContext = new QLabel(this);
    lblContext->setWordWrap(true);
    lblContext->setGeometry(104, 21, 192, 16);
    auto* Panel1 = new QWidget(this);
    Panel1->setGeometry(0, 101 - 41, 318, 41);
    auto* row = new QHBoxLayout(Panel1);
    row->addStretch();
    btnCloseOne = new QPushButton("关闭当前窗口", Panel1);
    btnCloseAll = new QPushButton("关闭全部窗口", Panel1);
    btnClose = new QPushButton("确定", Panel1);
    btnCancel = new QPushButton("取消", Panel1);
    for (QPushButton* b : {btnCloseOne, btnCloseAll, btnClose, btnCancel})
        row->addWidget(b);
    btnClose->hide();
    connect(btnCancel, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnCancelClick(); }); });
    connect(btnCloseOne, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnCloseOneClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnCloseClick(); }); });
    connect(btnCloseAll, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnCloseAllClick(); }); });
}

void TfrmCloseQuery::SetContextText(const QString& AText) {
    FThread.check();
    core::ui::SetOutsideText(lblContext, AText);
}

QString TfrmCloseQuery::ContextText() const { return lblContext->text(); }

void TfrmCloseQuery::PrepareShow() {
    FThread.check();
    const bool several = FMainControl.MultiMonitors().MutexCount() > 1;
    btnCloseOne->setVisible(several);
    btnCloseAll->setVisible(several);
    btnClose->setVisible(!several);
    const int width = FLongContext ? 376 : 324;
    resize(width, height());
    if (QWidget* panel = btnCancel->parentWidget())
        panel->setGeometry(0, height() - 41, width, 41);
    QRect r(104, 21, 192, 16);
    if (ContextText().size() > 10)
        r.adjust(0, -5, 0, 10);
    lblContext->setGeometry(r);
}

void TfrmCloseQuery::btnCancelClick() {
    FCloseStauts = csCancel;
    reject();
}

void TfrmCloseQuery::btnCloseOneClick() {
    FThread.check();
    FCloseStauts = csClose;
    accept();
}

void TfrmCloseQuery::btnCloseClick() {
    FThread.check();
    FCloseStauts = csClose;
    FMainControl.MultiMonitors().WriteConfigFile();
    accept();
}

void TfrmCloseQuery::btnCloseAllClick() {
    FThread.check();
    TZrMultiMonitorsHelper& monitors = FMainControl.MultiMonitors();
    if (monitors.IsClosing()) {
        FCloseStauts = csCancel;
        reject();
        return;
    }
    FCloseStauts = csCloseAll;
    monitors.WriteConfigFile();
    accept();
}

// --- TMasterForm --------------------------------------------------------------------

void TMasterForm::ResetNumbering() { shell::g_formCount = 0; }

TMasterForm::TMasterForm(shell::IZrMainControlHost& AMainControl) : QWidget(nullptr), FMainControl(AMainControl) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The header is the form's title bar: its caption moves the window.
    setWindowFlag(Qt::FramelessWindowHint, true);
    setObjectName("TMasterForm");
    FNumber = ++shell::g_formCount;
    resize(800, 600);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setNativeMenuBar(false);
    layout->setMenuBar(MainMenu1);
    InstallUIHeader(layout);
    Panel4 = new QWidget(this);
    Panel4->setFixedHeight(24);
    auto* strip = new QHBoxLayout(Panel4);
    strip->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(Panel4);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    strip->addWidget(ToolBar1);
    layout->addWidget(Panel4);
    Panel1 = new shell::TZrPageArea(this, [this] { Panel1Resize(); });
    Panel1->setAutoFillBackground(true);
    Panel1->setStyleSheet("background: grey");
    layout->addWidget(Panel1, 1);
    PLStatusBar = new QWidget(this);
    PLStatusBar->setFixedHeight(23);
    PLStatusBar->setStyleSheet("background: black");
    layout->addWidget(PLStatusBar);

    FPages = std::make_unique<TZrPageManager>();
    FPages->SetOnPagesChanged([this](void*) { PagesChanged(); });
    FPages->SetOnResizePage([this](IZrChildPage* APage) { ResizePage(APage); });
    FPages->SetOnFocusPage([](IZrChildPage* APage) {
        if (QWidget* w = shell::WidgetOf(APage->GetPageHandle()))
            w->setFocus();
    });

    // The form is its Qt parent as well: once FormClose hands it to a deferred
    // delete, a loop that never runs again still frees it with the form.
    FEventManager = std::make_unique<TZrEventManager>(this, FMainControl, this);
    FEventManager->SetOnSystemKeyDown([this](TZrEventManager*, std::uint32_t AKey, TShiftState AStates) {
        FMainControl.DoSystemCall(GetPageHandle(), AKey, AStates);
    });

    UpdateCaption();
    SetVisualStates(vsMenu | vsToolbar | vsStatusBar);
    BuildMainMenu();
    if (FNumber == 1)
        shell::PostShellMessage(shell::TZrShellMsg::StartApplication, 0, {}, this);
    FEventManager->SetEnabled(true);
}

TMasterForm::~TMasterForm() {
    // Deleted without being closed (the program's end): it still leaves the lists.
    if (!FClosed)
        FMainControl.RemoveMasterForm(this);
}

// --- IZrMasterPage ---

ZrHandle TMasterForm::GetPageHandle() { return reinterpret_cast<ZrHandle>(static_cast<QWidget*>(this)); }

ZrHandle TMasterForm::GetMasterPageHandle() { return reinterpret_cast<ZrHandle>(Panel1); }

ZrHandle TMasterForm::GetStatusBarHandle() { return reinterpret_cast<ZrHandle>(PLStatusBar); }

void* TMasterForm::GetStatusBar() { return PLStatusBar; }

void TMasterForm::SetVisualStates(TZrVisualStates Value) {
    FThread.check();
    FVisualStates = Value;
    MainMenu1->setVisible(Value & vsMenu);
    PLStatusBar->setVisible(Value & vsStatusBar);
    Panel4->setVisible(Value & vsToolbar);
}

ZrPtr<IZrCommand> TMasterForm::GetCommands() {
    IZrContext* ctx = FMainControl.Context();
    return ctx ? ctx->GetCommands() : nullptr;
}

ZrPtr<IZrPage> TMasterForm::GetPages() { return FPages.get(); }

bool TMasterForm::GetIsCaptureKeyEvent() { return FEventManager && FEventManager->Enabled(); }

void TMasterForm::SetIsCaptureKeyEvent(bool Value) {
    FThread.check();
    if (FEventManager)
        FEventManager->SetEnabled(Value);
}

std::int32_t TMasterForm::GetLeft() { return frameGeometry().x(); }
std::int32_t TMasterForm::GetWidth() { return frameGeometry().width(); }
std::int32_t TMasterForm::GetTop() { return frameGeometry().y(); }
std::int32_t TMasterForm::GetHeight() { return frameGeometry().height(); }

TZrCommand* TMasterForm::ShowSmartInput(std::int32_t ALeft, std::int32_t ATop, char32_t AChar, bool AIsOnlyEquity) {
    FThread.check();
    return ShowSmartInputEx({ALeft, ATop}, anTopLeft, AChar, AIsOnlyEquity);
}

TZrCommand* TMasterForm::ShowSmartInputEx(TPoint APos, TZrAnchor AAnchor, char32_t AChar, bool AIsOnlyEquity) {
    FThread.check();
    shell::IZrSmartInputWindow* smart = FMainControl.SmartInput();
    return smart ? smart->Execute(this, APos, AAnchor, AChar, AIsOnlyEquity, true, 0) : nullptr;
}

TZrCommand* TMasterForm::ShowSmartInputEx2(TPoint APos, TZrAnchor AAnchor, char32_t AChar,
                                           TZrBaseSectorCategorySet ACategorySet) {
    shell::IZrSmartInputWindow* smart = FMainControl.SmartInput();
    return smart ? smart->Execute(this, APos, AAnchor, AChar, true, ACategorySet == 0, ACategorySet) : nullptr;
}

void TMasterForm::NewMasterPage() {
    FThread.check();
    FMainControl.NewMasterPage();
}

void TMasterForm::Close() {
    FThread.check();
    close();
}

// --- Captions, menus, tool actions ---

std::string TMasterForm::Locale() {
    IZrContext* ctx = FMainControl.Context();
    ZrPtr<IZrConfiguration> config = ctx ? ctx->GetConfiguration() : nullptr;
    return config ? config->GetLocale() : std::string("CHS");
}

void TMasterForm::UpdateCaption() {
    FThread.check();
    setWindowTitle(QString::fromStdString(shell::MasterFormCaption(FMainControl.GetCaption(), FNumber)));
}

void TMasterForm::DoToolAction(std::int32_t ATag) {
    FThread.check();
    ZrPtr<IZrCommand> commands = GetCommands();
    switch (ATag) {
        case 100:
            FMainControl.NewMasterPage();
            return;
        case 105:
            close();
            return;
        default:
            break;
    }
    if (!commands)
        return;
    switch (ATag) {
        case 1:
            commands->DoFirstCommand();
            break;
        case 2:
            commands->DoPriorCommand();
            break;
        case 3:
            commands->DoNextCommand();
            break;
        case 4:
            commands->DoLastCommand();
            break;
        default: {
            TZrParamInfo params;
            commands->DoCommand(static_cast<std::uint32_t>(ATag), &params);
        }
    }
}

namespace shell {
namespace {

// Takes the actions off a menu or bar and frees them once control is back in
// the event loop: the one being triggered may be among them.
void DropActions(QWidget* AOwner) {
    for (QAction* a : AOwner->actions()) {
        AOwner->removeAction(a);
        if (a->parent() == AOwner || (a->menu() && a->menu()->parent() == AOwner)) {
            if (QMenu* m = a->menu())
                m->deleteLater();
            a->deleteLater();
        }
    }
}

}  // namespace
}  // namespace shell

void TMasterForm::BuildMainMenu() {
    FThread.check();
    shell::DropActions(MainMenu1);
    FWindowMenu = nullptr;
    TMbMenu* root = FMainControl.RootMenu();
    if (!root) {
        SyncUIHeader();
        return;
    }
    const std::string locale = Locale();
    for (std::int32_t i = 0; i < root->SubMenuCount(); ++i) {
        const TMbMenu& node = *root->GetSubMenu(i);
        const QString caption = QString::fromStdString(shell::MenuItemCaption(node.MenuItem(), locale));
        if (node.SubMenuCount() == 0 && shell::MenuItemRunsCommand(node.MenuItem())) {
            QAction* a = MainMenu1->addAction(caption);
            const int tag = node.MenuItem().FID;
            a->setProperty(shell::kTagProperty, tag);
            connect(a, &QAction::triggered, this, [this, tag] { core::Guarded(this, [&] { DoToolAction(tag); }); });
            continue;
        }
        QMenu* menu = MainMenu1->addMenu(caption);
        FillMenuItem(node, menu);
    }
    RebuildWindowMenu();
    SyncUIHeader();
}

void TMasterForm::SyncUIHeader() {
    if (!UIHeader)
        return;
    const QList<QAction*> actions = MainMenu1->actions();
    UIHeader->MainMenu()->SetItems(std::vector<QAction*>(actions.begin(), actions.end()));
    // The root menu lives with the application object, longer than any form.
    std::vector<PMbToolItem> tools;
    if (TMbMenu* root = FMainControl.RootMenu())
        for (std::int32_t i = 0; i < root->ToolCount(); ++i)
            tools.push_back(root->GetTool(i));
    UIHeader->UserToolBar()->SetUserButtons(std::move(tools));
}

void TMasterForm::FillMenuItem(const TMbMenu& ANode, QMenu* AItem) {
    if (ANode.MenuItem().FNameCN == shell::kWindowMenuName)
        FWindowMenu = AItem;
    const std::string locale = Locale();
    for (std::int32_t i = 0; i < ANode.SubMenuCount(); ++i) {
        const TMbMenu& sub = *ANode.GetSubMenu(i);
        const TMbMenuItem& item = sub.MenuItem();
        if (item.FMenuType == mtSeperator) {
            AItem->addSeparator();
            continue;
        }
        const QString caption = QString::fromStdString(shell::MenuItemCaption(item, locale));
        if (sub.SubMenuCount() > 0 || item.FNameCN == shell::kWindowMenuName) {
            FillMenuItem(sub, AItem->addMenu(caption));
            continue;
        }
        QAction* a = AItem->addAction(caption);
        if (shell::MenuItemRunsCommand(item)) {
            const int tag = item.FID;
            a->setProperty(shell::kTagProperty, tag);
            connect(a, &QAction::triggered, this, [this, tag] { core::Guarded(this, [&] { DoToolAction(tag); }); });
        }
    }
}

namespace {

// Page buttons are 70 x 19 unless the caption needs more: a longer caption
// widens its button rather than being clipped.
void SetPageButtonCaption(QToolButton* AButton, const QString& ACaption) {
    AButton->setText(ACaption);
    AButton->setFixedSize(std::max(70, AButton->fontMetrics().horizontalAdvance(ACaption) + 8), 19);
}

}  // namespace

void TMasterForm::DoCommandStateChange(TZrCommand* ACommand) {
    FThread.check();
    if (!ACommand)
        return;
    const int id = static_cast<int>(ACommand->CommandID());
    auto apply = [&](QAction* a) {
        a->setVisible(ACommand->Visible());
        if (!ACommand->Visible())
            return;
        a->setEnabled(ACommand->Enabled());
        a->setCheckable(a->isCheckable() || ACommand->Checked());
        a->setChecked(ACommand->Checked());
        if (!ACommand->Caption().empty())
            a->setText(QString::fromStdString(ACommand->Caption()));
    };
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->property(shell::kTagProperty).toInt() == id && id != 0)
                apply(a);
            if (QMenu* m = a->menu())
                walk(m->actions());
        }
    };
    walk(MainMenu1->actions());
    for (QToolButton* b : FPageButtons) {
        if (!b || b->property(shell::kTagProperty).toInt() != id || id == 0)
            continue;
        b->setVisible(ACommand->Visible());
        if (!ACommand->Visible())
            continue;
        b->setEnabled(ACommand->Enabled());
        b->setChecked(ACommand->Checked());
        if (!ACommand->Caption().empty())
            SetPageButtonCaption(b, QString::fromStdString(ACommand->Caption()));
    }
}

void TMasterForm::SwitchLanguage() {
    FThread.check();
    UpdateCaption();
    BuildMainMenu();
    if (UIHeader)
        UIHeader->SwitchLanguage(Locale());
}

void TMasterForm::InstallUIHeader(QLayout* ALayout) {
    // The menu bar keeps the menus and their access keys; the header shows
    // them as its menu buttons.
    MainMenu1->setMaximumHeight(0);
    TImageDM::CreateDM().LoadBmp(tools::GetResPath());
    UIHeader = new TZrUIHeader(this, FMainControl.MonitorID());
    ALayout->addWidget(UIHeader);
    IZrContext* ctx = FMainControl.Context();
    ZrPtr<IZrUser> user = ctx ? ctx->GetUser() : nullptr;
    UIHeader->SetProductId(user ? user->GetRole() : std::string());
    // One toolbar profile per user and monitor instance; none before a login.
    const std::string userId = ctx ? ctx->GetUserID() : std::string();
    if (!userId.empty())
        UIHeader->UserToolBar()->SetProfileFileName(FMainControl.MultiMonitors().ToolBarConfigFileName(userId));
    if (UIHeader->IsS3())
        UIHeader->HideAppToolBar();
    UIHeader->Caption()->GetCaptionEvent = [this](std::string& ACaption) { ACaption = windowTitle().toStdString(); };
    const std::filesystem::path res = tools::GetResPath();
    UIHeader->Caption()->SetTitleFileName((res / "QuoltTitle.bmp").string());
    UIHeader->Caption()->SetTitleFileName_EN((res / "QuoltTitle_EN.bmp").string());
    UIHeader->OnHome = [this] {
        if (ZrPtr<IZrCommand> commands = GetCommands())
            commands->DoCommand(900, nullptr);
    };
    UIHeader->OnBackward = [this] { DoToolAction(2); };
    UIHeader->OnForward = [this] { DoToolAction(3); };
    UIHeader->OnCreateMonitor = [this] { FMainControl.MultiMonitors().CreateMonitor(false); };
    UIHeader->OnMaximized = [this] { PostAlertWindowState(false); };
    UIHeader->UserToolBar()->OnToolButtonAction = [this](std::uint32_t AId) {
        if (AId != 0)
            DoToolAction(std::int32_t(AId));
    };
}

// --- Child pages and their tool bar ---

void TMasterForm::AttachChildPage(IZrChildPage* APage) {
    FThread.check();
    if (!APage) {
        RebuildPageToolBar(nullptr);
        return;
    }
    QPointer<TMasterForm> self(this);
    if (!APage->GetOnDownIndexChange())
        APage->SetOnDownIndexChange([self](IZrChildPage* p) {
            if (self)
                self->SyncPageToolButtons(p);
        });
    if (!APage->GetOnReBuildToolBar())
        APage->SetOnReBuildToolBar([self](IZrChildPage* p) {
            if (self)
                self->RebuildPageToolBar(p);
        });
    RebuildPageToolBar(APage);
    if (APage->GetToolButtonDownIndex() != -1)
        SyncPageToolButtons(APage);
}

void TMasterForm::RebuildPageToolBar(IZrChildPage* APage) {
    FThread.check();
    shell::DropActions(ToolBar1);
    for (QToolButton* b : FPageButtons)
        if (b)
            b->deleteLater();
    FPageButtons.clear();
    if (!APage)
        return;
    const std::string locale = Locale();
    for (std::int32_t i = 0; i < APage->GetToolButtonCount(); ++i) {
        const PMbToolItem item = APage->GetToolButton(i);
        if (!item || item->FToolType == ttSeperator) {
            ToolBar1->addSeparator();
            FPageButtons.push_back(nullptr);
            continue;
        }
        auto* button = new QToolButton(ToolBar1);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setCheckable(true);
        SetPageButtonCaption(button, QString::fromStdString(ToolItemCaption(*item, locale)));
        button->setProperty(shell::kTagProperty, item->FID);
        button->setChecked(item->FIsDown);
        ToolBar1->addWidget(button);
        connect(button, &QToolButton::clicked, this,
                [this, button] { core::Guarded(this, [&] { PageToolButtonClick(button); }); });
        FPageButtons.push_back(button);
    }
}

void TMasterForm::RefreshPageToolCaptions(IZrChildPage* APage) {
    FThread.check();
    if (!APage)
        return;
    const std::string locale = Locale();
    for (std::size_t i = 0; i < FPageButtons.size(); ++i) {
        const PMbToolItem item = APage->GetToolButton(static_cast<std::int32_t>(i));
        if (FPageButtons[i] && item)
            SetPageButtonCaption(FPageButtons[i], QString::fromStdString(ToolItemCaption(*item, locale)));
    }
}

void TMasterForm::SyncPageToolButtons(IZrChildPage* APage) {
    if (!APage || FPages->GetActivePage().get() != APage)
        return;
    const int down = APage->GetToolButtonDownIndex();
    for (std::size_t i = 0; i < FPageButtons.size(); ++i)
        if (FPageButtons[i])
            FPageButtons[i]->setChecked(static_cast<int>(i) == down);
}

void TMasterForm::PageToolButtonClick(QToolButton* AButton) {
    // The click has toggled the button already.
    if (!AButton->isChecked()) {
        // It was down: it stays down and nothing happens.
        AButton->setChecked(true);
        return;
    }
    const int tag = AButton->property(shell::kTagProperty).toInt();
    if (tag == 0) {
        AButton->setChecked(false);
        return;
    }
    const auto at = std::find(FPageButtons.begin(), FPageButtons.end(), AButton);
    if (ZrPtr<IZrChildPage> page = FPages->GetActivePage())
        page->SetToolButtonDownIndex(static_cast<std::int32_t>(at - FPageButtons.begin()));
    DoToolAction(tag);
}

void TMasterForm::RebuildWindowMenu() {
    if (!FWindowMenu || !FPages)
        return;
    shell::DropActions(FWindowMenu);
    for (std::int32_t i = 0; i < FPages->GetCount(); ++i) {
        ZrPtr<IZrChildPage> page = FPages->GetPage(i);
        if (!page)
            continue;
        const std::string caption = page->GetPageCaption();
        QAction* a = FWindowMenu->addAction(QString::fromStdString(caption));
        a->setToolTip(core::ui::PlainToolTip(QString::fromStdString(caption)));
        connect(a, &QAction::triggered, this, [this, caption] {
            core::Guarded(this, [&] {
                if (!FPages)
                    return;
                if (ZrPtr<IZrChildPage> p = FPages->GetPageByCaption(caption)) {
                    FPages->SetActivePage(p.get());
                    AttachChildPage(p.get());
                }
            });
        });
    }
}

void TMasterForm::PagesChanged() {
    FThread.check();
    RebuildWindowMenu();
    AttachChildPage(FPages ? FPages->GetActivePage().get() : nullptr);
}

void TMasterForm::ResizePage(IZrChildPage* APage) {
    if (!APage)
        return;
    APage->SetPageLeft(0);
    APage->SetPageTop(0);
    APage->SetPageWidth(Panel1->width());
    APage->SetPageHeight(Panel1->height());
    APage->PageResized(APage->GetPageWidth(), APage->GetPageHeight());
}

void TMasterForm::Panel1Resize() {
    if (FPages)
        for (std::int32_t i = 0; i < FPages->GetCount(); ++i)
            if (ZrPtr<IZrChildPage> page = FPages->GetPage(i))
                ResizePage(page.get());
    // The status bar's first window spans its width.
    for (QObject* child : PLStatusBar->children())
        if (auto* w = qobject_cast<QWidget*>(child)) {
            w->resize(PLStatusBar->width(), w->height());
            w->show();
            break;
        }
}

// --- Geometry ---

void TMasterForm::UpdateBoundsRect(const QRect& ARect) {
    FThread.check();
    FLastRect = geometry();
    setGeometry(ARect);
}

void TMasterForm::RestoreLastBoundsRect() { setGeometry(FLastRect); }

void TMasterForm::ApplyFullScreen(bool AFullScreen) {
    FThread.check();
    if (AFullScreen) {
        setWindowState(Qt::WindowNoState);
        Panel4->hide();
        const QRect monitor = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
        UpdateBoundsRect(monitor.adjusted(-3, -3, 3, 3));
        MainMenu1->hide();
        if (UIHeader)
            UIHeader->hide();
    } else {
        RestoreLastBoundsRect();
        setWindowState(Qt::WindowMaximized);
        Panel4->setVisible(FVisualStates & vsToolbar);
        MainMenu1->setVisible(FVisualStates & vsMenu);
        if (UIHeader)
            UIHeader->show();
        PLStatusBar->setVisible(FVisualStates & vsStatusBar);
    }
    if (FPages)
        for (std::int32_t i = 0; i < FPages->GetCount(); ++i)
            if (ZrPtr<IZrChildPage> page = FPages->GetPage(i))
                page->FullScreenChanged(AFullScreen);
}

// --- Events ---

void TMasterForm::PostAlertWindowState(bool AMinimized) {
    IZrContext* ctx = FMainControl.Context();
    ZrPtr<IZrCache> cache = ctx ? ctx->GetCache() : nullptr;
    if (!cache)
        return;
    ZrPtr<IFormHandler> handler = zrQuery<IFormHandler>(cache->GetObject("IFormHandler"));
    shell::PostAlertWindowState(handler.get(), AMinimized);
}

bool TMasterForm::event(QEvent* AEvent) {
    if (AEvent->type() == shell::TZrShellEvent::EventType()) {
        const platform::ipc::BusMessage& m = static_cast<shell::TZrShellEvent*>(AEvent)->Message();
        core::Guarded(this, [&] {
            if (shell::IsShellMsg(m, shell::TZrShellMsg::StartApplication)) {
                FMainControl.InitApplication();
                FMainControl.StartGuardProgram("TMasterForm");
            } else if (shell::IsShellMsg(m, shell::TZrShellMsg::PriorPage) && FPages) {
                FPages->SwitchToPriorPage();
            }
        });
        return true;
    }
    switch (AEvent->type()) {
        case QEvent::WindowActivate:
            core::Guarded(this, [this] { FormActivate(); });
            break;
        case QEvent::WindowStateChange:
            core::Guarded(this, [this] { PostAlertWindowState(isMinimized()); });
            break;
        default:
            break;
    }
    return QWidget::event(AEvent);
}

void TMasterForm::hideEvent(QHideEvent* AEvent) {
    QWidget::hideEvent(AEvent);
    // A shutdown hides the forms first: the close question is not to wait.
    if (FCloseQuery && FMainControl.IsShutDown())
        FCloseQuery->reject();
    core::Guarded(this, [this] { PostAlertWindowState(true); });
}

void TMasterForm::FormActivate() {
    IZrContext* ctx = FMainControl.Context();
    if (ZrPtr<IZrMasterPage> active = ctx ? ctx->GetActiveMasterPage() : nullptr) {
        ZrPtr<IZrPage> pages = active->GetPages();
        ZrPtr<IZrChildPage> page = pages ? pages->GetActivePage() : nullptr;
        QWidget* w = page ? shell::WidgetOf(page->GetPageHandle()) : nullptr;
        if (w && !w->hasFocus())
            w->setFocus();
    }
    if (FEventManager) {
        FMainControl.SetActiveMasterPage(this);
        FEventManager->SetEnabled(true);
    }
}

void TMasterForm::closeEvent(QCloseEvent* AEvent) {
    bool canClose = false;
    core::Guarded(this, [&] { canClose = FClosed || FormCloseQuery(); });
    if (!canClose) {
        AEvent->ignore();
        return;
    }
    AEvent->accept();
    if (!FClosed)
        core::Guarded(this, [this] { FormClose(); });
}

bool TMasterForm::FormCloseQuery() {
    FMainControl.ForceFlushAuditLog();
    const QPointer<TMasterForm> self(this);
    const QPointer<TfrmCloseQuery> dialog = new TfrmCloseQuery(FMainControl, this);
    const bool chinese = Locale() == "CHS";
    // The spreadsheet add-in's warning has no spreadsheet window to look for here.
    dialog->SetContextText(QString::fromUtf8(chinese ? shell::kCloseQuestionCN : shell::kCloseQuestionEN));
    dialog->SetLongContext(false);
    bool canClose = true;
    if (!FMainControl.IsShutDown() && FMainControl.MasterPageObjs().size() <= 1) {
        dialog->PrepareShow();
        FCloseQuery = dialog;
        canClose = shell::AskCloseQuestion(*dialog) == QDialog::Accepted;
        if (!self)
            return false;  // the form went with its question
        FCloseQuery = nullptr;
        // A shutdown meanwhile (message 2023) took the question away; its
        // own close of this form found the form closing already.
        if (FMainControl.IsShutDown())
            canClose = true;
    }
    TZrMultiMonitorsHelper& monitors = FMainControl.MultiMonitors();
    if (!FMainControl.IsShutDown() && monitors.IsClosing())
        canClose = false;
    const TZrCloseStauts status = dialog ? dialog->CloseStauts() : csCancel;
    delete dialog.data();
    if (canClose) {
        if (status == csCloseAll)
            monitors.WaitAllMutexs();
        else
            monitors.WaitMutex();
        hide();
    }
    return canClose;
}

void TMasterForm::FormClose() {
    FClosed = true;
    if (FEventManager) {
        FEventManager->SetOnSystemKeyDown(nullptr);
        FEventManager->SetEnabled(false);
        // It may be inside its own filter (a shutdown message): free it later.
        FEventManager.release()->deleteLater();
    }
    FPages.reset();
    const std::vector<TMasterForm*> forms = FMainControl.MasterPageObjs();
    const bool last = std::none_of(forms.begin(), forms.end(), [this](TMasterForm* f) { return f != this; });
    if (last) {
        FMainControl.FinalizeApplication();
        FMainControl.FinalizeTavroAndNimra();
    }
    FMainControl.RemoveMasterForm(this);
    if (FMainControl.MasterPageObjs().empty())
        FMainControl.QuitMessageLoop();
}
