/*
 * Shows chat windows as pages of one stacked area beside a vertical tab strip, with a background
 * frame while no page is open. The container keeps the page list, the tabs and the sheet widgets
 * in step by chat id. Tab clicks and closes arrive in TabAction, which changes the page list; the
 * list answers through its added, removed and activated callbacks, and those move the widgets.
 * Windows are found through OnGetChatFormEvent, without which no page is switched to.
 * TIMMultiChatFormsDisplayer supplies that callback from the owner's handles and forwards calls
 * once a host area is set.
 */
#include "im/ui/ufrmIMChatContainer.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uZrIMLog.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/IMSkinImages.h"
#include "im/ui/IMTimers.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/ufrmIMChatBase.h"

namespace im::ui {

namespace {

// The dynamic property that ties a sheet to its chat id. SheetOf searches by it, so it has to
// change together with the page list and the tab tags.
constexpr char kTagProperty[] = "imChatId";
constexpr QRgb kPanelColour = qRgb(0xDC, 0xDF, 0xE4);  // the palette's panel colour, 0xE4DFDC

// The empty state: the skin's background stretched over it, asked for on
// the first paint.
class TInitFrame : public QWidget {
public:
    // The document is kept by reference and read at the first paint, so it has to outlive the
    // frame.
    TInitFrame(const TConfigerData& ADocument, QWidget* AParent) : QWidget(AParent), FDocument(ADocument) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // Set before the lookup, so a skin without the picture is asked once and later paints go
        // straight to the plain colour.
        if (!FAsked) {
            FAsked = true;
            if (auto img = GetConfigImage(FDocument, "TIMChatContainer", "imgback"))
                FBgImg = ToQImage(img->Picture);
        }
        QPainter p(this);
        if (FBgImg.isNull())
            p.fillRect(rect(), QColor(kPanelColour));
        else
            p.drawImage(rect(), FBgImg);
    }

private:
    const TConfigerData& FDocument;
    bool FAsked = false;
    QImage FBgImg;
};

void setPanelColour(QWidget* AWidget) {
    QPalette pal = AWidget->palette();
    pal.setColor(QPalette::Window, QColor(kPanelColour));
    AWidget->setPalette(pal);
    AWidget->setAutoFillBackground(true);
}

}  // namespace

