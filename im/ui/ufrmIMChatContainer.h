#pragma once
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "im/common/uIMChatPages.h"
#include "im/ui/uTabGroup.h"
#include "im/user/uIMChatManager.h"
#include "platform/gfx/Bitmap.h"
#include "platform/thread/ThreadAffinity.h"

class QStackedWidget;

namespace im {
class TConfigerData;
}

// The chat windows shown in place: one page a chat in the IM main window's
// chat area, the vertical tab strip on the right, and an empty frame with
// the skin's background while no chat is open. The owner tells it which
// window belongs to a chat id; the container never keeps a window pointer
// beyond the page that holds it. Main thread only.
namespace im::ui {

class TIMChatBaseForm;
class TZTabPanelGroupView;

class TIMChatContainer {
public:
    // The owner's window of a chat id; with ANeedRemove the owner forgets it
    // (the container then frees it). Null: no such window.
    using TOnGetChatFormEvent = std::function<TIMChatBaseForm*(std::uint32_t AChatId, bool ANeedRemove)>;

    // Null document: the library's skin.
    explicit TIMChatContainer(const TConfigerData* ADocument = nullptr);
    ~TIMChatContainer();
    TIMChatContainer(const TIMChatContainer&) = delete;
    TIMChatContainer& operator=(const TIMChatContainer&) = delete;

    TOnGetChatFormEvent OnGetChatFormEvent;

    // The host area; the empty frame fills it.
    void SetParent(QWidget* AControl);
    // Brings the chat's window forward, adding its page and tab at the end
    // when it has none.
    void ShowFront(TIMChatBaseForm* AChatForm);
    // Frees the window and removes its page (-1: the page of its chat id).
    void DeleteAPage(TIMChatBaseForm* AChatForm, int APageIndex);
    bool FlashInBar(TIMChatBaseForm* AChatForm);
    void ChangeTabCaption(TIMChatBaseForm* AChatForm);
    // The front page's chat id; 0 without pages.
    std::uint32_t GetFrontChatId() const;
    // Swaps the two ids on pages and tabs.
    void CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId);

    int PageCount() const;
    // The chat id of the page at that index.
    std::uint32_t PageTag(int AIndex) const;
    int PageIndexOf(std::uint32_t AChatId) const { return FPages.IndexOf(AChatId); }
    TZTabPanelGroup& Tabs() { return FTabGroup; }
    QWidget* ChatContainer() const { return FChatContainer; }
    QWidget* InitFrame() const { return FInitFrame; }
    bool HasTabImage(int AKind) const;

private:
    class Sheet;
    void TabAction(TTabAction AAction, int ATabTag);
    void Activated(std::uint32_t AOld, std::uint32_t ANew);
    void PageAdded(std::uint32_t AChatId);
    void PageRemoved(std::uint32_t AChatId);
    QWidget* SheetOf(std::uint32_t AChatId) const;
    const gfx::Bitmap* TabImage(int AKind) const;

    platform::ThreadAffinity FThread;
    const TConfigerData& FDocument;
    QPointer<QWidget> FParent;
    TIMChatPages FPages;
    TZTabPanelGroup FTabGroup;
    // Owned: freed (with what they hold) in the destructor, unless the host
    // went first and took them along.
    QPointer<QWidget> FChatContainer;
    QPointer<QWidget> FInitFrame;
    QStackedWidget* FChatControler = nullptr;
    TZTabPanelGroupView* FTabView = nullptr;
    // img_sel, img_normal, img_focus, img_message, the arrows up and down
    // (normal, under the pointer); missing ones stay empty.
    std::array<std::optional<gfx::Bitmap>, 8> FChatTabImgs;
    // The page being added, for its window (only during ShowFront).
    TIMChatBaseForm* FAdding = nullptr;
};

// The chats in place: every window a page of one container in the host
// area the panel gives (the IM main window's chat area). A tab flashes for
// a chat in the background; the front one's messages go to the main window
// as 2074. Main thread only.
class TIMMultiChatFormsDisplayer : public IIMChatDisplayManager {
public:
    explicit TIMMultiChatFormsDisplayer(const TConfigerData* ADocument = nullptr);
    ~TIMMultiChatFormsDisplayer() override;
    // Places the container in the host area (once).
    void AssociateParent(QWidget* AControl);
    void ShowFront(IIMChatForm& AChatForm) override;
    TIMFlashResult FlashInBar(IIMChatForm& AChatForm) override;
    void Close(std::unique_ptr<IIMChatForm> AChatForm) override;
    void ChangeCaption(IIMChatForm& AChatForm) override;
    std::uint32_t GetFrontChatId() const override;
    void CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId) override;
    TChatWndMode ChatMode() const override { return twInplace; }
    TIMChatContainer& Container() { return FChatContainer; }

private:
    // Freed from the loop: the window may be inside its own handler.
    static void Dispose(std::unique_ptr<IIMChatForm> AChatForm);

    bool FIsAssociate = false;
    TIMChatContainer FChatContainer;
};

}  // namespace im::ui
