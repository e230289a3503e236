#include "pad/ui/FreePadMain.h"

#include "core/base/ZrTrace.h"
#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "pad/FreePadModel.h"
#include "pad/ui/CompositeRules.h"
#include "pad/ui/FormComposite.h"
#include "pad/ui/PadDialogs.h"
#include "pad/ui/PadPanelRules.h"
#include "pad/ui/PadWindowHost.h"
#include "pad/ui/ShortKeyDialogs.h"
#include "pad/ui/SkinControls.h"
#include "platform/ipc/Ipc.h"
#include "platform/text/Text.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMenu>

#include <QPointer>
#include <algorithm>
#include <set>

namespace pad::ui {

namespace {

constexpr const char* kBlankView = "ViewBlank";
constexpr int kScrollWidth = 26;
constexpr int kStripHeight = 42;
constexpr int kPageButtonWidth = 180;

// The panel's own window host when the manager has none.
PadWindowHost& sharedWindowHost() {
    static PadWindowHost host;
    return host;
}

}  // namespace

TfrmFreePadMain::TfrmFreePadMain(TCompositeWidgetsMgr& AMgr, std::string AUserConfigDir, QWidget* owner)
    : TfrmFreePadBase(owner),
      FMgr(AMgr),
      FPageFiles(
          AMgr, std::move(AUserConfigDir),
          TPadPanelHooks{[this](IFreePadPage* p) { OpenPage(p->GetName()); }, [this] { RebuildPageButtons(); }}) {
    FIsFreePadMain = true;
    FreePadMainHandle = this;
    Site = this;
    if (!FMgr.WindowHost)
        FMgr.WindowHost = &sharedWindowHost();
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(QString::fromUtf8("ZelmPad"));
    ShowMaxButton = false;
    ShowGroupButton = false;
    ShowFileButton = false;
    ShowHelpButton = false;
    MinHeight = kMinMainHeight;
    MaxHeight = kMinMainHeight;
    MinWidth = 282;
    try {
        FMutex = std::make_unique<platform::ipc::NamedMutex>("MT_ZELMPAD");
        FMutex->tryLock();
    } catch (const platform::ipc::IpcError& e) {
        core::ZrTrace(std::string("[FreePadMain] MT_ZELMPAD: ") + e.what());
    }
    FMenuHook = std::make_unique<TSkinMenuHook>();
}

TfrmFreePadMain::~TfrmFreePadMain() {
    FMgr.MoveWithFreePadMain = MoveFreePadWithMainForm;
    FMgr.HideCaption = FHideFreePadTitleBar;
    HideNumberOverlays();
    // The windows go after this panel, those of the view and those already
    // closed whose delete is pending: none may call back into it.
    for (const QPointer<TFormComposite>& w : FAttached)
        if (w) {
            w->FreePadMainHandle = nullptr;
            w->Site = nullptr;
            w->OnCloseEvent = nullptr;
            w->OnStateChangeEvent = nullptr;
        }
    CloseViewNow(false);
    FMenuHook.reset();
}

void TfrmFreePadMain::SkinFormCreate() {
    btnLeftMove = new TSkinButton(ClientArea());
    btnLeftMove->setText(QStringLiteral("<"));
    btnRightMove = new TSkinButton(ClientArea());
    btnRightMove->setText(QStringLiteral(">"));
    QObject::connect(btnLeftMove, &QPushButton::clicked, this, [this] {
        m_PageBtnTabGroup.Left();
        ApplyTabLayout(m_PageBtnTabGroup, m_lstPageBtns, btnRightMove, btnLeftMove);
    });
    QObject::connect(btnRightMove, &QPushButton::clicked, this, [this] {
        m_PageBtnTabGroup.Right();
        ApplyTabLayout(m_PageBtnTabGroup, m_lstPageBtns, btnRightMove, btnLeftMove);
    });
    m_nSupportScreenCount = FMgr.GetSupportScreenCount();
    MoveFreePadWithMainForm = FMgr.MoveWithFreePadMain;
    FHideFreePadTitleBar = FMgr.HideCaption;
}

void TfrmFreePadMain::SkinFormResize() { LayoutPageButtons(); }

void TfrmFreePadMain::SkinFormShow() {
    TfrmFreePadBase::SkinFormShow();
    if (m_bStarted)
        return;
    // The first show opens the start view; later shows restore only.
    m_bStarted = true;
    m_nSupportScreenCount = FMgr.GetSupportScreenCount();
    OpenStartView();
    LayoutPageButtons();
}

void TfrmFreePadMain::MinimizeWindow() {
    for (QWidget* w : PageWindows())
        w->hide();
    TfrmFreePadBase::MinimizeWindow();
}

// The option button minimises the panel alone.
void TfrmFreePadMain::OptionButtonClick() { TfrmFreePadBase::MinimizeWindow(); }

void TfrmFreePadMain::changeEvent(QEvent* e) {
    TfrmFreePadBase::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && !isMinimized())
        for (QWidget* w : PageWindows())
            w->show();
}

