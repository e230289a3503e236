/*
 * Turns the time since the last input into away and online events. AwayCheck reports away once the
 * idle time passes the limit and sets a flag; InputCheck acts only while that flag is set and
 * reports online when the idle time is below the limit again. Both do nothing before InitHook or
 * when the source answers with a negative time, as the X source does without a display or a reply.
 */
#include "im/ui/uIMHook.h"

#include <QGuiApplication>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include "im/common/uIMSetOption.h"
#include "im/common/uZrIMLog.h"

namespace im::ui {

namespace {

class TX11LastInput : public ILastInputSource {
public:
    TX11LastInput() {
        const bool x11 = QGuiApplication::platformName() == "xcb" || std::getenv("DISPLAY");
        if (x11) {
            int screen = 0;
            FConnection = xcb_connect(nullptr, &screen);
            // xcb_connect returns an object even on failure, and that one still has to be
            // disconnected to be freed.
            if (xcb_connection_has_error(FConnection)) {
                xcb_disconnect(FConnection);
                FConnection = nullptr;
            } else {
                xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
                for (int i = 0; i < screen && it.rem; ++i)
                    xcb_screen_next(&it);
                FRoot = it.rem ? it.data->root : 0;
            }
        }
        if (!FConnection || !FRoot)
            WriteIMLog("TIMHooker: no X display, no automatic away");
    }
    ~TX11LastInput() override {
        if (FConnection)
            xcb_disconnect(FConnection);
    }
    std::int64_t IdleMilliseconds() override {
        if (!FConnection || !FRoot)
            return -1;
        xcb_screensaver_query_info_reply_t* r =
            xcb_screensaver_query_info_reply(FConnection, xcb_screensaver_query_info(FConnection, FRoot), nullptr);
        if (!r) {
            if (!FLogged)
                WriteIMLog("TIMHooker: the X screen saver extension does not answer");
            FLogged = true;
            return -1;
        }
        const std::int64_t idle = r->ms_since_user_input;
        std::free(r);
        return idle;
    }

private:
    xcb_connection_t* FConnection = nullptr;
    xcb_window_t FRoot = 0;
    bool FLogged = false;
};

}  // namespace

std::unique_ptr<ILastInputSource> MakeX11LastInputSource() { return std::make_unique<TX11LastInput>(); }

TIMHooker::TIMHooker(std::unique_ptr<ILastInputSource> ASource, std::function<bool()> AAutoAway,
                     std::function<int()> AAutoAwayMinutes)
    : FSource(std::move(ASource)), FAutoAway(std::move(AAutoAway)), FAutoAwayMinutes(std::move(AAutoAwayMinutes)) {
    if (!FAutoAway)
        FAutoAway = [] { return TIMSetOption::CreateIMSetOption().AutoAway(); };
    if (!FAutoAwayMinutes)
        FAutoAwayMinutes = [] { return TIMSetOption::CreateIMSetOption().AutoAwayTime(); };
}

void TIMHooker::InitHook() {
    FThread.check();
    FValid = FSource && FSource->IdleMilliseconds() >= 0;
    FStarted = true;
}

// Widened before multiplying: 40000 minutes would pass the range of a 32-bit int.
std::int64_t TIMHooker::LimitMs() const { return std::int64_t(FAutoAwayMinutes()) * 60000; }

void TIMHooker::AwayCheck() {
    FThread.check();
    if (!FStarted || !FSource || FInAutoAway || !FAutoAway())
        return;
    const std::int64_t idle = FSource->IdleMilliseconds();
    // With 5 minutes the limit is 300000 ms: away starts at 300001, online comes back at 299999 or
    // less, and exactly 300000 changes nothing.
    if (idle < 0 || idle <= LimitMs())
        return;
    // Set before the event, so a check run from inside the handler does not report away twice.
    FInAutoAway = true;
    if (OnStateChange)
        OnStateChange(STAWAY);
}

// The away option is not asked here, so a user already away comes back even after it is switched
// off.
void TIMHooker::InputCheck() {
    FThread.check();
    if (!FStarted || !FSource || !FInAutoAway)
        return;
    const std::int64_t idle = FSource->IdleMilliseconds();
    if (idle < 0 || idle >= LimitMs())
        return;
    FInAutoAway = false;
    if (OnStateChange)
        OnStateChange(STONLINE);
}

}  // namespace im::ui
