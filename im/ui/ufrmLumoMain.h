#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "im/addin/IMForms.h"
#include "im/addin/uLumoCenter.h"
#include "im/ui/IMSkinImages.h"
#include "im/ui/uLumoEventAddin.h"
#include "im/ui/uLumoIMAddin.h"
#include "im/ui/ufrmEventBrowserFrame.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/thread/ThreadAffinity.h"

class QFrame;
class QLabel;
class QStackedWidget;
class QToolButton;

// The event and notice panel: the logged-on IM's top-level window, a
// frameless panel with a function area on the left (contact lists or the
// event pages, chosen by a vertical strip of function buttons) and a detail
// area on the right (chats or event details), collapsible to the detail
// area alone with its right edge kept. It owns both function parts, adds
// its two items to the IM tray and turns the event pages' posted messages
// into re-navigations and reminder notices. Created, shown and hidden by
// the logged-on state's displayer through ILumoMainForm. Main thread only.
namespace im::ui {

class TIMControlHost;
class TPageToolButton;

enum TResizeDirection { tdrInner, tdrOuter };

// The panel's function buttons' tags.
inline constexpr int kLumoFuncIM = 11;
inline constexpr int kLumoFuncEvent = 12;
inline constexpr int kLumoFuncMe = 13;

// The panel's height: its client height, on the primary screen never more
// than that screen's available height less 10.
int LumoFitHeight(int AClientHeight, bool AOnPrimaryScreen, int APrimaryAvailableHeight);

// The notebooks' page for a function button's tag.
const char* LumoPageOfTag(int ATag);

struct TLumoMainSettings {
    // Makes the IM engine window (tests hand in one over fake parts).
    TLumoIMAddin::TMainFormFactory IMMainForm;
    // The event part needs the browser library.
    bool EventPart = true;
};

class TfrmLumoMain : public QWidget, public ILumoMainForm, public ILumoEventPanel {
public:
    explicit TfrmLumoMain(TLumoMainSettings ASettings = {});
    ~TfrmLumoMain() override;

    // ILumoMainForm
    void SetOnFormExit(std::function<void()> AEvent) override { FOnFormExit = std::move(AEvent); }
    bool TryExit() override;
    void ShowFront() override;
    void HideBack() override;

    // ILumoEventPanel: each runs later from the panel's message target.
    void PostResendNavigate(TLumoNavAction ADirection, std::shared_ptr<TPagrFrameRef> AFrame,
                            std::unique_ptr<TResendNavigationData> AData) override;
    void PostEventRiser(std::unique_ptr<TScheduleRiserStruct> AData) override;
    void PostOfflineEvents(std::unique_ptr<TMQSEventMsgReturn> AData) override;

    // The skin's picture "TfrmLumoMain"/AGroup/AName; none when it is missing.
    static std::optional<TIMSkinImage> GetSkinImage(const std::string& AGroup, const std::string& AName);

    void DoFuncButtonClick(int ATag);
    void DoSwitchFunc(TiZelmFuncType AFunc);
    void DoEventTabChange(std::int32_t AIndex);
    bool IsIMPageFront();
    void ToggleFuncArea();
    // The tray's "显示/隐藏主窗体" and double click.
    void ToggleShowHide();
    // Hidden or minimised (other programs' windows are not seen).
    bool IsCovered() const;
    // The close button: the exit request.
    void btnCloseClick();

