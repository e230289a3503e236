/*
 * Shows the tray icon, builds its popup menu and hands its mouse events to registered handlers. An
 * activation becomes a message for the owner's target or, without one, for DealTrayMessage, which
 * opens the menu and then walks the handlers. The menu is kept as a plain tree apart from Qt, and
 * its version number tells PopupMenu when the QMenu must be rebuilt. Picture and hint setters only
 * store their values; ModifyTrayIcon brings them to the screen, and only between SetupTrayIcon and
 * DeleteTrayIcon.
 */
#include "im/ui/uIMTray.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/uIMDM.h"
#include "platform/text/Text.h"

namespace im::ui {

// Looks at direct children only; FindAnywhere is the search through all levels.
TIMTrayMenuItem* TIMTrayMenuItem::Child(std::int32_t AId) const {
    for (const auto& item : Items)
        if (item->Id == AId)
            return item.get();
    return nullptr;
}

// Walks down from the root one id at a time: {3, 7} is item 7 inside item 3. An empty path gives
// the root itself, which is how top-level items are added; one missing step gives null.
TIMTrayMenuItem* TIMTrayMenu::Find(const TIMMenuPath& APath) {
    TIMTrayMenuItem* item = &FRoot;
    for (std::int32_t id : APath) {
        item = item->Child(id);
        if (!item)
            return nullptr;
    }
    return item;
}

std::int32_t TIMTrayMenu::Add(const std::string& ACaption, std::int32_t AImageIndex, const TIMMenuPath& AParentPath,
                              TIMMenuClick AEvent) {
    TIMTrayMenuItem* parent = Find(AParentPath);
    if (!parent)
        return -1;
    auto item = std::make_unique<TIMTrayMenuItem>();
    // One counter numbers the whole tree, not each submenu, so Click can find an item by its id
    // without a path.
    item->Id = FMenuCount++;
    item->Caption = ACaption;
    item->ImageIndex = AImageIndex;
    item->OnClick = std::move(AEvent);
    // Read before the move below, which leaves item null.
    const std::int32_t id = item->Id;
    parent->Items.push_back(std::move(item));
    ++FVersion;
    return id;
}

// Reaches only direct children of the parent and skips ids it does not find. The version rises
// even if nothing changed, which costs no more than a rebuild at the next popup.
void TIMTrayMenu::SetEnabled(bool AEnable, const TIMMenuPath& AParentPath, const std::vector<std::int32_t>& AMenuIds) {
    TIMTrayMenuItem* parent = Find(AParentPath);
    if (!parent)
        return;
    for (std::int32_t id : AMenuIds)
        if (TIMTrayMenuItem* item = parent->Child(id))
            item->Enabled = AEnable;
    ++FVersion;
}

void TIMTrayMenu::Remove(const TIMMenuPath& AParentPath, const std::vector<std::int32_t>& AMenuIds) {
    TIMTrayMenuItem* parent = Find(AParentPath);
    if (!parent)
        return;
    // Erasing an item frees its whole submenu with it, as each item owns its children.
    std::erase_if(parent->Items, [&](const std::unique_ptr<TIMTrayMenuItem>& item) {
        return std::find(AMenuIds.begin(), AMenuIds.end(), item->Id) != AMenuIds.end();
    });
    ++FVersion;
}

namespace {

// Depth first, testing a child before what lies below it; AItem itself is not tested.
const TIMTrayMenuItem* FindAnywhere(const TIMTrayMenuItem& AItem, std::int32_t AId) {
    for (const auto& child : AItem.Items) {
        if (child->Id == AId)
            return child.get();
        if (const TIMTrayMenuItem* found = FindAnywhere(*child, AId))
            return found;
    }
    return nullptr;
}

}  // namespace

// False when the id is gone, the item is disabled or it has no handler. An id from a menu still on
// screen may be any of these by the time it is clicked.
bool TIMTrayMenu::Click(std::int32_t AMenuId) {
    const TIMTrayMenuItem* item = FindAnywhere(FRoot, AMenuId);
    if (!item || !item->Enabled || !item->OnClick)
        return false;
    // A copy: the click may remove its own item.
    const TIMMenuClick click = item->OnClick;
    click(AMenuId);
    return true;
}

std::string TrayTipOf(const std::string& AHint) { return platform::text::truncateUtf16(AHint, kTrayTipLength); }

struct TIMTray::TQtParts {
    // The icon's parent: a hidden window of its own, among the top-level
    // widgets where the screen dump finds the icon. Not the application: it
    // would free the icon after its widgets have gone, and the icon's widget
    // with it would crash the exit.
    std::unique_ptr<QWidget> Holder;
    // Owned by Holder as its Qt child, hence the plain pointer. Null until the first Show under a
    // QApplication.
    QSystemTrayIcon* Icon = nullptr;
    QIcon Picture;
    std::unique_ptr<QMenu> Menu;
    // The FMenu version that Menu was built from; the largest value stands for none yet.
    std::uint64_t MenuVersion = ~std::uint64_t(0);
};

TIMTray::TIMTray(TIMTrayTarget AFormHandle) : FFormHandle(std::move(AFormHandle)), FQt(std::make_unique<TQtParts>()) {}

TIMTray::~TIMTray() {
    DeleteTrayIcon();
    // After the application no widget may be freed: they are left to the exit.
    if (!QCoreApplication::instance()) {
        (void)FQt->Holder.release();
        (void)FQt->Menu.release();
    }
}

std::int32_t TIMTray::RegistAMenuItem(const std::string& ACaption, std::int32_t AImageIndex,
                                      const TIMMenuPath& AParentPath, TIMMenuClick AEvent) {
    FThread.check();
    return FMenu.Add(ACaption, AImageIndex, AParentPath, std::move(AEvent));
}

void TIMTray::SetMenuEnable(bool AEnable, const TIMMenuPath& AParentPath, const std::vector<std::int32_t>& AMenuIds) {
    FThread.check();
    FMenu.SetEnabled(AEnable, AParentPath, AMenuIds);
}

void TIMTray::UnRegistMenu(const TIMMenuPath& AParentPath, const std::vector<std::int32_t>& AMenuIds) {
    FThread.check();
    FMenu.Remove(AParentPath, AMenuIds);
}

// The id is the entry's position in the queue. Entries are blanked rather than erased, so ids stay
// valid: after 0, 1 and 2, dropping 1 leaves 2 in place and the next one gets 3.
std::int32_t TIMTray::RegistATrayMessageEvent(const TTrayMessageEventStruct& AEvent) {
    FThread.check();
    FTrayMessageEventQueue.push_back(AEvent);
    return static_cast<std::int32_t>(FTrayMessageEventQueue.size()) - 1;
}

void TIMTray::UnRegistTrayMessageEvent(const std::vector<std::int32_t>& AIds) {
    FThread.check();
    // Ids out of range are ignored. Erasing here would also shift the entries under a
    // DealTrayMessage walk in progress.
    for (std::int32_t id : AIds)
        if (id >= 0 && static_cast<std::size_t>(id) < FTrayMessageEventQueue.size())
            FTrayMessageEventQueue[static_cast<std::size_t>(id)] = TTrayMessageEventStruct{};
}

void TIMTray::SetIconHandle(const QIcon& AIcon, std::int32_t AIconIndex) {
    FThread.check();
    FQt->Picture = AIcon;
    FIconIndex = AIconIndex;
}

// Does nothing while the icon is set up. Otherwise it replaces any picture stored earlier with the
// online one, so another picture has to be set after this call.
void TIMTray::SetupTrayIcon() {
    FThread.check();
    if (FIsTaySet)
        return;
    const gfx::ImageList& list = TIMDM::GetIMDM().ImageListTrayIcon();
    const gfx::Bitmap* first = list.image(trayOnline);
    FQt->Picture = first ? BitmapToIcon(*first, list.transparentColor()) : QIcon();
    FIconIndex = trayOnline;
    FIsTaySet = true;
    Show();
}

void TIMTray::ModifyTrayIcon() {
    FThread.check();
    if (FIsTaySet)
        Show();
}

void TIMTray::DeleteTrayIcon() {
    FThread.check();
    if (!FIsTaySet)
        return;
    // The icon is hidden but kept, so a later SetupTrayIcon shows the same object with its
    // connection intact.
    FIsTaySet = false;
    if (FQt->Icon && QCoreApplication::instance())
        FQt->Icon->hide();
}

void TIMTray::SetTrayHint(const std::string& AHint) {
    FThread.check();
    FTrayHint = AHint;
}

void TIMTray::Show() {
    // Tip and index are recorded before the application test, so they are up to date even when no
    // icon can be shown.
    FTip = TrayTipOf(FTrayHint);
    FShownIconIndex = FIconIndex;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Created and connected once; connecting at each Show would deliver every click several times.
    if (!FQt->Icon) {
        FQt->Holder = std::make_unique<QWidget>();
        FQt->Holder->setObjectName(QStringLiteral("IMTrayHolder"));
        FQt->Icon = new QSystemTrayIcon(FQt->Holder.get());
        FQt->Icon->setObjectName(QStringLiteral("IMTray"));
        QObject::connect(FQt->Icon, &QSystemTrayIcon::activated, FQt->Icon,
                         [this](QSystemTrayIcon::ActivationReason AReason) {
                             core::Guarded(this, [&] {
                                 // Zero marks an activation that is not passed on, such as a
                                 // single click.
                                 std::int64_t mouse = 0;
                                 if (AReason == QSystemTrayIcon::DoubleClick)
                                     mouse = WM_LBUTTONDBLCLK;
                                 else if (AReason == QSystemTrayIcon::Context)
                                     mouse = WM_RBUTTONDOWN;
                                 if (mouse == 0)
                                     return;
                                 // The mouse event travels in LParam, where DealTrayMessage looks
                                 // for the right button.
                                 TIMMessage msg{WM_IM_TRAYICON, 0, mouse, 0};
                                 if (FFormHandle)
                                     FFormHandle(msg);
                                 else
                                     DealTrayMessage(msg);
                             });
                         });
    }
    FQt->Icon->setIcon(FQt->Picture);
    // The tip names the newest sender or group: their text, never markup.
    core::ui::SetOutsideToolTip(FQt->Icon, QString::fromStdString(FTip));
    FQt->Icon->setProperty("iconIndex", FShownIconIndex);
    FQt->Icon->show();
}

QMenu* TIMTray::OpenMenu() const { return FQt->Menu && FQt->Menu->isVisible() ? FQt->Menu.get() : nullptr; }

namespace {

QIcon StateIcon(std::int32_t AIndex) {
    const gfx::ImageList& list = TIMDM::GetIMDM().ImageListState();
    const gfx::Bitmap* image = AIndex >= 0 ? list.image(AIndex) : nullptr;
    return image ? BitmapToIcon(*image, list.transparentColor()) : QIcon();
}

// An item with children becomes a submenu and its own OnClick is not connected; only leaves report
// clicks.
void FillMenu(QMenu& AMenu, const TIMTrayMenuItem& AParent, const std::function<void(std::int32_t)>& AClick) {
    for (const auto& item : AParent.Items) {
        if (!item->Items.empty()) {
            QMenu* sub = AMenu.addMenu(StateIcon(item->ImageIndex), PlainMenuText(item->Caption));
            sub->menuAction()->setEnabled(item->Enabled);
            FillMenu(*sub, *item, AClick);
            continue;
        }
        QAction* action = AMenu.addAction(StateIcon(item->ImageIndex), PlainMenuText(item->Caption));
        action->setEnabled(item->Enabled);
        // The id is captured, not the item, which may be removed while this menu still exists.
        const std::int32_t id = item->Id;
        QObject::connect(action, &QAction::triggered, &AMenu, [AClick, id] { AClick(id); });
    }
}

}  // namespace

void TIMTray::PopupMenu() {
    FThread.check();
    // Built at version 5, the menu is reused until a change makes it 6. A menu already open is not
    // altered by that change.
    if (!FQt->Menu || FQt->MenuVersion != FMenu.Version()) {
        // Later: the old menu may be the one whose click brought us here.
        if (FQt->Menu)
            FQt->Menu.release()->deleteLater();
        FQt->Menu = std::make_unique<QMenu>();
        FQt->Menu->setObjectName(QStringLiteral("IMTrayMenu"));
        FillMenu(*FQt->Menu, FMenu.Root(),
                 [this](std::int32_t AId) { core::Guarded(this, [&] { FMenu.Click(AId); }); });
        FQt->MenuVersion = FMenu.Version();
    }
    // Returns at once instead of waiting for a choice, so DealTrayMessage goes on to its handlers
    // while the menu is up.
    FQt->Menu->popup(QCursor::pos());
}

// Handlers run in the order they were registered. The size is read anew at each step, so one added
// during the walk is still reached by it.
void TIMTray::DealTrayMessage(TIMMessage& Msg) {
    FThread.check();
    if (Msg.LParam == WM_RBUTTONDOWN)
        PopupMenu();
    // By index: a handler may register or unregister others.
    for (std::size_t i = 0; i < FTrayMessageEventQueue.size(); ++i) {
        if (!FTrayMessageEventQueue[i].IsActive || !FTrayMessageEventQueue[i].Event)
            continue;
        // Copied because the handler may grow the queue or blank its own entry, either of which
        // would destroy the callable while it runs.
        const TTrayMessageEvent event = FTrayMessageEventQueue[i].Event;
        event(nullptr, Msg);
        // A handler sets Result to -1 to keep the message from those after it.
        if (Msg.Result == -1)
            break;
    }
}

}  // namespace im::ui
