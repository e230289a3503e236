#pragma once

// Qt keys as the system's virtual-key codes: the values that commands, key
// settings and the smart-input keys are written in (F1 = 0x70, digits and
// capital letters as their characters, numeric keypad 0-9 = 96-105). Qt key
// events are converted here, once, where they enter the system.

#include "core/base/VirtualKeys.h"
#include "core/contracts/ZrTypes.h"

#include <QtCore/qnamespace.h>

#include <cstdint>

class QKeyEvent;

namespace core {

// The virtual-key code of a Qt key; 0 when it has none. With
// Qt::KeypadModifier the keypad's digits, operators and decimal point give
// their keypad codes (Numpad0..Numpad9, Multiply ...). Shifted characters
// give the key that types them on a US layout ('!' gives '1', '?' gives
// OemSlash), as the key-down codes do.
std::uint16_t VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
std::uint16_t VirtualKeyFromQt(const QKeyEvent& e);

// The shift state of Qt modifiers and mouse buttons (ssShift, ssAlt, ssCtrl,
// ssLeft, ssRight, ssMiddle).
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

}  // namespace core