// ---- views -----------------------------------------------------------------

TFreePadInfo TfrmFreePadMain::LinkFor(const std::string& AFrame, const std::string& AID) const {
    return TFreePadInfo{FMgr.DefaultStyle(), FCurrentView ? FCurrentView->GetOrgName() : std::string(),
                        FCurrentPage ? FCurrentPage->GetName() : std::string(), AFrame, AID};
}

void TfrmFreePadMain::OpenStartView(bool ASkipDefault) {
    FThread.check();
    if (!CloseCurrentView(true))
        return;
    if (!FPageFiles.MigrateOldView())
        FMgr.ShowMessage("ZelmPad配置转换失败！", "ZelmPad", TPadMsgIcon::Error);
    if (!ASkipDefault && !FMgr.DefView.empty() && OpenView(FMgr.DefView))
        return;
    ZrPtr<IFreePadView> view = FPageFiles.CreateDefaultView();
    if (!view)
        return;
    FCurrentView = view;
    if (view->GetPageCount() > 0) {
        FCurrentPage = view->GetPageByIndex(0);
        FCurrentPage->SetSelfIsDirty(false);
    }
    RebuildPageButtons();
    RepaintFrame();
}

bool TfrmFreePadMain::OpenView(const std::string& AName) {
    FThread.check();
    if (!CloseCurrentView(true))
        return false;
    const TFreePadInfo link{FMgr.DefaultStyle(), AName, {}, {}, {}};
    ZrPtr<IFreePadView> view = TCompositeWidgetsMgr::GetViewByInfo(*FMgr.UsrViews(), link);
    if (!view) {
        if (!TCompositeWidgetsMgr::GetViewByInfo(*FMgr.SysViews(), link) || !FMgr.MakeUsrViews(link) ||
            !(view = TCompositeWidgetsMgr::GetViewByInfo(*FMgr.UsrViews(), link))) {
            OpenStartView(true);
            return FCurrentView != nullptr;
        }
    }
    if (!view->MakeBak())
        return false;
    FCurrentView = view;
    if (view->GetPageCount() > 0) {
        const std::string last = view->GetLastPage();
        if (last.empty() || !OpenPage(last))
            OpenPage(view->GetPageByIndex(0)->GetName());
    }
    RebuildPageButtons();
    ApplyGroupNumbers();
    view->SetSelfIsDirty(false);
    for (std::int32_t i = 0; i < view->GetPageCount(); ++i)
        view->GetPageByIndex(i)->SetSelfIsDirty(false);
    return true;
}

bool TfrmFreePadMain::ValidateViewName(const std::string& AName, bool AOverwrite) {
    const auto warn = [this](const std::string& text) {
        FMgr.ShowMessage(text, "提示", TPadMsgIcon::Warning);
        return false;
    };
    if (AName == kBlankView)
        return warn(std::string("视图名称不能是 ") + kBlankView);
    if (AName.find_first_not_of(" \t") == std::string::npos)
        return warn("视图名不能是空的!");
    if (platform::text::utf16Length(AName) > 50)
        return warn("视图名不能大于50字符!");
    if (!IsValidPadName(AName))
        return warn("视图名不能包含 \\ / : * ? \" < > |");
    ZrPtr<IFreePadViews> usr = FMgr.UsrViews();
    for (std::int32_t i = 0; i < usr->GetViewCount(); ++i) {
        ZrPtr<IFreePadView> v = usr->GetViewByIndex(i);
        if (v.get() == FCurrentView.get() || v->GetName() != AName)
            continue;
        if (!AOverwrite)
            return warn("视图名“" + AName + "”与现有视图重名!");
        return FMgr.ShowMessage("视图名“" + AName + "”已存在,是否覆盖？", "提示", TPadMsgIcon::Question,
                                TPadMsgButtons::YesNo) == TPadMsgResult::Yes;
    }
    return true;
}

