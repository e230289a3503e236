// What the desktop gives the program, on a real X server as the walks run
// it: the system-wide key grab that the boss key and the IM's hot keys
// share (a key pressed on the display reaches its grab with Caps Lock on or
// off, a key another program holds is refused, a released grab hears
// nothing), and the notification area a tray icon docks into, where the
// screen dump finds it.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "app/ScreenDump.h"
#include "app/tests/Screen.h"
#include "app/tests/XDisplay.h"
#include "core/ui/ZrKeyGrabber.h"
#include "testkit/TempDir.h"
#include "testkit/TimeScale.h"

namespace {

using apptest::XDisplay;
namespace keys = apptest::keys;

constexpr unsigned kCapsLock = 0xffe5;

// Another program on the display, holding Alt+G on the root window.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& ADisplay) : FConnection(xcb_connect(ADisplay.c_str(), nullptr)) {}
    ~OtherProgram() { xcb_disconnect(FConnection); }
    bool Hold(xcb_keysym_t ASym, std::uint16_t AModifiers) {
        const xcb_setup_t* setup = xcb_get_setup(FConnection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
            xcb_get_keyboard_mapping_reply(
                FConnection, xcb_get_keyboard_mapping(FConnection, setup->min_keycode, std::uint8_t(count)), nullptr),
            &std::free);
        if (!map)
            return false;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
        for (int k = 0; k < count; ++k)
            if (syms[k * map->keysyms_per_keycode] == ASym) {
                const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
                xcb_generic_error_t* error =
                    xcb_request_check(FConnection, xcb_grab_key_checked(FConnection, 1, root, AModifiers,
                                                                        xcb_keycode_t(setup->min_keycode + k),
                                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
                std::free(error);
                return !error;
            }
        return false;
    }

private:
    xcb_connection_t* FConnection;
};

TEST(DesktopX11, AGrabbedKeyReachesItsGrabAndAHeldOneIsRefused) {
    testkit::TempDir logs("keygrab");
    XDisplay display(logs.path());
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", display.Name().c_str(), 1);
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    auto grabber = core::NewX11KeyGrabber();
    int alt = 0, shifted = 0;
    std::string reason;
    const int id = grabber->Grab(
        {core::kGrabAlt, 'q'}, [&] { ++alt; }, reason);
    ASSERT_GT(id, 0) << reason;
    ASSERT_GT(grabber->Grab(
                  {core::kGrabControl | core::kGrabShift, 'x'}, [&] { ++shifted; }, reason),
              0)
        << reason;

    display.Key('q', keys::Alt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alt == 1; }, int(testkit::scaled(std::chrono::seconds(5)).count())));
    display.Key('q');  // no Alt: not the grab's
    display.Key('x', keys::Control);
    // Caps Lock changes nothing for the user.
    display.Key(kCapsLock);
    display.Key('q', keys::Alt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alt == 2; }, int(testkit::scaled(std::chrono::seconds(5)).count())));
    display.Key(kCapsLock);
    QTest::qWait(200);
    EXPECT_EQ(alt, 2);
    EXPECT_EQ(shifted, 0);

    // Released: the key is nobody's any more.
    EXPECT_TRUE(grabber->Ungrab(id));
    EXPECT_FALSE(grabber->Ungrab(id));
    display.Key('q', keys::Alt);
    QTest::qWait(300);
    EXPECT_EQ(alt, 2);

    // A key another program holds.
    OtherProgram other(display.Name());
    ASSERT_TRUE(other.Hold('g', core::kGrabAlt));
    EXPECT_EQ(grabber->Grab(
                  {core::kGrabAlt, 'g'}, [] {}, reason),
              0);
    EXPECT_EQ(reason, "another program holds it");
    // A symbol no key of the keyboard gives.
    EXPECT_EQ(grabber->Grab(
                  {core::kGrabAlt, 0x10fffff}, [] {}, reason),
              0);
    EXPECT_EQ(reason, "the keyboard has no such key");
}

// The rig's notification area (trayer, where installed) takes the icon in
// the screen's bottom right corner.
TEST(DesktopX11, ATrayIconDocksInTheRigsNotificationArea) {
    if (::access("/usr/bin/trayer", X_OK) != 0)
        GTEST_SKIP() << "trayer is not installed (scripts/install-deps installs it)";
    testkit::TempDir logs("tray");
    XDisplay display(logs.path());
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", display.Name().c_str(), 1);
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); },
                                int(testkit::scaled(std::chrono::seconds(10)).count())));
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    QWidget holder;
    auto* icon = new QSystemTrayIcon(QIcon(picture), &holder);
    icon->setToolTip(QStringLiteral("iZelm"));
    icon->setProperty("iconIndex", 0);
    icon->show();
    // Docked, the icon learns its place a moment later (on a busy machine
    // after a first place the notification area has not moved it from yet).
    apptest::Screen screen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            screen = apptest::Screen(app::ScreenDumpText());
            const apptest::ScreenEntry* tray = screen.first("tray");
            return tray && tray->rect.width() > 0 && tray->rect.left > display.Width() / 2 &&
                   tray->rect.top > display.Height() / 2;
        },
        int(testkit::scaled(std::chrono::seconds(10)).count())))
        << screen.raw();
    const apptest::ScreenEntry* tray = screen.first("tray");
    ASSERT_TRUE(tray);
    EXPECT_EQ(tray->values.at("hint"), "iZelm");
    EXPECT_GT(tray->rect.left, display.Width() / 2);
    EXPECT_GT(tray->rect.top, display.Height() / 2);
    EXPECT_LE(tray->rect.right, display.Width());
    EXPECT_LE(tray->rect.bottom, display.Height());
    // The widget Qt docks there is no window of the program's.
    EXPECT_TRUE(screen.all("window").empty()) << screen.raw();
}

}  // namespace
