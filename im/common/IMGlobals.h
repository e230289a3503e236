#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/contracts/ZrInterface.h"
#include "core/log/LogFiles.h"

class IBaseNimraClient;

namespace platform {
class Clock;
class MsgTarget;
}  // namespace platform

// The process-wide values of the instant-messaging library. They live in
// the library's own copy of this unit (im_core is linked into libMirel.so
// only), so this unit is their one owner. Every accessor is thread-safe.
namespace im {

// The twelve function rights the windows switch their parts by, in order.
inline constexpr std::array<const char*, 12> kIMRightNames = {"F_IM",
                                                              "F_IM_FRIEND_MANAGE",
                                                              "F_IM_FRIEND_GROUP",
                                                              "F_IM_BLACKLIST_MANAGE",
                                                              "F_IM_GROUP_QUERY",
                                                              "F_IM_GROUP_CHAT",
                                                              "F_IM_GROUP_MANAGE",
                                                              "F_IM_GROUP_JOIN",
                                                              "F_IM_USER_QUERY",
                                                              "F_IM_USERINFO_MODIFY",
                                                              "F_IM_GROU_COUNT_QUERY",
                                                              "F_IM_SYSTEM_AUTOSTART"};

// The log-on name of the IM user; set before any user folder is used.
std::string IMUserName();
void SetIMUserName(std::string AName);

// The IM log exists only while the prefix is not empty ("IM" once the
// add-in starts, or at initialisation when "IM.DEBUG" lies in the log
// folder).
std::string IMLogPrefix();
void SetIMLogPrefix(std::string APrefix);

// The library's instance tag, written before a few lines of its own.
std::string IMInstanceTag();
void SetIMInstanceTag(std::string ATag);

// "IE7" at load; the main window stores what ReadIEVersion answers.
std::string IMBrowserVersion();
void SetIMBrowserVersion(std::string AVersion);

// A right flag by its exact name (false for a name not listed).
bool IMRightFlag(std::string_view AName);
// With a name: that right becomes true. Without: all twelve become AValue.
void SetRightFlag(std::string_view AName, bool AValue);

// Whether the rights were ever set (by the host's principal or
// InitPrincipals); until then every right is off.
bool IMRightsInitialized();
void SetIMRightsInitialized(bool AValue);

// The font name of the add-in's windows ("Tahoma" until chosen).
std::string IMFontName();
void SetIMFontName(std::string AName);

// The base address of the mail and social service ("http://host/"): the
// shipped setting until InitiZelmServerInfo names one.
std::string IMiZelmServerAddress();
void SetIMiZelmServerAddress(std::string AAddress);

// The window handle of the library's application (the host's).
std::uint32_t IMApplicationHandle();
void SetIMApplicationHandle(std::uint32_t AHandle);

// The push client the library works over, and whether the library made it
// itself (it then releases it when the IM client goes).
ZrPtr<IBaseNimraClient> IMBaseNimraClient();
bool IMOwnsBaseNimraClient();
void SetIMBaseNimraClient(ZrPtr<IBaseNimraClient> AClient, bool AMadeByLibrary);

// The clocks of the library: steady milliseconds for time-outs, the wall
// clock for dates and log stamps. Tests hand in manual ones; null/empty
// restores the system's.
const platform::Clock& IMClock();
void SetIMClock(const platform::Clock* AClock);
core::log::WallClock IMWallClock();
void SetIMWallClock(core::log::WallClock AClock);

// The target on which replies, pushes and connection notices reach the
// library's managers, in arrival order. Made on first use by the thread
// that asks, which must be the host's main thread; a host with a loop of
// its own hands it an executor (the Qt loop in the terminal), tests pump it.
platform::MsgTarget& IMMainTarget();
// Frees the target (at library unload, and between tests).
void FreeIMMainTarget();

// The one object of a kind the library keeps (options, cache file, skin
// document, subscriptions...): made on first use under a lock, freed on
// demand (library unload, tests between folders).
template <class T>
class TIMSingleton {
public:
    static TIMSingleton& Slot() {
        static TIMSingleton s;
        return s;
    }
    // The object, made by AMake (a std::unique_ptr<T>, null when it cannot)
    // when there is none; null while AMake fails.
    template <class F>
    T* GetOrMake(F AMake) {
        std::lock_guard lock(FLock);
        if (!FObject)
            FObject = AMake();
        return FObject.get();
    }
    void Free() {
        std::unique_ptr<T> old;
        std::lock_guard lock(FLock);
        old.swap(FObject);
    }

private:
    std::mutex FLock;
    std::unique_ptr<T> FObject;
};

}  // namespace im
