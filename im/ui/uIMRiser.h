#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "im/protocol/uIMCommonType.h"
#include "im/ui/ufrmIMBaseForm.h"
#include "im/user/IMMessages.h"

class QLabel;
class QTimer;

// The pop-up notices (risers): small frameless windows that slide out from
// behind the task bar, stay a moment and fade, or, for event reminders,
// stay until answered. TIMRiserManager shows one rising at a time, keeps
// the others waiting (at most ten), keeps shown notices apart and frees
// everything. What other users wrote shows as plain text. Main thread only.
namespace im::ui {

struct TOnlineRiserStruct {
    std::string UserName;
    std::string UserSignature;
};
// Kinds 2 and 3 carry the core's TTextRiserStruct and TSysRiserStruct (the
// waiting message's record and its tag).
struct TScheduleRiserStruct {
    std::uint16_t AppId = 0;
    std::uint64_t MsgId = 0;
    std::string Topic, BeginTime, EndTime, Place, Participant, Tag, Summary, UrlMain, UrlDetail;
};
// What an answered event reminder hands back (the receiver owns it).
struct TScheduleCallBackData {
    bool Cancel = false;
    std::uint16_t AppId = 0;
    std::uint64_t MsgId = 0;
    std::string URL_Main;
    std::string URL_Detail;
};
using TRiserCallBackEvent = std::function<void(std::unique_ptr<TScheduleCallBackData> AData)>;

enum TRiserType : std::uint16_t { rtOnline = 1, rtText = 2, rtSysMsg = 3, rtSchedule = 4 };

struct TRiserItemStruct {
    std::uint32_t RiserId = 0;  // 0: the manager gives the next automatic id
    std::uint16_t RiserType = 0;
    std::variant<std::monostate, TOnlineRiserStruct, TTextRiserStruct, TSysRiserStruct, TScheduleRiserStruct> RiserData;
    TRiserCallBackEvent Event;
};

// The notices' steps, intervals and limits.
struct TRiserSettings {
    int SlideStep = 4;       // pixels per slide tick
    int SlideInterval = 10;  // ms
    int Gap = 2;             // pixels from the task bar
    int FadeInterval = 58;   // ms
    int VisibleTime = 2000;  // ms before the fade
    int FadeStep = 5;        // alpha per fade tick, from 255
    int CloseAlpha = 5;      // closed below it
    std::size_t MaxWaiting = 10;
    // Tests drive the ticks themselves (SlideTick, FadeTick).
    bool ManualTimers = false;
};

// The task bar: the strip between the screen's geometry and its available
// area, else a zero-height bar along the bottom.
QRect RiserTaskBar(const QRect& AScreen, const QRect& AAvailable);
// Where a notice of that size starts and the way it slides (0 right, 1 left,
// 2 down, 3 up).
struct TRiserPlace {
    int Dir = 3;
    QPoint Start;
};
TRiserPlace RiserStartPlace(const QRect& ATaskBar, const QRect& AWorkArea, QSize ASize, int AGap);
// One slide step: the new rectangle, whether the slide ended and whether
// the notice is out past the task bar's edge.
struct TRiserStep {
    QRect Rect;
    bool Ended = false;
    bool Out = false;
};
TRiserStep RiserSlideStep(int ADir, const QRect& AWindow, const QRect& ATaskBar, int AStep);
// The label texts of the kinds.
std::string OnlineRiserText(const std::string& AName, const std::string& ASignature);
std::string TextRiserText(const std::string& AText);
std::string ScheduleLinkText(const std::string& ATopic);

class TIMRiserManager;

class TfrmRiser : public TIMBaseForm {
public:
    TfrmRiser(TIMRiserManager& AManager, std::uint16_t ARiserType, std::uint32_t AWindowId);
    ~TfrmRiser() override;

