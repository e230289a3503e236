#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"

class IZrAutoEvent;
class IZrCache;
class IZrCommand;
class IZrCommPool;
class IZrConfiguration;
class IZrMasterPage;
class IZrPage;
class IZrPagr;
class IZrPrincipal;
class IZrPublisher;
class IZrSession;
class IZrUser;

// The virtual-key codes of F1 and F12.
constexpr std::uint8_t VK_F1 = 0x70;
constexpr std::uint8_t VK_F12 = 0x7B;

// The application as every module sees it; one per process.
class ZR_INTERFACE IZrContext : public virtual IZrUnknown {
public:
    virtual std::string GetCurrentZelmCode() = 0;
    virtual void SetCurrentZelmCode(const std::string& Value) = 0;
    virtual std::string GetCurrentSectorName() = 0;
    virtual void SetCurrentSectorName(const std::string& Value) = 0;
    virtual ZrPtr<IZrMasterPage> GetActiveMasterPage() = 0;
    virtual ZrHandle GetMasterPageHandle() = 0;
    virtual ZrHandle GetApplicationHandle() = 0;
    virtual ZrPtr<IZrConfiguration> GetConfiguration() = 0;
    // Null before login.
    virtual ZrPtr<IZrSession> GetSession() = 0;
    virtual ZrPtr<IZrPublisher> GetPublisher() = 0;
    virtual ZrPtr<IZrCommPool> GetCommPool() = 0;
    virtual ZrPtr<IZrCache> GetCache() = 0;
    virtual ZrPtr<IZrCommand> GetCommands() = 0;
    virtual ZrPtr<IZrPage> GetPages() = 0;
    virtual ZrPtr<IZrAutoEvent> GetEvents() = 0;
    virtual ZrPtr<IZrPagr> GetPagr() = 0;
    virtual std::string GetCaption() = 0;
    virtual std::string GetUserID() = 0;
    virtual ZrPtr<IZrUser> GetUser() = 0;
    virtual ZrPtr<IZrPrincipal> GetPrincipal() = 0;
    virtual std::int32_t GetMasterPageCount() = 0;
    // Null when out of range.
    virtual ZrPtr<IZrMasterPage> GetMasterPage(std::int32_t Index) = 0;
    virtual bool GetIsDisableSmartInput() = 0;
    virtual TDateTime GetServerDateTime() = 0;
    virtual void SetIsDisableSmartInput(bool Value) = 0;
    virtual void DoException(void* Sender, const std::exception& E) = 0;
    virtual void SwitchLanguage() = 0;
    // F1 to F12 only; other keys or shift states holding a mouse button are ignored.
    virtual void SetSystemKeyCommand(std::uint8_t AKey, std::uint32_t ACommandID, TShiftState AShift) = 0;
    virtual std::int32_t GetMonitorID() = 0;
};

// The slot of a system key's shift state (none 0, Shift 1, Ctrl 2, Alt 3,
// Shift+Ctrl 4, Shift+Alt 5, Ctrl+Alt 6, all three 7); -1 when the state
// holds anything else (a mouse button, a double click).
inline int SystemKeyShiftSlot(TShiftState AShift) {
    constexpr TShiftState keys = ssShift | ssCtrl | ssAlt;
    if (AShift & ~keys)
        return -1;
    switch (AShift) {
        case 0:
            return 0;
        case ssShift:
            return 1;
        case ssCtrl:
            return 2;
        case ssAlt:
            return 3;
        case ssShift | ssCtrl:
            return 4;
        case ssShift | ssAlt:
            return 5;
        case ssCtrl | ssAlt:
            return 6;
        default:
            return 7;
    }
}