void TfrmFreePadMain::RenameCurrentView() {
    FThread.check();
    if (!FCurrentView || !FMgr.Dialogs)
        return;
    const std::string old = FCurrentView->GetName();
    const std::optional<std::string> name = FMgr.Dialogs->InputQuery(
        "重命名", "重命名“" + old + "”为：", old, [this](const std::string& n) { return ValidateViewName(n, false); });
    if (name && *name != old) {
        FCurrentView->SetNewName(*name);
        FCurrentView->SetSelfIsDirty(true);
        RepaintFrame();
    }
}

bool TfrmFreePadMain::SaveCurrentView() {
    FThread.check();
    IFreePadView* view = FCurrentView.get();
    if (FCurrentPage)
        view->SetLastPage(FCurrentPage->GetName());
    ZrPtr<IFreePadViews> usr = FMgr.UsrViews();
    bool inSet = false;
    for (std::int32_t i = 0; i < usr->GetViewCount(); ++i)
        inSet = inSet || usr->GetViewByIndex(i).get() == view;
    // Another entry of the same name goes; when it shares this view's
    // folder (a new default view made over an old one) the folder stays.
    for (std::int32_t i = 0; i < usr->GetViewCount(); ++i) {
        ZrPtr<IFreePadView> other = usr->GetViewByIndex(i);
        if (other.get() == view || other->GetName() != view->GetName())
            continue;
        if (other->GetDir() != view->GetDir())
            other->Delete();
        usr->RemoveView(i);
        break;
    }
    bool ok = inSet || usr->AddView(view);
    ok = ok && usr->Save();
    if (!ok) {
        // What was written stays; the view is still to be saved as a whole.
        view->SetSelfIsDirty(true);
        FMgr.ShowMessage("视图 " + view->GetName() + " 保存失败", "ZelmPad", TPadMsgIcon::Error);
    }
    return ok;
}

bool TfrmFreePadMain::CloseCurrentView(bool AClose) {
    FThread.check();
    if (!FCurrentView)
        return true;
    if (FCurrentView->GetIsDirty()) {
        if (FCurrentView->GetName() == kBlankView) {
            if (!FMgr.Dialogs)
                return false;
            const std::optional<std::string> name = FMgr.Dialogs->InputQuery(
                "提示", "视图名称:", "我的ZelmPad", [this](const std::string& n) { return ValidateViewName(n, true); });
            if (!name)
                return false;
            FCurrentView->SetNewName(*name);
        }
        // A failed save keeps the view open, dirty and backed up.
        if (!SaveCurrentView())
            return false;
    }
    if (AClose)
        CloseViewNow(true);
    return true;
}

void TfrmFreePadMain::CloseViewNow(bool ARemoveBak) {
    FThread.check();
    HideNumberOverlays();
    if (!FCurrentView)
        return;
    ZrPtr<IFreePadView> view = std::move(FCurrentView);
    FCurrentPage = nullptr;
    view->Close();
    if (ARemoveBak)
        view->RemoveBak();
    RebuildPageButtons();
}

// ---- pages -----------------------------------------------------------------

