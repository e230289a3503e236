/*
 * Queues, builds, slides, fades and closes the pop-up notices. An item enters through
 * ShowRiserWindow, is admitted, and either waits or becomes a window whose SlideTick moves it from
 * a start place beyond the task bar. Each tick reports back to the one manager, which pushes older
 * notices along and, when the slide stops, starts the next waiting item. Notices then fade by
 * FadeTick, except reminders, which stay. Closing goes through CloseForm to RiserClosed, which
 * alone drops the window from FShown and schedules its deletion.
 */
#include "im/ui/uIMRiser.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "im/common/uZrIMLog.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/IMSkinImages.h"

namespace im::ui {

namespace {

constexpr std::uint32_t kOpenPersonChat = 2050;
constexpr std::uint32_t kHandleSysMsg = 3034;
constexpr int kRiserWidth = 206;
constexpr int kRiserHeight = 126;

// Holds null until Instance is first called and again after FreeRiserManager, so Exists can ask
// without creating a manager.
std::unique_ptr<TIMRiserManager>& Single() {
    static std::unique_ptr<TIMRiserManager> single;
    return single;
}

// Takes ACount characters starting at AFrom, not from the start of the text. QString::mid returns
// fewer when the text ends sooner.
QString Left(const QString& AText, int AFrom, int ACount) { return AText.mid(AFrom, ACount); }

}  // namespace

// QRect's right and bottom are inclusive. With a 1920x1080 screen and an available area of
// 1920x1040 at the top, A.bottom() is 1039 against 1079, so the bar is the strip from y 1040, 40
// high. The edges are tried in the order top, bottom, left, right, and the first strip found wins.
QRect RiserTaskBar(const QRect& S, const QRect& A) {
    if (A.top() > S.top())
        return {S.left(), S.top(), S.width(), A.top() - S.top()};
    if (A.bottom() < S.bottom())
        return {S.left(), A.bottom() + 1, S.width(), S.bottom() - A.bottom()};
    if (A.left() > S.left())
        return {S.left(), S.top(), A.left() - S.left(), S.height()};
    if (A.right() < S.right())
        return {A.right() + 1, S.top(), S.right() - A.right(), S.height()};
    return {S.left(), S.top() + S.height(), S.width(), 0};
}

// The side is found by comparing centres: a bar and a work area side by side share the centre's y,
// stacked ones share its x. For the bar (0, 1040, 1920, 40) the centres are (960, 1060) and (960,
// 520), so the last case applies. A 206x126 notice with gap 2 then starts at (1712, 1208), below
// the screen, and slides up.
TRiserPlace RiserStartPlace(const QRect& T, const QRect& W, QSize ASize, int AGap) {
    // Edges as the window system gives them: right and bottom just past the rectangle.
    const int tl = T.left(), tt = T.top(), tr = T.left() + T.width(), tb = T.top() + T.height();
    const QPoint tc((tl + tr) / 2, (tt + tb) / 2);
    const QPoint wc((W.left() + W.left() + W.width()) / 2, (W.top() + W.top() + W.height()) / 2);
    const int w = ASize.width(), h = ASize.height();
    if (wc.y() == tc.y() && wc.x() > tc.x())
        return {0, {tl - w - AGap, tb - h - AGap}};
    if (wc.y() == tc.y() && wc.x() < tc.x())
        return {1, {tr + w + AGap, tb - h - AGap}};
    if (wc.x() == tc.x() && wc.y() > tc.y())
        return {2, {tr - w - AGap, tt - h - AGap}};
    return {3, {tr - w - AGap, tb + h + AGap}};
}

// Out turns true once the leading edge passes the bar's far side, Ended once the whole notice has
// cleared its near side. Continuing the example with step 4, the top goes from 1208 to 1036 on
// tick 43 (Out, below 1040) and to 912 on tick 74 (Ended, as 912 + 126 is below 1040).
TRiserStep RiserSlideStep(int ADir, const QRect& R, const QRect& T, int AStep) {
    const int tl = T.left(), tt = T.top(), tr = T.left() + T.width(), tb = T.top() + T.height();
    TRiserStep s;
    switch (ADir) {
        case 0:
            s.Rect = R.translated(AStep, 0);
            s.Ended = s.Rect.left() > tr;
            s.Out = s.Rect.left() + s.Rect.width() > tr;
            break;
        case 1:
            s.Rect = R.translated(-AStep, 0);
            s.Ended = s.Rect.left() + s.Rect.width() < tl;
            s.Out = s.Rect.left() < tl;
            break;
        case 2:
            s.Rect = R.translated(0, AStep);
            s.Ended = s.Rect.top() > tb;
            s.Out = s.Rect.top() + s.Rect.height() > tb;
            break;
        default:
            s.Rect = R.translated(0, -AStep);
            s.Ended = s.Rect.top() + s.Rect.height() < tt;
            s.Out = s.Rect.top() < tt;
            break;
    }
    return s;
}

// Lengths are counted on the QString, not on UTF-8 bytes, so a Chinese signature is not cut inside
// a character. Up to 8 characters are shown whole; 9 become the first 8 and "...". An empty
// signature leaves its line blank, keeping three lines.
std::string OnlineRiserText(const std::string& AName, const std::string& ASignature) {
    const QString sig = QString::fromStdString(ASignature);
    QString part;
    if (!sig.isEmpty())
        part = sig.size() <= 8 ? "(" + sig + ")" : "(" + sig.left(8) + "...)";
    return AName + "\n" + part.toStdString() + "\n刚登录";
}

// Up to 14 characters stay on one line with the hint below. A text of 30 shows characters 1 to 14,
// then 15 to 21 followed by the hint; the last 9 are not shown.
std::string TextRiserText(const std::string& AText) {
    const QString t = QString::fromStdString(AText);
    if (t.size() < 15)
        return (t + "\n(单击处理消息)").toStdString();
    return (t.left(14) + "\n" + Left(t, 14, 7) + "(单击处理消息)").toStdString();
}

std::string ScheduleLinkText(const std::string& ATopic) {
    const QString t = QString::fromStdString(ATopic);
    if (t.size() < 15)
        return ("  " + t).toStdString();
    return ("  " + t.left(14) + "\n" + Left(t, 14, 14) + "...").toStdString();
}

// --- the notice -----------------------------------------------------------------------------------

TfrmRiser::TfrmRiser(TIMRiserManager& AManager, std::uint16_t ARiserType, std::uint32_t AWindowId)
    : FManager(AManager), FWindowId(AWindowId), FRiserType(ARiserType) {
    setObjectName("TfrmRiser");
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Keeps a notice from taking the keyboard focus from the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(1.0);
    btnMin()->hide();
    btnRestore()->hide();
    SetFormCaption("");
    QFont f("Arial");
    f.setPixelSize(11);
    lblFormCaption()->setFont(f);
    // Clicks on the body arrive at eventFilter this way; the labels made in InitByType install the
    // same filter.
    pnlMain()->installEventFilter(this);
    if (const QImage* body = FManager.BodyImage()) {
        QPalette p = pnlMain()->palette();
        p.setBrush(QPalette::Window, QBrush(*body));
        pnlMain()->setPalette(p);
    }
    // RePosition computes the start place from size(), so the size must be settled before it runs.
    setFixedSize(kRiserWidth, kRiserHeight);
    FinishCreate();
}

TfrmRiser::~TfrmRiser() = default;

// Copies all it needs from AItem, since Show frees the item on return. A kind whose data variant
// doesn't match gets empty text, or no link and time labels for a reminder.
void TfrmRiser::InitByType(const TRiserItemStruct& AItem) {
    FThread.check();
    auto label = [this](int AX, int AY, int AW, int AH) {
        auto* l = new QLabel(pnlMain());
        // QLabel would otherwise detect and render rich text, and names, signatures and messages
        // come from other users.
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(AX, AY, AW, AH);
        l->installEventFilter(this);
        return l;
    };
    switch (FRiserType) {
        case rtOnline: {
            SetFormCaption("上线提示");
            FInfo = label(24, 24, 150, 49);
            FInfo->setObjectName("lblInfo");
            FInfo->setAlignment(Qt::AlignCenter);
            if (const auto* d = std::get_if<TOnlineRiserStruct>(&AItem.RiserData))
                FInfo->setText(QString::fromStdString(OnlineRiserText(d->UserName, d->UserSignature)));
            break;
        }
        case rtText:
        case rtSysMsg: {
            if (FRiserType == rtSysMsg)
                SetFormCaption("系统消息");
            FInfo = label(24, 24, 150, 49);
            FInfo->setObjectName("lblInfo");
            std::string text;
            if (const auto* d = std::get_if<TTextRiserStruct>(&AItem.RiserData))
                text = d->Text;
            if (const auto* d = std::get_if<TSysRiserStruct>(&AItem.RiserData)) {
                text = d->Text;
                FRiserAttraInfo = d->MsgType;
            }
            FInfo->setText(QString::fromStdString(TextRiserText(text)));
            FInfo->adjustSize();
            break;
        }
        case rtSchedule: {
            SetFormCaption("日程提醒");
            // Must be set before the slide starts: a static notice doesn't push others, isn't
            // pushed by them and never begins to fade.
            FIsStatic = true;
            FCallBack = AItem.Event;
            if (const auto* d = std::get_if<TScheduleRiserStruct>(&AItem.RiserData)) {
                // Positional initialisation, so the order must match the fields of
                // TScheduleCallBackData. Cancel is filled in by Answer.
                FEventCallBack = {false, d->AppId, d->MsgId, d->UrlMain, d->UrlDetail};
                FLink = label(12, 15, 120, 48);
                FLink->setObjectName("lblLink");
                FLink->setCursor(Qt::PointingHandCursor);
                QPalette p = FLink->palette();
                p.setColor(QPalette::WindowText, Qt::blue);
                FLink->setPalette(p);
                FLink->setText(QString::fromStdString(ScheduleLinkText(d->Topic)));
                // Both grown to their texts from their places (fixed widths cut
                // a topic of 14 characters and the times' minutes off).
                FLink->adjustSize();
                FTime = label(12, 50, 120, 25);
                FTime->setObjectName("lblTime");
                FTime->setText(QString::fromStdString("开始时间——" + d->BeginTime + "\n结束时间——" + d->EndTime));
                FTime->adjustSize();
            }
            break;
        }
        default:
            break;
    }
}

// Must run before Rise: the slide steps use the direction and task bar stored here.
void TfrmRiser::RePosition(const QRect& ATaskBar, const QRect& AWorkArea) {
    FTaskRect = ATaskBar;
    const TRiserPlace place = RiserStartPlace(ATaskBar, AWorkArea, size(), FManager.Settings().Gap);
    FTaskDir = place.Dir;
    move(place.Start);
}

void TfrmRiser::Rise() {
    FThread.check();
    if (FManager.Settings().ManualTimers)
        return;
    if (!FTimerRiser) {
        FTimerRiser = new QTimer(this);
        FTimerRiser->setInterval(FManager.Settings().SlideInterval);
        QObject::connect(FTimerRiser, &QTimer::timeout, this, [this] { SlideTick(); });
    }
    FTimerRiser->start();
}

// Called for the notice's own slide and by RiserRising for another's. In the second case a notice
// that has already stopped moves one step further the same way, and the result is ignored.
bool TfrmRiser::DoRiserAction() {
    const TRiserStep s = RiserSlideStep(FTaskDir, geometry(), FTaskRect, FManager.Settings().SlideStep);
    move(s.Rect.topLeft());
    FIsAboveTaskBar = s.Out;
    return s.Ended;
}

void TfrmRiser::SlideTick() {
    FThread.check();
    if (FIsStop || FClosing)
        return;
    const bool ended = DoRiserAction();
    // Comes before the test for the end so that the last tick pushes too. In the example above,
    // ticks 43 to 74 move an older notice 32 times 4 = 128 pixels, from 912 to 784. Its bottom
    // edge is then at 910, 2 pixels above the new one; without the last push they would overlap.
    if (FIsAboveTaskBar && !FIsStatic)
        FManager.RiserRising(*this);
    if (!ended)
        return;
    FIsStop = true;
    if (FTimerRiser) {
        FTimerRiser->stop();
        FTimerRiser->deleteLater();
        FTimerRiser = nullptr;
    }
    if (!FIsStatic) {
        FFading = true;
        if (!FManager.Settings().ManualTimers) {
            FTimerBlend = new QTimer(this);
            FTimerBlend->setInterval(FManager.Settings().FadeInterval);
            QObject::connect(FTimerBlend, &QTimer::timeout, this, [this] { FadeTick(); });
            FTimerBlend->start();
        }
    }
    // Comes last because it may at once build and show the next waiting notice, after this one's
    // own state is settled.
    FManager.RiserStopped(*this);
}

void TfrmRiser::FadeTick() {
    FThread.check();
    if (!FFading || FClosing)
        return;
    const TRiserSettings& s = FManager.Settings();
    // Waiting is counted in ticks, not by a clock: at 58 ms, 35 ticks bring FStateTime to 2030,
    // and the next tick starts the fade.
    if (FStateTime < s.VisibleTime) {
        FStateTime += s.FadeInterval;
        return;
    }
    // From 255 in steps of 5, alpha reaches 5 after 50 ticks, which is not yet below CloseAlpha,
    // and 0 on the 51st, which closes. The absolute value keeps the opacity from going negative
    // when the step doesn't divide evenly.
    FAlpha = std::abs(FAlpha - s.FadeStep);
    setWindowOpacity(FAlpha / 255.0);
    if (FAlpha < s.CloseAlpha) {
        if (FTimerBlend)
            FTimerBlend->stop();
        CloseForm();
    }
}

// For an online notice the window id is sent as the friend's id, so such an item must be raised
// with that id as its RiserId, not with 0.
void TfrmRiser::ClickForm() {
    FThread.check();
    if (FRiserType == rtOnline) {
        FManager.PostToMain(kOpenPersonChat, static_cast<std::int64_t>(FWindowId));
        CloseForm();
    } else if (FRiserType == rtSysMsg) {
        FManager.PostToMain(kHandleSysMsg, static_cast<std::int64_t>(FRiserAttraInfo));
        CloseForm();
    }
}

// Hands the receiver a fresh copy that it owns, so the answer outlives the notice.
void TfrmRiser::Answer(bool ACancel) {
    FEventCallBack.Cancel = ACancel;
    if (FCallBack)
        FCallBack(std::make_unique<TScheduleCallBackData>(FEventCallBack));
}

// FClosing makes a second call do nothing and also stops later ticks, which matters because the
// window lives on until deleteLater takes effect.
void TfrmRiser::CloseForm() {
    FThread.check();
    if (FClosing)
        return;
    // The reminder's close button answers "cancelled".
    if (FRiserType == rtSchedule && FLink)
        Answer(true);
    FClosing = true;
    FManager.RiserClosed(*this);
}

bool TfrmRiser::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
        if (AWatched == FLink && FLink) {
            Answer(false);
            FLink = nullptr;  // answered: the close that follows sends nothing more
            CloseForm();
            return true;
        }
        if (AWatched == pnlMain() || (FInfo && AWatched == FInfo)) {
            ClickForm();
            return true;
        }
    }
    return TIMBaseForm::eventFilter(AWatched, AEvent);
}

