#pragma once

#include <cstdint>

// The system's virtual-key codes, the values that commands, key settings,
// the smart-input keys and the frames' key handlers are written in (Qt-free:
// the painted widgets read them too; core/ui/QtKeys.h converts Qt's keys).
namespace core {

// Named virtual-key codes; letters and digits are their capital characters
// ('A', '7').
namespace vk {
constexpr std::uint16_t Back = 0x08;
constexpr std::uint16_t Tab = 0x09;
constexpr std::uint16_t Clear = 0x0C;
constexpr std::uint16_t Return = 0x0D;
constexpr std::uint16_t Shift = 0x10;
constexpr std::uint16_t Control = 0x11;
constexpr std::uint16_t Menu = 0x12;  // Alt
constexpr std::uint16_t Pause = 0x13;
constexpr std::uint16_t Capital = 0x14;
constexpr std::uint16_t Escape = 0x1B;
constexpr std::uint16_t Space = 0x20;
constexpr std::uint16_t Prior = 0x21;  // Page Up
constexpr std::uint16_t Next = 0x22;   // Page Down
constexpr std::uint16_t End = 0x23;
constexpr std::uint16_t Home = 0x24;
constexpr std::uint16_t Left = 0x25;
constexpr std::uint16_t Up = 0x26;
constexpr std::uint16_t Right = 0x27;
constexpr std::uint16_t Down = 0x28;
constexpr std::uint16_t Print = 0x2A;
constexpr std::uint16_t Snapshot = 0x2C;
constexpr std::uint16_t Insert = 0x2D;
constexpr std::uint16_t Delete = 0x2E;
constexpr std::uint16_t Help = 0x2F;
constexpr std::uint16_t LWin = 0x5B;
constexpr std::uint16_t Apps = 0x5D;
constexpr std::uint16_t Numpad0 = 0x60;  // to Numpad9 = 0x69
constexpr std::uint16_t Multiply = 0x6A;
constexpr std::uint16_t Add = 0x6B;
constexpr std::uint16_t Subtract = 0x6D;
constexpr std::uint16_t Decimal = 0x6E;
constexpr std::uint16_t Divide = 0x6F;
constexpr std::uint16_t F1 = 0x70;  // to F24 = 0x87
constexpr std::uint16_t NumLock = 0x90;
constexpr std::uint16_t Scroll = 0x91;
constexpr std::uint16_t OemSemicolon = 0xBA;     // ;:
constexpr std::uint16_t OemPlus = 0xBB;          // =+
constexpr std::uint16_t OemComma = 0xBC;         // ,<
constexpr std::uint16_t OemMinus = 0xBD;         // -_
constexpr std::uint16_t OemPeriod = 0xBE;        // .>
constexpr std::uint16_t OemSlash = 0xBF;         // /?
constexpr std::uint16_t OemTilde = 0xC0;         // `~
constexpr std::uint16_t OemOpenBracket = 0xDB;   // [{
constexpr std::uint16_t OemBackslash = 0xDC;     // \|
constexpr std::uint16_t OemCloseBracket = 0xDD;  // ]}
constexpr std::uint16_t OemQuote = 0xDE;         // '"
}  // namespace vk

}  // namespace core