bool TfrmFreePadMain::OpenPage(const std::string& AName) {
    FThread.check();
    if (!FCurrentView)
        return false;
    ZrPtr<IFreePadPage> page;
    for (std::int32_t i = 0; i < FCurrentView->GetPageCount() && !page; ++i)
        if (ZrPtr<IFreePadPage> p = FCurrentView->GetPageByIndex(i); p->GetName() == AName)
            page = p;
    if (!page)
        return false;
    HideNumberOverlays();
    FCurrentPage = page;
    const bool dirty = page->GetSelfIsDirty();
    const std::vector<gfx::Rect> monitors = MonitorRects();
    for (std::int32_t p = 0; p < FCurrentView->GetPageCount(); ++p) {
        ZrPtr<IFreePadPage> other = FCurrentView->GetPageByIndex(p);
        other->SetDisableSaveDefComponent(true);
        for (std::int32_t i = 0; i < other->GetComponentCount(); ++i) {
            ZrPtr<IComponentsLayoutInfo> info = other->GetComponentInfoByIndex(i);
            if (other.get() != page.get()) {
                if (QWidget* w = info->GetComposite())
                    w->hide();
                continue;
            }
            if (QWidget* w = info->GetComposite()) {
                w->show();
                continue;
            }
            const TCompositeComponentsList* node = FMgr.FindComponentByName(info->GetComponentName());
            const int screen = info->GetScreenID();
            // A window on an absent or forbidden monitor is not opened; its
            // layout stays and is saved again.
            if (!node || screen < 0 || screen >= int(monitors.size()) || screen >= m_nSupportScreenCount)
                continue;
            TFormComposite* w = OpenComponentWindow(*info, *node);
            if (!w)
                continue;
            TResolution stored;
            if (page->GetPageResolution(screen, stored))
                FMgr.ResumeWindowPlacementEx(
                    w, *info, stored,
                    TResolution{screen, monitors[std::size_t(screen)].width(), monitors[std::size_t(screen)].height()});
            else
                FMgr.ResumeWindowPlacement(w, *info);
            w->show();
            w->DisableProcessSignal = false;
        }
        other->SetDisableSaveDefComponent(false);
    }
    for (TSkinButton* b : m_lstPageBtns)
        b->SetState(b->text().toStdString() == AName ? bsPushDown : bsNormal);
    for (TFormComposite* w : PageComposites())
        if (w->HideTitleBar() != FHideFreePadTitleBar)
            w->SetHideTitleBar(FHideFreePadTitleBar);
    ApplyGroupNumbers();
    bool focused = false;
    for (TFormComposite* w : PageComposites())
        if (!focused && w->Info.FrameName == page->GetDefComponentName() && w->GUID == page->GetDefComponentID()) {
            w->raise();
            w->activateWindow();
            focused = true;
        }
    if (!focused)
        activateWindow();
    page->SetSelfIsDirty(dirty);
    std::set<int> screens;
    for (TFormComposite* w : PageComposites())
        screens.insert(FMgr.ScreenIDFromPoint(WindowCentre(w->WindowRect())));
    FMgr.WriteAudit("ZELMPAD\\SWITCHPAGE", {"NAME", "DISPCOUNT"}, {AName, std::to_string(screens.size())});
    return true;
}

void TfrmFreePadMain::OpenPageByNumber(int ANumber) {
    FThread.check();
    if (ANumber == 0) {
        if (FocusTerminal)
            FocusTerminal();
        return;
    }
    if (!FCurrentView || ANumber < 1 || ANumber > FCurrentView->GetPageCount())
        return;
    OpenPage(FCurrentView->GetPageByIndex(ANumber - 1)->GetName());
    FCurrentView->SetSelfIsDirty(true);
}

void TfrmFreePadMain::NewPage() {
    FThread.check();
    if (!FCurrentView)
        return;
    if (FCurrentView->GetPageCount() >= FMaxPageCount) {
        FMgr.ShowMessage("最大页面数不能超过" + std::to_string(FMaxPageCount) + "个！", "ZelmPad",
                         TPadMsgIcon::Warning);
        return;
    }
    std::set<std::string> names;
    for (std::int32_t i = 0; i < FCurrentView->GetPageCount(); ++i)
        names.insert(FCurrentView->GetPageByIndex(i)->GetName());
    int n = 1;
    while (names.count("页" + std::to_string(n)))
        ++n;
    ZrPtr<IFreePadPage> page(new TFreePadPage);
    page->SetMgr(&FMgr);
    page->SetIsUsers(true);
    page->SetParentView(FCurrentView.get());
    page->SetName("页" + std::to_string(n));
    page->SetSelfIsDirty(true);
    FCurrentView->AddPage(page.get());
    OpenPage(page->GetName());
    RebuildPageButtons();
}