// --- the manager ----------------------------------------------------------------------------------

TIMRiserManager& TIMRiserManager::Instance() {
    // The constructor is private, so std::make_unique can't be used here.
    if (!Single())
        Single().reset(new TIMRiserManager);
    return *Single();
}

bool TIMRiserManager::Exists() { return Single() != nullptr; }

void TIMRiserManager::FreeRiserManager() { Single().reset(); }

TIMRiserManager::~TIMRiserManager() {
    FIsExiting = true;
    FWait.clear();
    // Notices hold a reference to the manager, so they are deleted right here instead of through
    // deleteLater. CloseForm is not run, so open reminders send no answer. A window already gone
    // leaves a null QPointer, which delete accepts.
    for (auto& [id, riser] : FShown)
        delete riser.data();
    FShown.clear();
}

void TIMRiserManager::ShowRiserWindow(std::unique_ptr<TRiserItemStruct> AItem) {
    if (!AItem)
        return;
    Instance().Admit(std::move(AItem));
}

void TIMRiserManager::PostToMain(std::uint32_t AMsg, std::int64_t AWParam) const {
    if (FPost)
        FPost(MakeIMMessage(AMsg, AWParam));
}

TfrmRiser* TIMRiserManager::Shown(std::uint32_t AId) const {
    auto it = FShown.find(AId);
    return it == FShown.end() ? nullptr : it->second.data();
}

