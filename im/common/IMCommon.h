#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The free functions the whole instant-messaging library uses: its folders,
// pinyin initials of names, time stamps, the chat's HTML wrappers, file
// kinds, user states, hot-key letters, the single-instance check and the
// browser version. Texts are UTF-8. The drawing functions live with the
// windows (im/ui/IMDrawing.h).
namespace im {

// --- folders (created when missing) ---------------------------------------------

// The installation's IM configuration folder, etc/IM.
std::filesystem::path IMConfigDir();
// A shipped IM file by its path below etc/IM ('\' or '/'): the user's copy
// under etc first, then the installation's, each ignoring letter case;
// never a pushed file. nullopt when none exists or the path would leave
// the folder.
std::optional<std::filesystem::path> FindIMConfigFile(std::string_view ARelative);
// The user's IM folder, <user folder>/IM, for the IM user name.
std::filesystem::path IMUserDir();
std::filesystem::path IMLogDir();
std::filesystem::path IMEmotionDir();   // etc/IM/Picture/Emotion
std::filesystem::path IMPortraitDir();  // etc/IM/Picture/Portraits
std::filesystem::path IMSkinDir();      // etc/IM/Configer
std::filesystem::path IMTempDir();      // <user IM folder>/Temp
std::filesystem::path IMReceiveDir();   // <user IM folder>/ReceiveFile

// --- pinyin ------------------------------------------------------------------------

// The upper-case pinyin initial of every Chinese character of the text (as
// code page 936 reads it), "*" for one without a known initial; other
// characters are kept unless ASkipOthers.
std::string GetPinYinInitials(std::string_view AText, bool ASkipOthers);
// The order of two names: by their length (in code page 936 bytes) when
// either is empty, else by their initials when both have some, else by the
// names themselves.
int ComparePinYin(std::string_view A, std::string_view B);

// --- time (the servers' clock, UTC+8, from the library's wall clock) --------------

// "yyyymmdd hhnnss".
std::string GetNowStamp();
// "hh:nn:ss".
std::string GetTimeText();
// Characters 10-15 of a stamp as "hh:nn:ss".
std::string StampToTimeText(std::string_view AStamp);
// A 15-character stamp as "yyyy-mm-dd hh:nn:ss"; any other text unchanged.
std::string FormatStampText(std::string_view AText);
// Milliseconds since midnight, UTC.
std::int64_t GetDayMilliseconds();
// "2024-1-5 9:30:07 040": the UTC clock advanced by 8 hours.
std::string GetServerTimeText();

// --- chat HTML --------------------------------------------------------------------

std::string WrapInBreakDiv(std::string_view AText);
std::string ColorFontText(std::string_view AText, std::string_view AColor);
// Unwraps one outer <DIV> and every <P>, then wraps the text in a breaking
// DIV after three non-breaking blanks.
std::string WrapChatText(std::string_view AText);
// "#RRGGBB" of a 0x00BBGGRR colour.
std::string ColorToHtml(std::uint32_t AColor);
// The path of a "file:///" address ("%20" read as a blank).
std::string FileUrlToPath(std::string_view AUrl);
// "file://" + the emotion folder.
std::string GetEmotionUrl();

// --- received texts -----------------------------------------------------------------

// The lengths the editors give these texts, in UTF-16 units (names, mail
// aliases and group descriptions 30, a signature and the text attached to a
// friend or group request 100, a bulletin 200). What other users and the
// servers send is held to them, so no list row, header or hint has to lay
// out tens of thousands of characters.
inline constexpr std::size_t kIMNameLength = 30;
inline constexpr std::size_t kIMMailAliasLength = 30;
inline constexpr std::size_t kIMRequestTextLength = 100;
inline constexpr std::size_t kIMSignatureLength = 100;
inline constexpr std::size_t kIMDescriptionLength = 30;
inline constexpr std::size_t kIMBulletinLength = 200;
// Cuts AText to AUnits UTF-16 units (never inside a character).
void HoldText(std::string& AText, std::size_t AUnits);

// --- files ----------------------------------------------------------------------------

bool IsPictureFile(std::string_view AName);
// False for an extension that occurs in ".exe|.bat|.com" (letter case ignored).
bool IsAcceptableFileExt(std::string_view AExtension);
bool IsEmotionPicture(std::string_view APath);
bool IsTempPicture(const std::filesystem::path& AFolder);
// A new GUID, "{8-4-4-4-12}" in upper case.
std::string NewGuidString();

// --- user state and hot keys --------------------------------------------------------

// 1 to 6 unchanged, anything else 9 (STUNKNOWN).
std::uint8_t ToIMUserState(int AValue);
// The low 7 bits when they are 1 to 6, else 0.
std::uint8_t ToIMStateMasked(std::uint8_t AValue);
// Q for 1, G for 2, M otherwise.
char MsgKeyLetter(int AOption);
// Z for 0, C for 2, X otherwise.
char ScreenCutKeyLetter(int AOption);

// --- single instance and browser --------------------------------------------------

// True when the user is logged on already in another instance (the named
// mutex "Global\ZELM_Mirel_MUTEX_FLAG_" + user is held), or when the check
// cannot be made. Otherwise this instance now holds it.
bool IsUserLoggedOn(std::string_view AUserName);
void ReleaseInstanceMutex();
// Whether this instance holds the single-instance mutex.
bool IsInstanceMutexHeld();

// The page-engine version the chat views are written for: "IE7" here.
std::string ReadIEVersion();
bool IsNotIE6();

}  // namespace im