TIMChatContainer::TIMChatContainer(const TConfigerData* ADocument)
    : FDocument(ADocument ? *ADocument : TConfigerData::CreateConfigData()),
      FTabGroup([this](int AKind) { return TabImage(AKind); }) {
    // The order is fixed: TabImage picks from this array by position.
    static constexpr const char* kTabImages[8] = {"img_sel",         "img_normal",     "img_focus",
                                                  "img_message",     "img_arrowup_0",  "img_arrowup_1",
                                                  "img_arrowdown_0", "img_arrowdown_1"};
    for (std::size_t i = 0; i < FChatTabImgs.size(); ++i)
        FChatTabImgs[i] = SkinPicture(FDocument, {"TIMChatContainer", "imgtab", kTabImages[i]});

    FChatContainer = new QWidget;
    FChatContainer->resize(700, 600);
    setPanelColour(FChatContainer);
    auto* outer = new QVBoxLayout(FChatContainer);
    outer->setContentsMargins(8, 8, 8, 15);
    auto* panel = new QWidget(FChatContainer);
    setPanelColour(panel);
    outer->addWidget(panel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    FChatControler = new QStackedWidget(panel);
    row->addWidget(FChatControler, 1);
    FTabView = new TZTabPanelGroupView(FTabGroup, panel);
    FTabView->setObjectName("FTabGroup");
    FTabView->setFixedWidth(72);
    auto* tabColumn = new QVBoxLayout;
    tabColumn->setContentsMargins(0, 0, 0, 30);
    tabColumn->addWidget(FTabView);
    row->addLayout(tabColumn);

    // Has no parent until SetParent; until then only the QPointer and the destructor take care of
    // it.
    FInitFrame = new TInitFrame(FDocument, nullptr);

    FTabGroup.TabActionEvent = [this](TTabAction AAction, int ATag) { TabAction(AAction, ATag); };
    FPages.OnPageAdded = [this](std::uint32_t AId) { PageAdded(AId); };
    FPages.OnPageRemoved = [this](std::uint32_t AId) { PageRemoved(AId); };
    FPages.OnActivated = [this](std::uint32_t AOld, std::uint32_t ANew) { Activated(AOld, ANew); };
}

// The widgets go in the body, while the members are still alive, because the strip's view was
// built on FTabGroup. Chat windows still sitting in sheets are freed with FChatContainer as its
// children. If the host was destroyed first and took the widgets along, the QPointers are null and
// the deletes do nothing.
TIMChatContainer::~TIMChatContainer() {
    FTabGroup.TabActionEvent = nullptr;
    delete FChatContainer.data();
    delete FInitFrame.data();
}

const gfx::Bitmap* TIMChatContainer::TabImage(int AKind) const {
    // The strip's kinds: 0 normal, 1 selected, 2 under the pointer, 3 flashing
    // (drawn as normal), 4 the badge, 5 to 8 the arrows.
    static constexpr int kSlot[9] = {1, 0, 2, 1, 3, 4, 5, 6, 7};
    if (AKind < 0 || AKind > 8)
        return nullptr;
    // Kind 4, the badge, maps to slot 3, img_message; kind 5 maps to slot 4, img_arrowup_0. The
    // result points into FChatTabImgs, so it is valid as long as the container lives.
    const auto& img = FChatTabImgs[std::size_t(kSlot[AKind])];
    return img ? &*img : nullptr;
}

bool TIMChatContainer::HasTabImage(int AKind) const { return TabImage(AKind) != nullptr; }

void TIMChatContainer::SetParent(QWidget* AControl) {
    FThread.check();
    FParent = AControl;
    if (!AControl)
        return;
    // A layout is guaranteed here because PageAdded later adds the page area to the same layout
    // without checking.
    if (!AControl->layout()) {
        auto* l = new QVBoxLayout(AControl);
        l->setContentsMargins(0, 0, 0, 0);
    }
    FInitFrame->setParent(AControl);
    AControl->layout()->addWidget(FInitFrame);
    FInitFrame->setVisible(FPages.IsEmpty());
}

QWidget* TIMChatContainer::SheetOf(std::uint32_t AChatId) const {
    for (int i = 0; i < FChatControler->count(); ++i)
        if (FChatControler->widget(i)->property(kTagProperty).toUInt() == AChatId)
            return FChatControler->widget(i);
    return nullptr;
}

int TIMChatContainer::PageCount() const { return int(FPages.Pages().size()); }

// An index out of range gives 0, the value that also stands for no chat in GetFrontChatId.
std::uint32_t TIMChatContainer::PageTag(int AIndex) const {
    return AIndex >= 0 && AIndex < PageCount() ? FPages.Pages()[std::size_t(AIndex)] : 0;
}

void TIMChatContainer::ShowFront(TIMChatBaseForm* AChatForm) {
    FThread.check();
    if (!AChatForm)
        return;
    const std::uint32_t id = AChatForm->ChatInfo().ChatId;
    // Tab tags are int while chat ids are unsigned 32 bit. An id of 2147483649 becomes the tag
    // -2147483647, and the cast in TabAction turns it back into the same id.
    if (FPages.IndexOf(id) >= 0) {
        // The strip's click brings the page forward.
        FTabGroup.ActiveATab(int(id));
        return;
    }
    try {
        // PageAdded gets just an id from the page list, so the window is handed over in this
        // member. It is cleared on the error path too, or a later page could pick up a stale
        // pointer.
        FAdding = AChatForm;
        FPages.ShowFront(id);
        FAdding = nullptr;
        FTabGroup.ActiveATab(int(id));
    } catch (const std::exception& e) {
        FAdding = nullptr;
        WriteIMLog(std::string("showFrontChatForm error:") + e.what());
    }
}

void TIMChatContainer::PageAdded(std::uint32_t AChatId) {
    // True for the first page and again after PageRemoved has detached the area with the last
    // page; with further pages the area is already in place.
    if (FParent && FChatContainer->parentWidget() != FParent) {
        // The first page covers the empty frame.
        FChatContainer->setParent(FParent);
        FParent->layout()->addWidget(FChatContainer);
        FChatContainer->show();
        FInitFrame->hide();
    }
    auto* sheet = new QWidget;
    sheet->setProperty(kTagProperty, AChatId);
    auto* l = new QVBoxLayout(sheet);
    l->setContentsMargins(0, 0, 0, 0);
    FChatControler->addWidget(sheet);
    if (FAdding) {
        // The window becomes a page before it moves into the sheet. Changing the parent hides a
        // widget in Qt, hence the explicit show at the end.
        FAdding->SetChatMode(twInplace);
        FAdding->setParent(sheet);
        l->addWidget(FAdding);
        FAdding->show();
    }
    FTabGroup.AddATab(FAdding ? FAdding->ChatInfo().ChatName : std::string{}, int(AChatId));
}

// Runs when the page list changes its front page. AOld is 0 when there was none before. Both
// windows are looked up without removal, so the owner keeps its handles.
void TIMChatContainer::Activated(std::uint32_t AOld, std::uint32_t ANew) {
    QWidget* sheet = SheetOf(ANew);
    if (!sheet || !OnGetChatFormEvent)
        return;
    if (AOld != 0)
        if (TIMChatBaseForm* old = OnGetChatFormEvent(AOld, false))
            old->Deactivated();
    FChatControler->setCurrentWidget(sheet);
    if (TIMChatBaseForm* form = OnGetChatFormEvent(ANew, false)) {
        // A hidden window would leave its sheet blank, and Activated wants to give the input the
        // focus, so it is shown first.
        if (form->isHidden())
            form->show();
        form->Activated();
        // Its pending pop-up notices go once it runs its queue (2073).
        QMetaObject::invokeMethod(
            form,
            [f = QPointer<TIMChatBaseForm>(form)] {
                if (f)
                    f->ClearPopMsg();
            },
            Qt::QueuedConnection);
    }
}

// Tags that are not in the page list are ignored. A close takes the window out of the owner's
// keeping before the page goes; a click just reorders the front page, and Activated does the rest.
void TIMChatContainer::TabAction(TTabAction AAction, int ATabTag) {
    const std::uint32_t id = std::uint32_t(ATabTag);
    const int index = FPages.IndexOf(id);
    if (index < 0)
        return;
    if (AAction == taDelete) {
        TIMChatBaseForm* form = OnGetChatFormEvent ? OnGetChatFormEvent(id, true) : nullptr;
        DeleteAPage(form, index);
    } else if (AAction == taClick) {
        FPages.ShowFront(id);
    }
}

// A page index of 0 or more decides the page alone, and the window may then be null: with pages 11
// and 12, index 0 removes chat 11. A negative index takes the id from the window, and nothing
// happens if that chat has no page.
void TIMChatContainer::DeleteAPage(TIMChatBaseForm* AChatForm, int APageIndex) {
    FThread.check();
    std::uint32_t id = 0;
    if (APageIndex >= 0) {
        if (APageIndex >= PageCount())
            return;
        id = PageTag(APageIndex);
    } else {
        if (!AChatForm)
            return;
        id = AChatForm->ChatInfo().ChatId;
        if (FPages.IndexOf(id) < 0)
            return;
    }
    if (AChatForm) {
        try {
            // Taken out of its sheet so that it is not destroyed along with it. The deletion is
            // deferred because the call may come from one of the window's own handlers.
            AChatForm->hide();
            AChatForm->setParent(nullptr);
            AChatForm->deleteLater();
        } catch (const std::exception& e) {
            WriteIMLog(std::string("TIMChatContainer.DeleteAPage fail:") + e.what());
        }
    }
    // The strip moves its selection first, so the next page comes forward
    // before this one goes.
    FTabGroup.DelATab(int(id));
    FPages.DeleteAPage(id);
}

void TIMChatContainer::PageRemoved(std::uint32_t AChatId) {
    if (QWidget* sheet = SheetOf(AChatId)) {
        // Removing a widget from the stack does not free it, so the sheet is deleted separately.
        // From here on SheetOf no longer finds it, even though it lives until the event loop runs.
        FChatControler->removeWidget(sheet);
        sheet->deleteLater();
    }
    if (FPages.IsEmpty() && FParent) {
        // The empty frame shows again.
        FChatContainer->hide();
        // Detaching is what makes PageAdded attach and show the area again for the next first
        // page.
        FChatContainer->setParent(nullptr);
        FInitFrame->show();
    }
}

bool TIMChatContainer::FlashInBar(TIMChatBaseForm* AChatForm) {
    FThread.check();
    return AChatForm && FTabGroup.FlashATab(int(AChatForm->ChatInfo().ChatId));
}

void TIMChatContainer::ChangeTabCaption(TIMChatBaseForm* AChatForm) {
    FThread.check();
    if (AChatForm)
        FTabGroup.UpdateTabCaption(int(AChatForm->ChatInfo().ChatId), AChatForm->ChatInfo().ChatName);
}

std::uint32_t TIMChatContainer::GetFrontChatId() const { return FPages.GetFrontChatId(); }

void TIMChatContainer::CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId) {
    FThread.check();
    // Both sheets are found before either is retagged. When 5 changes to 9, retagging first would
    // let the search for 9 return the sheet that was just renamed, and the swap would undo itself.
    QWidget* oldSheet = SheetOf(AOldId);
    QWidget* newSheet = SheetOf(ANewId);
    if (oldSheet)
        oldSheet->setProperty(kTagProperty, ANewId);
    if (newSheet)
        newSheet->setProperty(kTagProperty, AOldId);
    FPages.CheckIdChange(AOldId, ANewId);
    FTabGroup.UpdateATabTag(int(AOldId), int(ANewId));
}

