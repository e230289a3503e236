/*
 * Keeps the instant-messaging library's shared settings and objects in one struct guarded by one
 * mutex, built when first asked for. Getters lock and hand out a copy or a reference, and setters
 * lock and replace the stored value. Clock, wall clock, font name and service address fall back to
 * a default or a shipped setting while nothing is stored. Work that may take long or run other
 * code, such as reading a file or destroying a client, is moved outside the lock.
 */
#include "im/common/IMGlobals.h"

#include <mutex>

#include "core/nimra/uIBaseNimraClient.h"
#include "platform/ini/IniFile.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/paths/Paths.h"
#include "platform/time/Clock.h"

namespace im {
namespace {

// The mutex is not recursive: code that holds it must not call another accessor of this unit,
// which would lock it again and hang.
struct Globals {
    std::mutex lock;
    std::string userName;
    std::string logPrefix;
    std::string instanceTag;
    std::string browserVersion = "IE7";
    // Runs parallel to kIMRightNames: slot i belongs to name i, and the size is taken from that
    // list so both grow together.
    std::array<bool, kIMRightNames.size()> rights{};
    bool rightsInitialized = false;
    std::string fontName = "Tahoma";
    std::string iZelmAddress;
    std::uint32_t applicationHandle = 0;
    ZrPtr<IBaseNimraClient> nimraClient;
    bool ownsNimraClient = false;
    // Not owned. Whoever sets a clock must keep it alive until it is replaced or no longer used.
    const platform::Clock* clock = nullptr;
    core::log::WallClock wallClock;
    std::unique_ptr<platform::MsgTarget> mainTarget;
};

Globals& globals() {
    // Built on the first call, which the language makes thread-safe, so it does not depend on the
    // start-up order of other units.
    static Globals g;
    return g;
}

}  // namespace

std::string IMUserName() {
    std::lock_guard lock(globals().lock);
    // The copy is made before the guard is destroyed, so a concurrent setter cannot change the
    // text halfway through.
    return globals().userName;
}

void SetIMUserName(std::string AName) {
    std::lock_guard lock(globals().lock);
    globals().userName = std::move(AName);
}

std::string IMLogPrefix() {
    std::lock_guard lock(globals().lock);
    return globals().logPrefix;
}

void SetIMLogPrefix(std::string APrefix) {
    std::lock_guard lock(globals().lock);
    globals().logPrefix = std::move(APrefix);
}

std::string IMInstanceTag() {
    std::lock_guard lock(globals().lock);
    return globals().instanceTag;
}

void SetIMInstanceTag(std::string ATag) {
    std::lock_guard lock(globals().lock);
    globals().instanceTag = std::move(ATag);
}

std::string IMBrowserVersion() {
    std::lock_guard lock(globals().lock);
    return globals().browserVersion;
}

void SetIMBrowserVersion(std::string AVersion) {
    std::lock_guard lock(globals().lock);
    globals().browserVersion = std::move(AVersion);
}

bool IMRightFlag(std::string_view AName) {
    std::lock_guard lock(globals().lock);
    for (std::size_t i = 0; i < kIMRightNames.size(); ++i)
        if (AName == kIMRightNames[i])
            return globals().rights[i];
    return false;
}

// AValue counts only with an empty name: ("", false) clears all slots, a listed name switches its
// own slot on, and an unlisted name changes nothing. The initialized flag is not touched here; it
// has its own setter.
void SetRightFlag(std::string_view AName, bool AValue) {
    std::lock_guard lock(globals().lock);
    for (std::size_t i = 0; i < kIMRightNames.size(); ++i) {
        if (AName.empty())
            globals().rights[i] = AValue;
        else if (AName == kIMRightNames[i])
            globals().rights[i] = true;
    }
}

bool IMRightsInitialized() {
    std::lock_guard lock(globals().lock);
    return globals().rightsInitialized;
}

void SetIMRightsInitialized(bool AValue) {
    std::lock_guard lock(globals().lock);
    globals().rightsInitialized = AValue;
}

std::string IMFontName() {
    std::lock_guard lock(globals().lock);
    // A setting left empty is the default face.
    return globals().fontName.empty() ? std::string("Tahoma") : globals().fontName;
}

void SetIMFontName(std::string AName) {
    std::lock_guard lock(globals().lock);
    globals().fontName = std::move(AName);
}

std::string IMiZelmServerAddress() {
    {
        // A stored address wins. This lock ends before the file is read, so other accessors never
        // wait for the disk.
        std::lock_guard lock(globals().lock);
        if (!globals().iZelmAddress.empty())
            return globals().iZelmAddress;
    }
    // The event pages send the session header there: a shipped or the
    // user's own setting, never a pushed file.
    const auto file = platform::paths::findTrustedEtcFile("IM/IMServer.ini");
    if (!file)
        return {};
    // The value read is not stored, so each call without a stored address reads the file again. A
    // failing load gives an empty address instead of an exception.
    try {
        platform::IniFile ini(*file);
        ini.load();
        return ini.readString("iZelm", "BaseAddress");
    } catch (const std::exception&) {
        return {};
    }
}

void SetIMiZelmServerAddress(std::string AAddress) {
    std::lock_guard lock(globals().lock);
    globals().iZelmAddress = std::move(AAddress);
}

std::uint32_t IMApplicationHandle() {
    std::lock_guard lock(globals().lock);
    return globals().applicationHandle;
}

void SetIMApplicationHandle(std::uint32_t AHandle) {
    std::lock_guard lock(globals().lock);
    globals().applicationHandle = AHandle;
}

ZrPtr<IBaseNimraClient> IMBaseNimraClient() {
    std::lock_guard lock(globals().lock);
    return globals().nimraClient;
}

bool IMOwnsBaseNimraClient() {
    std::lock_guard lock(globals().lock);
    return globals().ownsNimraClient;
}

void SetIMBaseNimraClient(ZrPtr<IBaseNimraClient> AClient, bool AMadeByLibrary) {
    ZrPtr<IBaseNimraClient> old;
    {
        std::lock_guard lock(globals().lock);
        // The previous reference moves to the local, so the assignment below does not release it
        // under the lock.
        old = std::move(globals().nimraClient);
        globals().nimraClient = std::move(AClient);
        // Tested on the stored pointer, because AClient has been moved from by now. A null client
        // is never marked as owned.
        globals().ownsNimraClient = AMadeByLibrary && globals().nimraClient;
    }
    // Released outside the lock: a client's last release joins its threads.
}

const platform::Clock& IMClock() {
    std::lock_guard lock(globals().lock);
    return globals().clock ? *globals().clock : platform::systemClock();
}

void SetIMClock(const platform::Clock* AClock) {
    std::lock_guard lock(globals().lock);
    globals().clock = AClock;
}

core::log::WallClock IMWallClock() {
    std::lock_guard lock(globals().lock);
    return globals().wallClock ? globals().wallClock : core::log::systemWallClock();
}

void SetIMWallClock(core::log::WallClock AClock) {
    std::lock_guard lock(globals().lock);
    globals().wallClock = std::move(AClock);
}

// The reference stays valid only until FreeIMMainTarget; fetch it again rather than keeping it.
platform::MsgTarget& IMMainTarget() {
    std::lock_guard lock(globals().lock);
    if (!globals().mainTarget)
        globals().mainTarget = std::make_unique<platform::MsgTarget>();
    return *globals().mainTarget;
}

void FreeIMMainTarget() {
    std::unique_ptr<platform::MsgTarget> target;
    {
        std::lock_guard lock(globals().lock);
        // The target is destroyed when the function ends, after the inner lock is gone. The next
        // IMMainTarget call then makes a fresh one.
        target = std::move(globals().mainTarget);
    }
}

}  // namespace im
