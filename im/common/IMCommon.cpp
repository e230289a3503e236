/*
 * Gathers helpers for messaging code: folder paths, pinyin initials, time stamps, chat HTML, file
 * checks, user states and the mutex that marks a user as logged on. User folders and times are
 * worked out afresh on each call from IMUserName() and IMWallClock(), so they follow a change of
 * either. Stamps have one fixed layout, written by GetNowStamp and cut at fixed offsets by
 * StampToTimeText and FormatStampText. The only state kept here is the named mutex: IsUserLoggedOn
 * claims it, ReleaseInstanceMutex drops it, and both touch it under one lock.
 */
#include "im/common/IMCommon.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "core/functions/uZrFunctions.h"
#include "core/log/LogFiles.h"
#include "core/pinyin/ZrToolsChinese.h"
#include "im/common/IMGlobals.h"
#include "im/common/uZrIMLog.h"
#include "platform/ipc/Ipc.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace im {
namespace {

// The error code keeps a failed creation from throwing. It is then dropped, so the path comes back
// even when the folder could not be made, and the caller finds out on first use.
fs::path made(fs::path p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

// The same folder, however either is written.
bool sameFolder(const fs::path& a, const fs::path& b) {
    // Links are resolved as far as the path exists, and the rest is only tidied as text, so a
    // folder not yet made can still be compared. An error on either side counts as different.
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(a, ea), cb = fs::weakly_canonical(b, eb);
    return !ea && !eb && ca.lexically_normal() == cb.lexically_normal();
}

std::string withoutTrailingSlash(std::string s) {
    // The size test leaves a lone "/" as it is, since the root would otherwise become an empty
    // path.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// The search starts over after each removal, so a match formed by joining the two sides goes too:
// "<<P>P>" loses both. The text to remove must not be empty, because an empty one is found at 0
// for ever.
std::string eraseAllNoCase(std::string s, std::string_view what) {
    const std::string upperWhat = platform::text::asciiUpper(what);
    for (;;) {
        const std::size_t at = platform::text::asciiUpper(s).find(upperWhat);
        if (at == std::string::npos)
            return s;
        s.erase(at, what.size());
    }
}

bool containsNoCase(std::string_view s, std::string_view what) {
    return platform::text::asciiUpper(s).find(platform::text::asciiUpper(what)) != std::string::npos;
}

core::log::Stamp now() { return core::log::utc8(IMWallClock()()); }

}  // namespace

// --- folders ---------------------------------------------------------------------

fs::path IMConfigDir() { return platform::paths::etcDir() / "IM"; }

std::optional<fs::path> FindIMConfigFile(std::string_view ARelative) {
    std::string rel(ARelative);
    // Backslashes are turned first, so that the stripping of leading slashes and the ".." test
    // below see every separator: "\Picture\a.gif" becomes "Picture/a.gif".
    for (char& c : rel)
        if (c == '\\')
            c = '/';
    while (!rel.empty() && rel.front() == '/')
        rel.erase(0, 1);
    // A path from a configuration file never leaves the IM folder.
    for (const fs::path& part : fs::path(rel))
        if (part == "..")
            return std::nullopt;
    if (rel.empty())
        return std::nullopt;
    return platform::paths::findTrustedEtcFile("IM/" + rel);
}

fs::path IMUserDir() { return made(platform::paths::userIdDir(IMUserName()) / "IM"); }
fs::path IMLogDir() { return made(platform::paths::logDir() / "IM"); }
fs::path IMEmotionDir() { return IMConfigDir() / "Picture" / "Emotion"; }
fs::path IMPortraitDir() { return IMConfigDir() / "Picture" / "Portraits"; }
fs::path IMSkinDir() { return IMConfigDir() / "Configer"; }
fs::path IMTempDir() { return made(IMUserDir() / "Temp"); }
fs::path IMReceiveDir() { return made(IMUserDir() / "ReceiveFile"); }

// --- pinyin ----------------------------------------------------------------------

namespace {

// The initial of one code page 936 character, '*' when there is none: the
// level-1 characters by their pinyin ranges, the level-2 ones (areas 56 to
// 87, positions 1 to 94) by the table of their readings.
char initialOf(unsigned char lead, unsigned char trail) {
    // Area times 100 plus position: bytes D6 D0 give 54 and 48, so 5448, a level-1 character.
    // Codes between the two ranges, such as 5590, get '*'.
    const int q = (lead - 160) * 100 + (trail - 160);
    const bool level1 = q >= 1601 && q <= 5589;
    const bool level2 = q >= 5601 && q <= 8799 && trail >= 0xA1 && trail <= 0xFE;
    if (!level1 && !level2)
        return '*';
    const char c = core::PinYinInitialOfCode(static_cast<std::uint16_t>(lead << 8 | trail));
    if (c == '?')
        return '*';
    return platform::text::asciiUpper(c);
}

}  // namespace

std::string GetPinYinInitials(std::string_view AText, bool ASkipOthers) {
    const std::string bytes = platform::text::utf8ToCp936(AText);
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Only two bytes both from 160 up are taken as one character, and the extra step skips the
        // second. Other bytes are copied singly, so the conversion at the end sees them in their
        // old order.
        if (lead >= 160 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) > 159) {
            out += initialOf(lead, static_cast<unsigned char>(bytes[i + 1]));
            ++i;
        } else if (!ASkipOthers) {
            out += bytes[i];
        }
    }
    return platform::text::cp936ToUtf8(out);
}