// --- the displayer in place ------------------------------------------------------------------

TIMMultiChatFormsDisplayer::TIMMultiChatFormsDisplayer(const TConfigerData* ADocument) : FChatContainer(ADocument) {
    // Without removal the handle stays with the owner and just its window is returned. With
    // removal the window pointer is read before the handle is moved away to be disposed of.
    FChatContainer.OnGetChatFormEvent = [this](std::uint32_t AChatId, bool ANeedRemove) -> TIMChatBaseForm* {
        if (!ANeedRemove)
            return FindChatForm ? ChatWindowOf(FindChatForm(AChatId)) : nullptr;
        std::unique_ptr<IIMChatForm> taken = TakeChatForm ? TakeChatForm(AChatId) : nullptr;
        TIMChatBaseForm* window = ChatWindowOf(taken.get());
        // The container frees the window; its handle follows from the loop.
        Dispose(std::move(taken));
        return window;
    };
}

// The callback captures this object, and the container is destroyed after this body, so it is cut
// off first.
TIMMultiChatFormsDisplayer::~TIMMultiChatFormsDisplayer() { FChatContainer.OnGetChatFormEvent = nullptr; }

// The posted call has an empty body: its capture holds the handle, which is released when the call
// is discarded. The shared pointer keeps the lambda copyable, which a captured unique pointer
// would not.
void TIMMultiChatFormsDisplayer::Dispose(std::unique_ptr<IIMChatForm> AChatForm) {
    if (AChatForm)
        IMMainTarget().post([doomed = std::shared_ptr<IIMChatForm>(std::move(AChatForm))] {});
}

