/*
 * Pins down two halves of hot-key handling: the translation from Windows-style flags and key codes
 * to X11 modifiers and keys, and what a grabber answers when it has no display to grab on.
 */
#include "core/ui/ZrKeyGrabber.h"

#include <gtest/gtest.h>

#include "core/ui/QtKeys.h"

namespace core {
namespace {

TEST(KeyGrabber, HotKeysOfTheDesktopsRegistrationAsX11Keys) {
    // Letters come back in lower case, so flag 1 with 'Q' gives Alt and 'q'. A code without an X11
    // key keeps its modifiers and gets key 0.
    struct Case {
        std::uint32_t flags, key;
        TZrGrabKey want;
    } cases[] = {
        {1, 'Q', {kGrabAlt, 'q'}},
        {2 | 4, 'X', {kGrabControl | kGrabShift, 'x'}},
        {8, '7', {kGrabWin, '7'}},
        {1 | 2 | 4 | 8, vk::F1 + 11, {kGrabAlt | kGrabControl | kGrabShift | kGrabWin, 0xffc9}},
        {0, vk::Numpad0 + 5, {0, 0xffb5}},
        {2, vk::Space, {kGrabControl, ' '}},
        {1, vk::Escape, {kGrabAlt, 0xff1b}},
        // No key of that code.
        {1, 0xE8, {kGrabAlt, 0}},
        {1, 0x07, {kGrabAlt, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrabKeyOfVirtualKey(c.flags, c.key), c.want) << c.flags << " " << c.key;
}

TEST(KeyGrabber, WithoutAnX11DisplayAGrabIsRefusedWithItsReason) {
    // The tests run offscreen.
    auto grabber = NewX11KeyGrabber();
    std::string reason;
    int pressed = 0;
    EXPECT_EQ(grabber->Grab(
                  {kGrabAlt, 'q'}, [&] { ++pressed; }, reason),
              0);
    EXPECT_EQ(reason, "there is no X11 display");
    // The refused grab returned 0 and registered nothing, so there is no grab 1 to release.
    EXPECT_FALSE(grabber->Ungrab(1));
    EXPECT_EQ(pressed, 0);
}

}  // namespace
}  // namespace core
