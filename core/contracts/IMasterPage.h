#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ISession.h"
#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"

class IZrChildPage;
class IZrCommand;
class IZrPage;
class TZrCommand;

// Which corner of the smart-input window lies on the given point.
enum TZrAnchor : std::uint8_t { anTopLeft, anTopRight, anBottomLeft, anBottomRight };

// Which bars of a master page are shown (bits).
enum TZrVisualState : std::uint8_t { vsMenu = 1 << 0, vsToolbar = 1 << 1, vsStatusBar = 1 << 2 };
using TZrVisualStates = std::uint8_t;

// The top-left corner of a window of size (W, H) placed at APos by the anchor.
inline TPoint AnchoredTopLeft(TPoint APos, TZrAnchor AAnchor, std::int32_t W, std::int32_t H) {
    switch (AAnchor) {
        case anTopRight:
            return {APos.X - W, APos.Y};
        case anBottomLeft:
            return {APos.X, APos.Y - H};
        case anBottomRight:
            return {APos.X - W, APos.Y - H};
        case anTopLeft:
            break;
    }
    return APos;
}

namespace core {

// The character smart input opens with for a key (a virtual-key code, as
// the Qt boundary gives it): the numeric keypad's keys type their digits,
// every other key its own code (letters as capitals).
inline char32_t SmartInputFirstChar(std::uint16_t AVirtualKey) {
    constexpr std::uint16_t kNumpad0 = 0x60, kNumpad9 = 0x69;
    if (AVirtualKey >= kNumpad0 && AVirtualKey <= kNumpad9)
        return U'0' + (AVirtualKey - kNumpad0);
    return AVirtualKey;
}

}  // namespace core

// One top-level window that hosts child pages.
class ZR_INTERFACE IZrMasterPage : public virtual IZrUnknown {
public:
    virtual ZrHandle GetPageHandle() = 0;
    virtual ZrHandle GetMasterPageHandle() = 0;
    virtual ZrHandle GetStatusBarHandle() = 0;
    // The status-bar control, for modules that add panels to it.
    virtual void* GetStatusBar() = 0;
    virtual TZrVisualStates GetVisualStates() = 0;
    virtual void SetVisualStates(TZrVisualStates Value) = 0;
    virtual void AttachChildPage(IZrChildPage* APage) = 0;
    virtual ZrPtr<IZrCommand> GetCommands() = 0;
    virtual ZrPtr<IZrPage> GetPages() = 0;
    virtual std::string GetZelmCode() = 0;
    virtual void SetZelmCode(const std::string& Value) = 0;
    virtual std::string GetSectorName() = 0;
    virtual void SetSectorName(const std::string& Value) = 0;
    virtual bool GetIsCaptureKeyEvent() = 0;
    virtual void SetIsCaptureKeyEvent(bool Value) = 0;
    virtual std::int32_t GetLeft() = 0;
    virtual std::int32_t GetWidth() = 0;
    virtual std::int32_t GetTop() = 0;
    virtual std::int32_t GetHeight() = 0;
    // The smart-input window; the chosen command, null when cancelled.
    virtual TZrCommand* ShowSmartInput(std::int32_t ALeft, std::int32_t ATop, char32_t AChar, bool AIsOnlyEquity) = 0;
    virtual TZrCommand* ShowSmartInputEx(TPoint APos, TZrAnchor AAnchor, char32_t AChar, bool AIsOnlyEquity) = 0;
    // Securities only, of the given categories (all when the set is empty).
    virtual TZrCommand* ShowSmartInputEx2(TPoint APos, TZrAnchor AAnchor, char32_t AChar,
                                          TZrBaseSectorCategorySet ACategorySet) = 0;
    virtual void NewMasterPage() = 0;
    virtual void Close() = 0;
};