void TIMMultiChatFormsDisplayer::AssociateParent(QWidget* AControl) {
    // A null host does not use up the single association.
    if (FIsAssociate || !AControl)
        return;
    FIsAssociate = true;
    FChatContainer.SetParent(AControl);
}

void TIMMultiChatFormsDisplayer::ShowFront(IIMChatForm& AChatForm) {
    if (FIsAssociate)
        FChatContainer.ShowFront(ChatWindowOf(&AChatForm));
}

TIMFlashResult TIMMultiChatFormsDisplayer::FlashInBar(IIMChatForm& AChatForm) {
    TIMChatBaseForm* window = ChatWindowOf(&AChatForm);
    if (!FIsAssociate || !window)
        return {};
    TIMFlashResult r;
    r.TabFlashed = FChatContainer.FlashInBar(window);
    r.IsFront = FChatContainer.GetFrontChatId() == window->ChatInfo().ChatId;
    return r;
}

void TIMMultiChatFormsDisplayer::Close(std::unique_ptr<IIMChatForm> AChatForm) {
    // The page is removed first, while the handle still leads to the window. Without a host, or
    // without a page for that chat, the window is freed by its handle alone.
    if (FIsAssociate)
        if (TIMChatBaseForm* window = ChatWindowOf(AChatForm.get()))
            FChatContainer.DeleteAPage(window, -1);
    Dispose(std::move(AChatForm));
}

void TIMMultiChatFormsDisplayer::ChangeCaption(IIMChatForm& AChatForm) {
    if (FIsAssociate)
        FChatContainer.ChangeTabCaption(ChatWindowOf(&AChatForm));
}

std::uint32_t TIMMultiChatFormsDisplayer::GetFrontChatId() const {
    return FIsAssociate ? FChatContainer.GetFrontChatId() : 0;
}

void TIMMultiChatFormsDisplayer::CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId) {
    if (FIsAssociate)
        FChatContainer.CheckIdChange(AOldId, ANewId);
}

}  // namespace im::ui
