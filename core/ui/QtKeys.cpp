/*
 * Turns a Qt key and its modifiers into a virtual-key code, and Qt modifiers and mouse buttons
 * into a set of shift-state flags. A key is tried against the narrowest rule first: the keypad,
 * then the ranges that plain arithmetic covers (letters, digits, function keys), then a table of
 * single keys. The functions keep no state between calls.
 */
#include "core/ui/QtKeys.h"

#include <QKeyEvent>

#include <utility>

namespace core {

namespace {

using KeyPair = std::pair<int, std::uint16_t>;

// The keypad's operators and Enter (its digits are counted).
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, vk::Multiply}, {Qt::Key_Plus, vk::Add},      {Qt::Key_Minus, vk::Subtract},
    {Qt::Key_Period, vk::Decimal},    {Qt::Key_Comma, vk::Decimal},  // the decimal separator of some layouts
    {Qt::Key_Slash, vk::Divide},      {Qt::Key_Enter, vk::Return},
};

// Keys by name, and the characters of a US layout by the key that types
// them shifted or not.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},  // Shift+Tab
    {Qt::Key_Clear, vk::Clear},
    {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Menu},
    {Qt::Key_Pause, vk::Pause},
    {Qt::Key_CapsLock, vk::Capital},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next},
    {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
    {Qt::Key_Printer, vk::Print},
    {Qt::Key_Print, vk::Snapshot},
    {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Help, vk::Help},
    {Qt::Key_Meta, vk::LWin},
    {Qt::Key_Menu, vk::Apps},
    {Qt::Key_NumLock, vk::NumLock},
    {Qt::Key_ScrollLock, vk::Scroll},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Semicolon, vk::OemSemicolon},
    {Qt::Key_Colon, vk::OemSemicolon},
    {Qt::Key_Equal, vk::OemPlus},
    {Qt::Key_Plus, vk::OemPlus},
    {Qt::Key_Comma, vk::OemComma},
    {Qt::Key_Less, vk::OemComma},
    {Qt::Key_Minus, vk::OemMinus},
    {Qt::Key_Underscore, vk::OemMinus},
    {Qt::Key_Period, vk::OemPeriod},
    {Qt::Key_Greater, vk::OemPeriod},
    {Qt::Key_Slash, vk::OemSlash},
    {Qt::Key_Question, vk::OemSlash},
    {Qt::Key_QuoteLeft, vk::OemTilde},
    {Qt::Key_AsciiTilde, vk::OemTilde},
    {Qt::Key_BracketLeft, vk::OemOpenBracket},
    {Qt::Key_BraceLeft, vk::OemOpenBracket},
    {Qt::Key_Backslash, vk::OemBackslash},
    {Qt::Key_Bar, vk::OemBackslash},
    {Qt::Key_BracketRight, vk::OemCloseBracket},
    {Qt::Key_BraceRight, vk::OemCloseBracket},
    {Qt::Key_Apostrophe, vk::OemQuote},
    {Qt::Key_QuoteDbl, vk::OemQuote},
};

// A linear search in which the first matching row wins. The result 0 stands for "not found", so no
// row may map a key to 0.
template <std::size_t N>
std::uint16_t lookUp(const KeyPair (&table)[N], int key) {
    for (const KeyPair& p : table)
        if (p.first == key)
            return p.second;
    return 0;
}

}  // namespace

std::uint16_t VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad meaning has to be tried before the general rules, because Qt uses the same key
    // values for both: Key_5 gives Numpad0 + 5 here but '5' below, and Key_Asterisk gives Multiply
    // here but '8' from kKeys.
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return static_cast<std::uint16_t>(vk::Numpad0 + (key - Qt::Key_0));
        // A keypad key without a row, such as Home or Left, falls through and gets the code of its
        // counterpart outside the keypad.
        if (const std::uint16_t k = lookUp(kKeypadKeys, key))
            return k;
    }
    // Letters and digits are their capital characters.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<std::uint16_t>(key);
    // Rests on both sets of function-key codes running without gaps: Key_F5 gives F1 + 4, which is
    // 0x74. Keys beyond F24 go on to the table, which has no row for them, and give 0.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<std::uint16_t>(vk::F1 + (key - Qt::Key_F1));
    return lookUp(kKeys, key);
}

std::uint16_t VirtualKeyFromQt(const QKeyEvent& e) { return VirtualKeyFromQt(e.key(), e.modifiers()); }

// Each flag is tested on its own, so they combine: Ctrl held with the left button gives ssCtrl |
// ssLeft. Other modifiers and buttons, such as Meta, leave no trace.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

}  // namespace core