// Only the sign of the result counts. With an empty side the shorter text comes first, and two
// empty ones are equal. Otherwise the initials decide, and zero means equal initials, not equal
// texts.
int ComparePinYin(std::string_view A, std::string_view B) {
    if (A.empty() || B.empty())
        return static_cast<int>(platform::text::cp936Length(A)) - static_cast<int>(platform::text::cp936Length(B));
    const std::string ia = GetPinYinInitials(A, false), ib = GetPinYinInitials(B, false);
    if (!ia.empty() && !ib.empty())
        return ia.compare(ib);
    return platform::text::utf8ToCp936(A).compare(platform::text::utf8ToCp936(B));
}

// --- time --------------------------------------------------------------------------

std::string GetNowStamp() {
    // One reading of the clock fills all the fields, so date and time cannot straddle a midnight.
    // The layout is 8 digits, a space and 6 digits, 15 characters in all.
    const core::log::Stamp s = now();
    char b[32];
    std::snprintf(b, sizeof b, "%04d%02d%02d %02d%02d%02d", s.year, s.month, s.day, s.hour, s.minute, s.second);
    return b;
}

std::string GetTimeText() {
    const core::log::Stamp s = now();
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", s.hour, s.minute, s.second);
    return b;
}

std::string StampToTimeText(std::string_view AStamp) {
    // The bound is tested because substr throws when it starts past the end. A text too short
    // gives empty parts, so an empty stamp yields "::".
    auto part = [&](std::size_t from) { return std::string(from < AStamp.size() ? AStamp.substr(from, 2) : ""); };
    return part(9) + ":" + part(11) + ":" + part(13);
}

std::string FormatStampText(std::string_view AText) {
    // Length is the only test, so a text already in the long 19-character form passes through
    // unchanged.
    if (AText.size() != 15)
        return std::string(AText);
    const std::string t(AText);
    return t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2) + " " + t.substr(9, 2) + ":" + t.substr(11, 2) +
           ":" + t.substr(13, 2);
}

std::int64_t GetDayMilliseconds() {
    using namespace std::chrono;
    const auto t = time_point_cast<milliseconds>(IMWallClock()());
    // Rounding down to a whole day keeps the result from 0 to 86399999.
    return (t - floor<days>(t)).count();
}

std::string GetServerTimeText() { return core::log::utc8TimestampText(IMWallClock()()); }

// --- chat HTML --------------------------------------------------------------------

std::string WrapInBreakDiv(std::string_view AText) {
    return "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\">" + std::string(AText) + "</DIV>";
}

void HoldText(std::string& AText, std::size_t AUnits) {
    // Bytes are never fewer than UTF-16 units: a short text needs no count.
    if (AText.size() > AUnits)
        AText = platform::text::truncateUtf16(AText, AUnits);
}

std::string ColorFontText(std::string_view AText, std::string_view AColor) {
    return "<font color='" + std::string(AColor) + "' size='2' face='Tahoma'>" + std::string(AText) + "</font>";
}

std::string WrapChatText(std::string_view AText) {
    std::string s(AText);
    const std::string upper = platform::text::asciiUpper(s);
    if (upper.rfind("<DIV>", 0) == 0) {
        const std::size_t close = upper.find("</DIV>");
        // The first closing tag must also end the text, 6 being its length.
        // "<DIV>a</DIV><DIV>b</DIV>" therefore stays whole, as cutting off its outer tags would
        // leave unpaired ones inside.
        if (close != std::string::npos && close + 6 == s.size()) {
            WriteIMLog("Find A DIV!");
            s = s.substr(5, close - 5);
        }
    }
    if (containsNoCase(s, "<P>") && containsNoCase(s, "</P>")) {
        WriteIMLog("Find A <P>!");
        s = eraseAllNoCase(eraseAllNoCase(s, "<P>"), "</P>");
    }
    return WrapInBreakDiv("&nbsp;&nbsp;&nbsp;" + s);
}