void TfrmFreePadMain::DeleteCurrentPageAt(int AIndex) {
    FThread.check();
    if (!FCurrentView || AIndex < 0 || AIndex >= FCurrentView->GetPageCount())
        return;
    if (FCurrentView->GetPageCount() == 1) {
        FMgr.ShowMessage("至少需要保留一个页面！", "警告", TPadMsgIcon::Warning);
        return;
    }
    ZrPtr<IFreePadPage> page = FCurrentView->GetPageByIndex(AIndex);
    if (FMgr.ShowMessage("确定删除页面“" + page->GetName() + "”？", "提示", TPadMsgIcon::Question,
                         TPadMsgButtons::YesNo) != TPadMsgResult::Yes)
        return;
    const bool wasCurrent = page.get() == FCurrentPage.get();
    page->Close();
    page->Delete();
    FCurrentView->RemovePage(AIndex);
    if (wasCurrent) {
        FCurrentPage = nullptr;
        OpenPage(FCurrentView->GetPageByIndex(FCurrentView->GetPageCount() - 1)->GetName());
    }
    RebuildPageButtons();
    FCurrentView->SetSelfIsDirty(true);
}

std::optional<std::string> TfrmFreePadMain::AskPageName(IFreePadPage& APage) {
    if (!FMgr.Dialogs)
        return std::nullopt;
    const std::string old = APage.GetName();
    return FMgr.Dialogs->InputQuery("重命名", "重命名“" + old + "”为：", old, [this, &APage](const std::string& n) {
        const auto warn = [this](const std::string& text, TPadMsgIcon icon) {
            FMgr.ShowMessage(text, "提示", icon);
            return false;
        };
        if (n.find_first_not_of(" \t") == std::string::npos)
            return warn("页面名不能是空的!", TPadMsgIcon::Warning);
        if (platform::text::utf16Length(n) > 50)
            return warn("页面名不能大于50字符!", TPadMsgIcon::Warning);
        if (!IsValidPadName(n))
            return warn("页面名不能包含 \\ / : * ? \" < > |", TPadMsgIcon::Warning);
        for (std::int32_t i = 0; i < FCurrentView->GetPageCount(); ++i)
            if (ZrPtr<IFreePadPage> p = FCurrentView->GetPageByIndex(i); p.get() != &APage && p->GetName() == n)
                return warn("页面名“" + n + "”与现有页面有重名!", TPadMsgIcon::Error);
        return true;
    });
}

void TfrmFreePadMain::RenamePageAt(int AIndex) {
    FThread.check();
    if (!FCurrentView || AIndex < 0 || AIndex >= FCurrentView->GetPageCount())
        return;
    ZrPtr<IFreePadPage> page = FCurrentView->GetPageByIndex(AIndex);
    if (const std::optional<std::string> name = AskPageName(*page); name && *name != page->GetName()) {
        page->SetNewName(*name);
        page->SetSelfIsDirty(true);
        RebuildPageButtons();
    }
}

void TfrmFreePadMain::DeleteView(const std::string& AName) {
    FThread.check();
    if (FMgr.ShowMessage("请确认删除“" + AName + "”？", "删除提示", TPadMsgIcon::Question, TPadMsgButtons::YesNo) !=
        TPadMsgResult::Yes)
        return;
    ZrPtr<IFreePadViews> usr = FMgr.UsrViews();
    for (std::int32_t i = 0; i < usr->GetViewCount(); ++i) {
        ZrPtr<IFreePadView> v = usr->GetViewByIndex(i);
        if (v->GetName() != AName)
            continue;
        const bool current = v.get() == FCurrentView.get();
        if (current)
            CloseViewNow(true);  // closed without a save
        v->Delete();
        usr->RemoveView(i);
        usr->Save();
        if (current)
            OpenStartView();
        return;
    }
}

void TfrmFreePadMain::ReorderPages() {
    FThread.check();
    if (!FCurrentView)
        return;
    std::vector<std::string> names;
    for (const PadPageShortKey& p : PageShortKeys())
        names.push_back(p.name);
    core::ui::HeapDialog<TfrmFreePadReArrange> dlg(names, this);
    if (RunDialog(*dlg) == QDialog::Accepted && dlg)
        SetPageOrder(names);
}