const QImage* TIMRiserManager::BodyImage() {
    // An empty optional means not looked up yet; a null QImage means looked up and not found, so a
    // skin without the picture is asked only once.
    if (!FBodyBgImg) {
        const auto image = GetConfigImage("TIMRiserManager", "img_body_bg");
        FBodyBgImg = image ? ToQImage(image->Picture) : QImage();
    }
    return FBodyBgImg->isNull() ? nullptr : &*FBodyBgImg;
}

void TIMRiserManager::Admit(std::unique_ptr<TRiserItemStruct> AItem) {
    FThread.check();
    if (AItem->RiserType < rtOnline || AItem->RiserType > rtSchedule) {
        WriteIMLog("未知的提示类型：" + std::to_string(AItem->RiserType));
        return;
    }
    // Done before the duplicate test, which needs the final id.
    if (AItem->RiserId == 0)
        AItem->RiserId = ++FRiserCount;
    // A dropped item is freed without its Event being called. With the default limit, an item
    // arriving while ten wait is dropped.
    if (FIsExiting || Shown(AItem->RiserId) || FWait.size() >= FSettings.MaxWaiting)
        return;
    if (FIsRising) {
        FWait.push_back(std::move(AItem));
        return;
    }
    Show(std::move(AItem));
}

void TIMRiserManager::Show(std::unique_ptr<TRiserItemStruct> AItem) {
    if (FIsExiting)
        return;
    // Set before the window is built, so an item admitted from here on waits instead of starting a
    // second slide.
    FIsRising = true;
    auto* riser = new TfrmRiser(*this, AItem->RiserType, AItem->RiserId);
    FRising = riser;
    FShown[AItem->RiserId] = riser;
    riser->InitByType(*AItem);
    QRect taskBar, work;
    if (FAreas) {
        taskBar = FAreas->first;
        work = FAreas->second;
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        work = screen->availableGeometry();
        taskBar = RiserTaskBar(screen->geometry(), work);
    }
    riser->RePosition(taskBar, work);
    // Shown only after RePosition, so that it first appears at its start place.
    riser->show();
    riser->Rise();
}