    // The page the three notebooks show.
    std::string CurrentPage() const;
    QStackedWidget* nbFuncMain() const { return FnbFuncMain; }
    QStackedWidget* nbDtlTitle() const { return FnbDtlTitle; }
    QStackedWidget* nbDtlMain() const { return FnbDtlMain; }
    QStackedWidget* pcEvent() const { return FpcEvent; }
    QWidget* tsCalendar() const { return FtsCalendar; }
    QWidget* tsAllEvent() const { return FtsAllEvent; }
    QFrame* pnlFunc() const { return FpnlFunc; }
    QToolButton* btnClose() const { return FbtnClose; }
    TPageToolButton& FuncButtons() { return *FFuncButonList; }
    TPageToolButton* EventPageButtons() { return FEventPageButton.get(); }
    TPageToolButton& ResizeButton() { return *FResizeButton; }
    TIMControlHost* FuncButtonHost() const { return FFuncButtonHost; }
    TResizeDirection ResizeDirection() const { return FResizeDirection; }
    int LeftWidth() const { return FLeftWidth; }
    int RightWidth() const { return FRightWidth; }
    TLumoIMAddin* IMAddin() const { return FIMAddin.get(); }
    TLumoEventAddin* EventAddin() const { return FEventAddin.get(); }
    const std::array<std::int32_t, 2>& TrayMenuIds() const { return FTrayMenuId; }
    std::int32_t TrayEventId() const { return FTrayEventId[0]; }

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    bool event(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildForm();
    void BuildFuncButtons();
    void BuildResizeButton();
    void BuildIMPart();
    void BuildEventPart();
    void BuildEventPageButtons();
    void RegisterTrayItems();
    void UnRegisterTrayItems();
    void ShowPage(const char* APage);
    void SetResizeImages();
    void PlaceResizeButton();
    void RoundFuncMain();

    platform::ThreadAffinity FThread;
    TLumoMainSettings FSettings;
    // The area frames the two parts build, freed with the window.
    std::vector<QPointer<QWidget>> FModuleList;
    ILumoCenter* FLumoCenter = nullptr;
    std::unique_ptr<TPageToolButton> FFuncButonList;
    std::unique_ptr<TPageToolButton> FEventPageButton;
    std::unique_ptr<TPageToolButton> FResizeButton;
    QLabel* FFuncBackImg = nullptr;
    int FLeftWidth = 371;
    int FRightWidth = 649;
    int FResizeButtonId = 0;
    TResizeDirection FResizeDirection = tdrInner;
    int FIMFuncId = 0;
    int FEventFuncId = 1;
    std::array<std::int32_t, 2> FTrayMenuId{-1, -1};
    std::array<std::int32_t, 1> FTrayEventId{-1};
    std::function<void()> FOnFormExit;
    TLumoEventAddin::TResendNavigateEvent FOnResendNavigateEvent;
    TLumoEventAddin::TResendNavigateEvent FOnMainNavigateEvent;
    std::unique_ptr<TLumoIMAddin> FIMAddin;
    std::unique_ptr<TLumoEventAddin> FEventAddin;

    QFrame* FpnlBase = nullptr;
    QToolButton* FbtnClose = nullptr;
    QToolButton* FbtnRestore = nullptr;
    QToolButton* FbtnRestoreMin = nullptr;
    QFrame* FpnlMain = nullptr;
    QFrame* FpnlFunc = nullptr;
    QFrame* FpnlFuncTitle = nullptr;
    QFrame* FpnlCatalog = nullptr;
    QFrame* FpnlFuncMain = nullptr;
    QStackedWidget* FnbFuncMain = nullptr;
    QFrame* FpnlFuncIM = nullptr;
    QFrame* FpnlEventFrame = nullptr;
    QStackedWidget* FpcEvent = nullptr;
    QWidget* FtsCalendar = nullptr;
    QWidget* FtsAllEvent = nullptr;
    QFrame* FpnlResizeLeft = nullptr;
    QFrame* FpnlDetail = nullptr;
    QStackedWidget* FnbDtlTitle = nullptr;
    QLabel* FpnlDtlTitleIM = nullptr;
    QFrame* FpnlDtlTitleEvent = nullptr;
    QStackedWidget* FnbDtlMain = nullptr;
    QFrame* FpnlDtlMainIM = nullptr;
    QFrame* FpnlDtlMainEvent = nullptr;
    TIMControlHost* FFuncButtonHost = nullptr;
    TIMControlHost* FResizeButtonHost = nullptr;
    TIMControlHost* FEventPageButtonHost = nullptr;
    // Last: the target goes first, dropping what it still holds.
    platform::MsgTarget FTarget;
};

// The displayer's factory: the logged-on state shows this panel.
void RegisterLumoMainForm();

}  // namespace im::ui