void TfrmFreePadMain::SetPageOrder(const std::vector<std::string>& ANames) {
    FThread.check();
    if (!FCurrentView)
        return;
    std::vector<ZrPtr<IFreePadPage>> pages;
    for (const std::string& n : ANames)
        for (std::int32_t i = 0; i < FCurrentView->GetPageCount(); ++i)
            if (ZrPtr<IFreePadPage> p = FCurrentView->GetPageByIndex(i); p->GetName() == n)
                pages.push_back(p);
    // Only a permutation of the pages is taken.
    std::set<IFreePadPage*> distinct;
    for (const auto& p : pages)
        distinct.insert(p.get());
    if (pages.size() != std::size_t(FCurrentView->GetPageCount()) || distinct.size() != pages.size())
        return;
    while (FCurrentView->GetPageCount() > 0)
        FCurrentView->RemovePage(0);
    for (const auto& p : pages)
        FCurrentView->AddPage(p.get());
    FCurrentView->SetSelfIsDirty(true);
    RebuildPageButtons();
}

void TfrmFreePadMain::DeleteViewClick(const std::string& caption) { DeleteView(caption); }

void TfrmFreePadMain::RebuildPageButtons() {
    FThread.check();
    for (TSkinButton* b : m_lstPageBtns)
        b->deleteLater();
    m_lstPageBtns.clear();
    if (!FCurrentView)
        return;
    for (std::int32_t i = 0; i < FCurrentView->GetPageCount(); ++i) {
        ZrPtr<IFreePadPage> page = FCurrentView->GetPageByIndex(i);
        auto* b = new TSkinButton(ClientArea());
        b->setText(QString::fromUtf8(page->GetName()));
        b->PageIndex = i + 1;
        b->SetState(page.get() == FCurrentPage.get() ? bsPushDown : bsNormal);
        QObject::connect(b, &QPushButton::clicked, this, [this, name = page->GetName()] {
            if (!OpenPage(name))
                FMgr.ShowMessage("打开页面“" + name + "”失败！", "ZelmPad", TPadMsgIcon::Error);
            if (FCurrentView)
                FCurrentView->SetSelfIsDirty(true);
        });
        b->OnRButtonDown = [this](TSkinButton* button) {
            // Opened without a loop and freed when it closes: the pad may be
            // freed while it is open, and the menu with it.
            auto* menu = new QMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            const int index = button->PageIndex - 1;
            QObject::connect(menu->addAction(QString::fromUtf8("重命名")), &QAction::triggered, this,
                             [this, index] { RenamePageAt(index); });
            QObject::connect(menu->addAction(QString::fromUtf8("排序")), &QAction::triggered, this,
                             [this] { ReorderPages(); });
            QObject::connect(menu->addAction(QString::fromUtf8("删除")), &QAction::triggered, this,
                             [this, index] { DeleteCurrentPageAt(index); });
            menu->popup(QCursor::pos());
        };
        m_lstPageBtns.push_back(b);
    }
    LayoutPageButtons();
}

void TfrmFreePadMain::LayoutPageButtons() {
    if (!btnLeftMove)
        return;
    const int w = ClientArea()->width();
    btnLeftMove->setGeometry(0, 0, kScrollWidth, kStripHeight);
    btnRightMove->setGeometry(w - kScrollWidth, 0, kScrollWidth, kStripHeight);
    m_PageBtnTabGroup.Init(int(m_lstPageBtns.size()), gfx::Rect{kScrollWidth, 0, w - kScrollWidth, kStripHeight},
                           kPageButtonWidth);
    ApplyTabLayout(m_PageBtnTabGroup, m_lstPageBtns, btnRightMove, btnLeftMove);
}

// ---- closing ----------------------------------------------------------------

void TfrmFreePadMain::SkinFormCloseQuery(bool& canClose) { canClose = CloseCurrentView(true); }