std::string ColorToHtml(std::uint32_t AColor) {
    char b[8];
    // The lowest byte is red and the top byte is ignored: 0xFF8000 becomes "#0080FF". The buffer
    // holds exactly the seven characters and the terminator.
    std::snprintf(b, sizeof b, "#%02X%02X%02X", AColor & 0xFF, AColor >> 8 & 0xFF, AColor >> 16 & 0xFF);
    return b;
}

std::string FileUrlToPath(std::string_view AUrl) {
    if (AUrl.substr(0, 8) == "file:///")
        AUrl.remove_prefix(7);
    std::string path;
    for (std::size_t i = 0; i < AUrl.size();) {
        if (AUrl.substr(i, 3) == "%20") {
            path += ' ';
            i += 3;
        } else {
            path += AUrl[i++];
        }
    }
    return path;
}

std::string GetEmotionUrl() { return "file://" + withoutTrailingSlash(IMEmotionDir().string()) + "/"; }

// --- files ----------------------------------------------------------------------------

bool IsPictureFile(std::string_view AName) {
    const std::string ext = platform::text::asciiUpper(fs::path(std::string(AName)).extension().string());
    return ext == ".BMP" || ext == ".GIF" || ext == ".JPEG" || ext == ".JPG";
}

bool IsAcceptableFileExt(std::string_view AExtension) {
    // Needed before the search below, which would find an empty text at 0 and so refuse a file
    // without an extension.
    if (AExtension.empty())
        return true;
    return std::string_view(".exe|.bat|.com").find(platform::text::asciiLower(AExtension)) == std::string_view::npos;
}

bool IsEmotionPicture(std::string_view APath) {
    const std::string path = FileUrlToPath(APath);
    if (path.find("IM-SY/") != std::string::npos)
        return true;
    if (sameFolder(fs::path(path).parent_path(), IMEmotionDir()))
        return true;
    // This is "Picture/Emotion", so a path holding that fragment under another root counts as
    // well.
    const std::string relative = IMEmotionDir().lexically_relative(IMConfigDir()).string();
    return !relative.empty() && path.find(relative) != std::string::npos;
}

bool IsTempPicture(const fs::path& AFolder) { return sameFolder(AFolder, IMTempDir()); }

std::string NewGuidString() { return core::NewGuidText(); }

// --- user state and hot keys ------------------------------------------------------

std::uint8_t ToIMUserState(int AValue) {
    // The range is checked before the narrowing, otherwise 257 would turn into 1. Anything outside
    // 1 to 6 becomes 9.
    return AValue >= 1 && AValue <= 6 ? static_cast<std::uint8_t>(AValue) : std::uint8_t{9};
}

std::uint8_t ToIMStateMasked(std::uint8_t AValue) {
    // Drops the top bit before the check: 0x83 gives 3, while 0x87 gives 7 and so 0.
    const std::uint8_t low = AValue & 0x7F;
    return low >= 1 && low <= 6 ? low : std::uint8_t{0};
}

char MsgKeyLetter(int AOption) { return AOption == 1 ? 'Q' : AOption == 2 ? 'G' : 'M'; }

char ScreenCutKeyLetter(int AOption) { return AOption == 0 ? 'Z' : AOption == 2 ? 'C' : 'X'; }

// --- single instance and browser ----------------------------------------------------

namespace {

std::mutex& instanceLock() {
    static std::mutex m;
    return m;
}

std::unique_ptr<platform::ipc::NamedMutex>& instanceMutex() {
    static std::unique_ptr<platform::ipc::NamedMutex> m;
    return m;
}

}  // namespace

// More than a question: on false this process has claimed the name and keeps the mutex until
// ReleaseInstanceMutex or a later successful claim replaces it. An IpcError also answers true, so
// a failure reads as already logged on.
bool IsUserLoggedOn(std::string_view AUserName) {
    const std::string name = "Global\\ZELM_Mirel_MUTEX_FLAG_" + std::string(AUserName);
    WriteIMLog(name);
    try {
        auto mutex = std::make_unique<platform::ipc::NamedMutex>(name);
        if (!mutex->tryLock()) {
            WriteIMLog("ERROR_ALREADY_EXISTS");
            return true;
        }
        std::lock_guard lock(instanceLock());
        instanceMutex() = std::move(mutex);
        return false;
    } catch (const platform::ipc::IpcError& e) {
        WriteIMLog(std::string("IsUserLoggedOn: ") + e.what());
        return true;
    }
}

void ReleaseInstanceMutex() {
    std::lock_guard lock(instanceLock());
    instanceMutex().reset();
}

bool IsInstanceMutexHeld() {
    std::lock_guard lock(instanceLock());
    return instanceMutex() != nullptr;
}

std::string ReadIEVersion() { return "IE7"; }

// Any value other than exactly "IE6" counts, an empty one included.
bool IsNotIE6() { return IMBrowserVersion() != "IE6"; }

}  // namespace im
