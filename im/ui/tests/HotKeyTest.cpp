// The messenger's hot keys: slots and their names, presses coming back as
// WM_HOTKEY, refusals, the engine window's two keys from the options.
#include <gtest/gtest.h>

#include "core/ui/tests/FakeKeyGrabber.h"
#include "im/common/uIMSetOption.h"
#include "im/tests/IMTestSupport.h"
#include "im/ui/uIMHotKey.h"
#include "im/ui/uIMTray.h"

using namespace im::ui;
using core::kGrabAlt;
using core::kGrabControl;
using core::kGrabShift;

namespace {

// Hot keys over a fake grabber; WM_HOTKEY comes back through the window's
// queue (here: a list the test hands on).
struct HotKeyRig {
    imtest::IMFolder folder;
    std::shared_ptr<coretest::FakeKeyGrabber> grabber = std::make_shared<coretest::FakeKeyGrabber>();
    std::vector<TIMMessage> queued;
    TIMHotKeys keys{[this](const TIMMessage& m) { queued.push_back(m); }, kIMChatHotKeyTag, grabber};
    std::vector<std::string> fired;

    THotKeyRegStruct Key(std::uint32_t AComb, char AKey) {
        return {AComb, static_cast<std::uint32_t>(AKey),
                [this, AKey](void*) { fired.push_back(std::string(1, AKey)); }};
    }
    // A press of the desktop's key, handed on as the window does.
    void Press(const core::TZrGrabKey& AKey) {
        queued.clear();
        grabber->Press(AKey);
        for (TIMMessage& m : queued)
            keys.OnHotKeyessage(m);
    }
};

TEST(IMHotKeys, SlotsAreNamedAndAFreedSlotIsReusedWithItsName) {
    HotKeyRig rig;
    EXPECT_EQ(rig.keys.RegistHotKey(rig.Key(MOD_ALT, 'Q')), 0);
    EXPECT_EQ(rig.keys.RegistHotKey(rig.Key(MOD_CONTROL | MOD_SHIFT, 'X')), 1);
    ASSERT_EQ(rig.keys.HotKeyArray().size(), 2u);
    EXPECT_EQ(rig.keys.HotKeyArray()[0].RegName, "IMChatHotKey0");
    EXPECT_EQ(rig.keys.HotKeyArray()[1].RegName, "IMChatHotKey1");
    EXPECT_TRUE(rig.grabber->Holds({kGrabAlt, 'q'}));
    EXPECT_TRUE(rig.grabber->Holds({kGrabControl | kGrabShift, 'x'}));

    EXPECT_TRUE(rig.keys.UnRegistHotKey(0));
    EXPECT_TRUE(rig.keys.HotKeyArray()[0].IsAbort);
    EXPECT_FALSE(rig.grabber->Holds({kGrabAlt, 'q'}));
    EXPECT_FALSE(rig.keys.UnRegistHotKey(0));  // free already
    EXPECT_FALSE(rig.keys.UnRegistHotKey(2));
    EXPECT_FALSE(rig.keys.UnRegistHotKey(-1));

    EXPECT_EQ(rig.keys.RegistHotKey(rig.Key(MOD_ALT, 'G')), 0);
    EXPECT_EQ(rig.keys.HotKeyArray()[0].RegName, "IMChatHotKey0");
    EXPECT_EQ(rig.keys.HotKeyArray().size(), 2u);
    EXPECT_EQ(rig.keys.RegistHotKey(rig.Key(MOD_ALT, 'M')), 2);
    EXPECT_EQ(rig.folder.logCount("注册HotKey成功"), 4);
    EXPECT_EQ(rig.folder.logCount("注销HotKey成功"), 1);
}

TEST(IMHotKeys, APressRunsItsSlotsEventAndOtherModifiersOrKeysCallNothing) {
    HotKeyRig rig;
    ASSERT_EQ(rig.keys.RegistHotKey(rig.Key(MOD_ALT, 'Q')), 0);
    ASSERT_EQ(rig.keys.RegistHotKey(rig.Key(MOD_CONTROL | MOD_SHIFT, 'X')), 1);
    rig.Press({kGrabControl | kGrabShift, 'x'});
    ASSERT_EQ(rig.queued.size(), 1u);
    const TIMMessage m = rig.queued[0];
    EXPECT_EQ(m.Msg, WM_HOTKEY);
    EXPECT_EQ(m.WParam, rig.keys.HotKeyArray()[1].RegResultId);
    EXPECT_EQ(m.LParam, std::int64_t('X') << 16 | (MOD_CONTROL | MOD_SHIFT));
    EXPECT_EQ(rig.fired, std::vector<std::string>{"X"});

    // The right id with other modifiers, another key, another id: nothing.
    const std::int64_t id = rig.keys.HotKeyArray()[0].RegResultId;
    for (TIMMessage other : {TIMMessage{WM_HOTKEY, id, std::int64_t('Q') << 16 | MOD_CONTROL, 0},
                             TIMMessage{WM_HOTKEY, id, std::int64_t('Q') << 16 | (MOD_ALT | MOD_SHIFT), 0},
                             TIMMessage{WM_HOTKEY, id, std::int64_t('G') << 16 | MOD_ALT, 0},
                             TIMMessage{WM_HOTKEY, id + 100, std::int64_t('Q') << 16 | MOD_ALT, 0}})
        rig.keys.OnHotKeyessage(other);
    EXPECT_EQ(rig.fired.size(), 1u);
    TIMMessage right{WM_HOTKEY, id, std::int64_t('Q') << 16 | MOD_ALT, 0};
    rig.keys.OnHotKeyessage(right);
    EXPECT_EQ(rig.fired, (std::vector<std::string>{"X", "Q"}));

    // A freed slot hears nothing, not even a message that was on its way.
    ASSERT_TRUE(rig.keys.UnRegistHotKey(0));
    rig.keys.OnHotKeyessage(right);
    EXPECT_EQ(rig.fired.size(), 2u);
}

TEST(IMHotKeys, ARefusedKeyLeavesNoTraceAndItsSlotAtMinusOne) {
    HotKeyRig rig;
    rig.grabber->Refused = {{kGrabAlt, 'g'}};
    EXPECT_EQ(rig.keys.RegistHotKey(rig.Key(MOD_ALT, 'G')), -1);
    EXPECT_TRUE(rig.keys.HotKeyArray().empty());
    EXPECT_TRUE(rig.grabber->Grabs.empty());
    EXPECT_EQ(rig.folder.logCount("注册HotKey成功"), 0);

    // The window's slot: registered, then updated to a refused key: -1, free.
    std::int32_t slot = -1;
    RegisterHotKeyInSlot(&rig.keys, slot, MsgHotKeyOf(1, nullptr));
    EXPECT_EQ(slot, 0);
    RegisterHotKeyInSlot(&rig.keys, slot, MsgHotKeyOf(2, nullptr));
    EXPECT_EQ(slot, -1);
    EXPECT_TRUE(rig.keys.HotKeyArray()[0].IsAbort);
    EXPECT_TRUE(rig.grabber->Grabs.empty());
    // Without the interface nothing happens.
    RegisterHotKeyInSlot(nullptr, slot, MsgHotKeyOf(1, nullptr));
    EXPECT_EQ(slot, -1);
}

TEST(IMHotKeys, TheEngineWindowsKeysFollowTheOptions) {
    HotKeyRig rig;
    testkit::TempDir recv("im-recv");
    im::TIMSetOption options(rig.folder.dir().path() / "IMOption.dat", recv.path());
    // The defaults: Alt+Q and Ctrl+Shift+X.
    std::int32_t msgSlot = -1, cutSlot = -1;
    RegisterHotKeyInSlot(&rig.keys, msgSlot, MsgHotKeyOf(options.GetIntOption("MsgKey"), nullptr));
    RegisterHotKeyInSlot(&rig.keys, cutSlot, ScreenCutHotKeyOf(options.GetIntOption("ScreenCutKey"), nullptr));
    EXPECT_EQ(msgSlot, 0);
    EXPECT_EQ(cutSlot, 1);
    EXPECT_TRUE(rig.grabber->Holds({kGrabAlt, 'q'}));
    EXPECT_TRUE(rig.grabber->Holds({kGrabControl | kGrabShift, 'x'}));

    // The settings change: registered again in the same slots.
    options.SetIntOption("MsgKey", 2);
    options.SetIntOption("ScreenCutKey", 0);
    RegisterHotKeyInSlot(&rig.keys, msgSlot, MsgHotKeyOf(options.GetIntOption("MsgKey"), nullptr));
    RegisterHotKeyInSlot(&rig.keys, cutSlot, ScreenCutHotKeyOf(options.GetIntOption("ScreenCutKey"), nullptr));
    EXPECT_EQ(msgSlot, 0);
    EXPECT_EQ(cutSlot, 1);
    EXPECT_EQ(rig.keys.HotKeyArray()[0].RegName, "IMChatHotKey0");
    EXPECT_TRUE(rig.grabber->Holds({kGrabAlt, 'g'}));
    EXPECT_TRUE(rig.grabber->Holds({kGrabControl | kGrabShift, 'z'}));
    EXPECT_EQ(rig.grabber->Grabs.size(), 2u);

    // The letters of the other values.
    EXPECT_EQ(MsgHotKeyOf(0, nullptr).KeyId, std::uint32_t('M'));
    EXPECT_EQ(MsgHotKeyOf(7, nullptr).KeyId, std::uint32_t('M'));
    EXPECT_EQ(ScreenCutHotKeyOf(2, nullptr).KeyId, std::uint32_t('C'));
    EXPECT_EQ(ScreenCutHotKeyOf(5, nullptr).KeyId, std::uint32_t('X'));

    // The window goes: no key is left grabbed.
    UnregisterHotKeySlot(&rig.keys, msgSlot);
    UnregisterHotKeySlot(&rig.keys, cutSlot);
    EXPECT_EQ(msgSlot, -1);
    EXPECT_EQ(cutSlot, -1);
    EXPECT_TRUE(rig.grabber->Grabs.empty());
}

// The tray-message key as the engine window wires it: its event posts 2024
// with 515 to the window, which hands it to the tray, so Alt+Q acts as a
// double-click on the icon (no menu).
TEST(IMHotKeys, AltQActsAsADoubleClickOnTheTray) {
    HotKeyRig rig;
    std::vector<TIMMessage> window;  // the engine window's queue
    TIMTray tray([&](const TIMMessage& m) { window.push_back(m); });
    std::vector<std::int64_t> seen;
    tray.RegistATrayMessageEvent({true, [&](void*, TIMMessage& Msg) { seen.push_back(Msg.LParam); }});
    std::int32_t slot = -1;
    RegisterHotKeyInSlot(&rig.keys, slot, MsgHotKeyOf(1, [&](void*) {
        window.push_back({WM_IM_TRAYICON, 0, WM_LBUTTONDBLCLK, 0});
    }));
    ASSERT_EQ(slot, 0);
    rig.Press({kGrabAlt, 'q'});
    ASSERT_EQ(window.size(), 1u);
    for (TIMMessage& m : window)
        if (m.Msg == WM_IM_TRAYICON)
            tray.DealTrayMessage(m);
    EXPECT_EQ(seen, std::vector<std::int64_t>{WM_LBUTTONDBLCLK});
    EXPECT_FALSE(tray.OpenMenu());
}

TEST(IMHotKeys, TheirOwnerGoingReleasesEveryGrab) {
    auto grabber = std::make_shared<coretest::FakeKeyGrabber>();
    {
        TIMHotKeys keys(nullptr, kIMChatHotKeyTag, grabber);
        int fired = 0;
        keys.RegistHotKey({MOD_ALT, 'Q', [&](void*) { ++fired; }});
        // Without a window the press is handled at once.
        grabber->Press({kGrabAlt, 'q'});
        EXPECT_EQ(fired, 1);
    }
    EXPECT_TRUE(grabber->Grabs.empty());
}

TEST(IMHotKeys, WithoutX11EveryRegistrationFailsWithOneLogLine) {
    // The tests run offscreen: the X11 grabber has no display.
    imtest::IMFolder folder;
    TIMHotKeys keys(nullptr, kIMChatHotKeyTag);
    std::int32_t msgSlot = -1, cutSlot = -1;
    RegisterHotKeyInSlot(&keys, msgSlot, MsgHotKeyOf(1, nullptr));
    RegisterHotKeyInSlot(&keys, cutSlot, ScreenCutHotKeyOf(1, nullptr));
    RegisterHotKeyInSlot(&keys, msgSlot, MsgHotKeyOf(1, nullptr));
    EXPECT_EQ(msgSlot, -1);
    EXPECT_EQ(cutSlot, -1);
    EXPECT_EQ(folder.logCount("注册HotKey失败: IMChatHotKey0, there is no X11 display"), 1);
    int failures = 0;
    for (const std::string& line : folder.logLines())
        failures += line.find("注册HotKey失败") != std::string::npos;
    EXPECT_EQ(failures, 1);
}

}  // namespace