void TfrmFreePadMain::SkinFormClose() {
    const gfx::Rect r = WindowRect();
    FMgr.FreePadMainInitX = r.left;
    FMgr.FreePadMainInitY = r.top;
    FMgr.FreePadMainInitWidth = r.width();
    FMgr.SetFreePadMainInitHeight(r.height());
    FMgr.WriteAudit("ZELMPAD\\CLOSEWNDPAD", {}, {});
    if (OnCloseEvent)
        OnCloseEvent(this);
}

void TfrmFreePadMain::SetHideFreePadTitleBar(bool hide) {
    FThread.check();
    FHideFreePadTitleBar = hide;
    if (FCurrentPage)
        FCurrentPage->SetDisableSaveDefComponent(true);
    for (TFormComposite* w : PageComposites())
        if (w->HideTitleBar() != hide)
            w->SetHideTitleBar(hide);
    if (FCurrentPage)
        FCurrentPage->SetDisableSaveDefComponent(false);
}

// ---- menus and keys ---------------------------------------------------------

void TfrmFreePadMain::MenuCommandClick(int tag) {
    FThread.check();
    switch (tag) {
        case 1:
            NewPage();
            break;
        case 2:
            CloseCurrentView(false);
            break;
        case 3:
            if (FCurrentView && FPageFiles.ImportPage(FCurrentView.get()))
                RebuildPageButtons();
            break;
        case 4:
            if (FCurrentPage)
                FPageFiles.ExportPage(FCurrentPage.get());
            break;
        case 5:
            ShowSettings();
            break;
        case 6:
            ShowShortKeyView();
            break;
        case 21:
            OpenStartView(true);
            break;
        case 22:
            RenameCurrentView();
            break;
        case 46:
            if (RunCommand)
                RunCommand(102);
            break;
        default:
            break;
    }
}

int TfrmFreePadMain::RunDialog(QDialog& dlg) {
    FThread.check();
    if (ExecModal)
        return ExecModal(dlg);
    // A topmost panel would cover its own dialog: it leaves the top while
    // the dialog is shown and comes back afterwards.
    const bool topmost = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (topmost)
        SetStaysOnTop(false);
    const QPointer<QWidget> self(this);
    const int result = core::ui::ExecWatched(&dlg, true).value_or(QDialog::Rejected);
    if (!self)
        return QDialog::Rejected;  // the panel went with its dialog
    if (topmost)
        SetStaysOnTop(true);
    return result;
}

void TfrmFreePadMain::SetStaysOnTop(bool on) {
    FThread.check();
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag hides a shown window.
    if (shown)
        show();
}

void TfrmFreePadMain::ShowSettings() {
    FThread.check();
    PadOptions options;
    options.LinkWindow = FMgr.LinkWindow;
    options.MoveWithFreePadMain = FMgr.MoveWithFreePadMain;
    options.HideCaption = FMgr.HideCaption;
    options.MouseDirect = FMgr.MouseDirect;
    options.AutoStartFreePad = FMgr.AutoStartFreePad;
    core::ui::HeapDialog<TfrmFreePadSetting> dlg(
        options, [this] { return FHideFreePadTitleBar; }, this);
    if (RunDialog(*dlg) != QDialog::Accepted || !dlg)
        return;
    FMgr.MoveWithFreePadMain = options.MoveWithFreePadMain;
    FMgr.LinkWindow = options.LinkWindow;
    FMgr.HideCaption = options.HideCaption;
    FMgr.MouseDirect = options.MouseDirect;
    FMgr.AutoStartFreePad = options.AutoStartFreePad;
    MoveFreePadWithMainForm = FMgr.MoveWithFreePadMain;
    SetHideFreePadTitleBar(FMgr.HideCaption);
}

void TfrmFreePadMain::ShowShortKeyView() {
    FThread.check();
    if (!FCurrentView)
        return;
    core::ui::HeapDialog<TfrmShortKeyView> dlg(int(FMgr.MonitorInfo().size()), this);
    RunDialog(*dlg);
}

void TfrmFreePadMain::ComponentMenuClick(const std::string& name) { CreateComponent(name); }

void TfrmFreePadMain::TemplateMenuClick(int index) {
    if (FCurrentView)
        FPageFiles.OpenTemplate(FCurrentView.get(), FCurrentPage.get(), index);
}

