/*
 * Checks the mapping from Qt keys and modifiers to Windows virtual-key codes, and from Qt
 * modifiers and mouse buttons to shift-state bits. Both are table-like translations, so the tests
 * list inputs with the exact codes expected.
 */
#include "core/ui/QtKeys.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(QtKeys, VirtualKeysOfQtKeys) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        std::uint16_t want;
    };
    // Qt gives a keypad key the same key value as its twin on the main keyboard; only the modifier
    // tells them apart. Key_5 with it is 96 + 5 = 101, without it the character '5'.
    const Qt::KeyboardModifiers none = Qt::NoModifier, pad = Qt::KeypadModifier;
    // The modifier can change the answer for one Qt key: an asterisk is 0x6A from the keypad but
    // '8' when typed with Shift. A result of 0 means that there is no code.
    const Case cases[] = {
        {Qt::Key_F1, none, 0x70},
        {Qt::Key_F2, none, 0x71},
        {Qt::Key_F12, Qt::ShiftModifier, 0x7B},
        {Qt::Key_A, none, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_0, none, '0'},
        {Qt::Key_9, none, '9'},
        // The keypad's digits and operators have codes of their own.
        {Qt::Key_0, pad, 96},
        {Qt::Key_5, pad, 101},
        {Qt::Key_9, pad, 105},
        {Qt::Key_Asterisk, pad, 0x6A},
        {Qt::Key_Plus, pad, 0x6B},
        {Qt::Key_Minus, pad, 0x6D},
        {Qt::Key_Period, pad, 0x6E},
        {Qt::Key_Slash, pad, 0x6F},
        {Qt::Key_Enter, pad, 0x0D},
        // Its arrows (Num Lock off) are the arrows.
        {Qt::Key_Down, pad, 0x28},
        {Qt::Key_PageUp, pad, 0x21},
        // Shifted characters are the key that types them.
        {Qt::Key_Asterisk, Qt::ShiftModifier, '8'},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
        {Qt::Key_Plus, Qt::ShiftModifier, 0xBB},
        {Qt::Key_Question, Qt::ShiftModifier, 0xBF},
        {Qt::Key_Return, none, 0x0D},
        {Qt::Key_Enter, none, 0x0D},
        {Qt::Key_Escape, none, 0x1B},
        {Qt::Key_Backspace, none, 0x08},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0x09},
        {Qt::Key_Space, none, 0x20},
        {Qt::Key_PageDown, none, 0x22},
        {Qt::Key_End, none, 0x23},
        {Qt::Key_Home, none, 0x24},
        {Qt::Key_Left, none, 0x25},
        {Qt::Key_Up, none, 0x26},
        {Qt::Key_Right, none, 0x27},
        {Qt::Key_Insert, none, 0x2D},
        {Qt::Key_Delete, none, 0x2E},
        // No code: keys the system has no name for, and other characters.
        {Qt::Key_VolumeUp, none, 0},
        {0x4E2D, none, 0},
        {Qt::Key_unknown, none, 0},
    };
    // On a mismatch the key prints in hex, the form in which Qt's key values are usually written.
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromQt(c.key, c.mods), c.want) << std::hex << c.key << " mods " << c.mods.toInt();

    // The overload for events must take both key and modifiers from the event; ignoring the
    // modifiers would give 53 here.
    const QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"));
    EXPECT_EQ(VirtualKeyFromQt(five), 101);
}

TEST(QtKeys, ShiftStates) {
    EXPECT_EQ(ShiftStateFromQt(Qt::NoModifier), 0);
    EXPECT_EQ(ShiftStateFromQt(Qt::ShiftModifier | Qt::ControlModifier), ssShift | ssCtrl);
    // The keypad and Meta modifiers have no bit in the result, so they vanish instead of
    // disturbing the others.
    EXPECT_EQ(ShiftStateFromQt(Qt::AltModifier | Qt::KeypadModifier | Qt::MetaModifier, Qt::LeftButton),
              ssAlt | ssLeft);
    EXPECT_EQ(ShiftStateFromQt(Qt::NoModifier, Qt::RightButton | Qt::MiddleButton), ssRight | ssMiddle);
}

}  // namespace
}  // namespace core