void TIMRiserManager::ShowNextWaiting() {
    // Show sets FIsRising, so one call starts at most one notice; the loop only goes on past
    // skipped items. The id is tested again because Admit compares with shown notices, not waiting
    // ones, so two items with one id can both be queued.
    while (!FWait.empty() && !FIsRising) {
        std::unique_ptr<TRiserItemStruct> item = std::move(FWait.front());
        FWait.pop_front();
        if (Shown(item->RiserId))
            continue;
        Show(std::move(item));
    }
}

void TIMRiserManager::RiserStopped(TfrmRiser& ARiser) {
    FThread.check();
    // Only the notice that holds the rising state may release it.
    if (FRising == &ARiser) {
        FIsRising = false;
        FRising.clear();
    }
    ShowNextWaiting();
}

void TIMRiserManager::RiserRising(TfrmRiser& ARiser) {
    for (auto& [id, riser] : FShown)
        if (riser && riser.data() != &ARiser && !riser->IsStatic())
            riser->DoRiserAction();
}

void TIMRiserManager::RiserClosed(TfrmRiser& ARiser) {
    FThread.check();
    // Removing the entry first lets the same id be raised again at once. Deletion is deferred
    // because this is reached from the notice's own timer tick or event filter, which still has to
    // return.
    FShown.erase(ARiser.WindowId());
    ARiser.hide();
    ARiser.deleteLater();
    // A notice closed while it still slides ends the rising state too.
    if (FRising == &ARiser) {
        FIsRising = false;
        FRising.clear();
        ShowNextWaiting();
    }
}

}  // namespace im::ui