void TfrmFreePadMain::OpenViewClick(const std::string& caption) {
    if (OpenView(caption))
        FMgr.AddLastView(caption);
    else
        FMgr.ShowMessage("创建视图“" + caption + "”失败！", "ZelmPad", TPadMsgIcon::Error);
    RepaintFrame();
}

void TfrmFreePadMain::CtrlKeyDown(int key) {
    if (key == Qt::Key_H)
        ToggleCaptions();
    else if (key == Qt::Key_S)
        SaveView();
}

void TfrmFreePadMain::FormKeyPress(const std::string& text) {
    if (text == ".")
        DotTyped();
}

// ---- IPadMainPanel ----------------------------------------------------------

void TfrmFreePadMain::ApplyGroupNumbers() {
    if (!FCurrentPage)
        return;
    ZrPtr<IFreePadGroups> groups = FCurrentPage->GetGroups();
    for (TFormComposite* w : PageComposites()) {
        int id = 0;
        for (std::int32_t g = 0; groups && g < groups->GetGroupCount() && id == 0; ++g) {
            ZrPtr<IFreePadGroup> group = groups->GetGroupByIndex(g);
            for (std::int32_t i = 0; i < group->GetComponentNamesCount(); ++i) {
                const TComponentNameID n = group->GetComponentNameByIndex(i);
                if (n.Name == w->Info.FrameName && n.GUID == w->GUID)
                    id = group->GetID();
            }
        }
        w->SetGroupID(id);
        w->RefreshCaption();
    }
}

void TfrmFreePadMain::OpenPageByName(const std::string& name) {
    OpenPage(name);
    RepaintFrame();
}

void TfrmFreePadMain::CopyComponent(QWidget* window) {
    FThread.check();
    auto* source = dynamic_cast<TFormComposite*>(window);
    if (!FCurrentPage) {
        FMgr.ShowMessage("复制组件发生异常：当前页面不存在！", "ZelmPad", TPadMsgIcon::Error);
        return;
    }
    if (!source || !FMgr.FindComponentByName(source->Info.FrameName)) {
        FMgr.ShowMessage("复制组件发生异常：组件" + (source ? source->Info.FrameName : std::string()) + "不存在！",
                         "ZelmPad", TPadMsgIcon::Error);
        return;
    }
    if (source->Frame() && !source->Frame()->HasCurrentPage()) {
        FMgr.ShowMessage("复制组件发生异常：当前页面为空！", "ZelmPad", TPadMsgIcon::Error);
        return;
    }
    const quotedata::PageData page = source->Frame() ? source->Frame()->PageRef() : quotedata::PageData{};
    const gfx::Rect r = source->WindowRect();
    CreateComponentWith(*FMgr.FindComponentByName(source->Info.FrameName), source->WindowCodeData(), page,
                        {r.width(), r.height()}, source);
}

void TfrmFreePadMain::ShortKeysChanged() {
    FThread.check();
    for (TFormComposite* w : PageComposites())
        w->RefreshCaption();
}

void TfrmFreePadMain::ToggleCaptions() { SetHideFreePadTitleBar(!FHideFreePadTitleBar); }

void TfrmFreePadMain::SaveView() { CloseCurrentView(false); }

void TfrmFreePadMain::ComponentWindowDestroyed(QWidget*) { HideNumberOverlays(); }

void TfrmFreePadMain::DotTyped() {
    FThread.check();
    ShowNumberOverlays();
    std::optional<std::string> text;
    const QPointer<QWidget> self(this);
    if (KeyInput) {
        text = KeyInput(".");
    } else {
        core::ui::HeapDialog<TfrmZelmPadKeyInput> box(this);
        box->InitText = ".";
        if (RunDialog(*box) == QDialog::Accepted && box)
            text = box->ResultText;
    }
    if (!self)
        return;
    if (text)
        RunDotCommand(*text);
    HideNumberOverlays();
}

void TfrmFreePadMain::ActivatePanel() {
    FThread.check();
    raise();
    activateWindow();
    for (QWidget* w : PageWindows())
        w->raise();
}

}  // namespace pad::ui