    void InitByType(const TRiserItemStruct& AItem);
    void RePosition(const QRect& ATaskBar, const QRect& AWorkArea);
    void Rise();
    // One slide step; true once the slide has ended.
    bool DoRiserAction();
    // The timers' ticks (tests call them with manual timers).
    void SlideTick();
    void FadeTick();
    // The notice's click (the label or the body).
    void ClickForm();
    void CloseForm() override;
    unsigned RunStyle() const override { return 0; }

    std::uint32_t WindowId() const { return FWindowId; }
    std::uint16_t RiserType() const { return FRiserType; }
    bool IsStatic() const { return FIsStatic; }
    bool IsStopped() const { return FIsStop; }
    bool IsFading() const { return FFading; }
    int TaskDir() const { return FTaskDir; }
    int Alpha() const { return FAlpha; }
    QLabel* lblInfo() const { return FInfo; }
    QLabel* lblLink() const { return FLink; }
    QLabel* lblTime() const { return FTime; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void Answer(bool ACancel);
    TIMRiserManager& FManager;
    std::uint32_t FWindowId;
    std::uint16_t FRiserType;
    std::uint32_t FRiserAttraInfo = 0;
    QRect FTaskRect;
    int FTaskDir = 3;
    int FStateTime = 0;
    int FAlpha = 255;
    bool FIsStop = false;
    bool FIsAboveTaskBar = false;
    bool FIsStatic = false;
    bool FFading = false;
    bool FClosing = false;
    TScheduleCallBackData FEventCallBack;
    TRiserCallBackEvent FCallBack;
    QTimer* FTimerRiser = nullptr;
    QTimer* FTimerBlend = nullptr;
    QLabel* FInfo = nullptr;
    QLabel* FLink = nullptr;
    QLabel* FTime = nullptr;
};

class TIMRiserManager {
public:
    static TIMRiserManager& Instance();
    static bool Exists();
    // Before the IM main window goes: waiting items and shown notices are freed.
    static void FreeRiserManager();
    // The one way to raise a notice; the manager owns the item from here.
    static void ShowRiserWindow(std::unique_ptr<TRiserItemStruct> AItem);

    TRiserSettings& Settings() { return FSettings; }
    // Messages for the IM main window (2050 with the friend's id, 3034 with
    // the system message's handle); nothing while none is set.
    void SetMainWindowSink(TIMWindowSink ASink) { FPost = std::move(ASink); }
    void PostToMain(std::uint32_t AMsg, std::int64_t AWParam) const;
    // The task bar and the work area notices use (the primary screen's unless set).
    void SetScreenAreas(std::optional<std::pair<QRect, QRect>> AAreas) { FAreas = std::move(AAreas); }

    bool IsRising() const { return FIsRising; }
    std::size_t WaitingCount() const { return FWait.size(); }
    TfrmRiser* Shown(std::uint32_t AId) const;
    std::size_t ShownCount() const { return FShown.size(); }
    // The skin's "img_body_bg" of "TIMRiserManager", loaded once; null without one.
    const QImage* BodyImage();

    // The notices' events.
    void RiserStopped(TfrmRiser& ARiser);
    void RiserRising(TfrmRiser& ARiser);
    void RiserClosed(TfrmRiser& ARiser);

private:
    TIMRiserManager() = default;
    ~TIMRiserManager();
    void Admit(std::unique_ptr<TRiserItemStruct> AItem);
    void Show(std::unique_ptr<TRiserItemStruct> AItem);
    void ShowNextWaiting();

    TRiserSettings FSettings;
    std::uint32_t FRiserCount = 0;
    bool FIsExiting = false;
    bool FIsRising = false;
    QPointer<TfrmRiser> FRising;
    std::deque<std::unique_ptr<TRiserItemStruct>> FWait;
    std::map<std::uint32_t, QPointer<TfrmRiser>> FShown;
    TIMWindowSink FPost;
    std::optional<std::pair<QRect, QRect>> FAreas;
    std::optional<QImage> FBodyBgImg;
    platform::ThreadAffinity FThread;
    friend struct std::default_delete<TIMRiserManager>;
};

}  // namespace im::ui
