#pragma once

// The functions every bond module shares that need no window: the bond
// service's address and URL, the module folders and file checks, the
// language switch, the terminal's current security and commands, security
// and sector look-ups in the data cache, trading hours and time stamps,
// and the curve names of the yield-curve tree. Functions that need the
// application take its context; none keeps state, and look-ups that find
// nothing answer empty or false. Main thread unless a function says
// otherwise.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/contracts/ZrTypes.h"

class IZrContext;

namespace bond::base {

// The bond service's settings: the server used when the session lists no
// address for an alias (none: such a request fails).
struct TZrB1ServiceSettings {
    std::string DefaultServerAddress;
};
TZrB1ServiceSettings& B1ServiceSettings();

// --- server and URL ------------------------------------------------------------------

// The address the session lists for the alias, else the default server.
std::string GetServerAddressByAlias(IZrContext* AContext, const std::string& AAlias);
std::string GetB1ServerAddress(IZrContext* AContext);
// "http://" + the address of "urcserver" + "/b1/b1.aspx"; empty when no
// address is known.
std::string GetB1Url(IZrContext* AContext);

// --- folders and files ---------------------------------------------------------------

// The logged-in user's folder.
std::filesystem::path GetContextUserPath(IZrContext* AContext);
// AUserFolder/B1/AModule.
std::filesystem::path GetB1ModulePath(const std::filesystem::path& AUserFolder, std::string_view AModule);
// Creates the folder and its missing parents; true when it exists after.
// Any thread.
bool ForceB1Directory(const std::filesystem::path& AFolder);
// The MD5 digest of the file as upper-case hexadecimal; empty when it is
// missing, unreadable or larger than AMaxBytes. Any thread.
std::string GetFileMD5(const std::filesystem::path& AFile, std::size_t AMaxBytes = std::size_t{64} << 20);
// Whether a file name holds one of : \ / ? * [ ].
bool HasInvalidFileNameChar(std::string_view AFileName);
// The refusal the bond exports show for such a name: "文件名不能含有特殊字符：" and
// the seven characters, each in double quotes, apart by "、", then "，请重新输入。".
std::string InvalidFileNameMessage();

// --- language, terminal and commands ----------------------------------------------------

// The English text when the configured language is "ENU", else the Chinese.
std::string GetLangText(IZrContext* AContext, const std::string& AChinese, const std::string& AEnglish);
void SetSmartInputEnabled(IZrContext* AContext, bool AEnabled);
std::string GetContextUserID(IZrContext* AContext);
// The right to the convertible bonds' yields ("F_BONDYIELDDAC").
bool HasBondYieldRight(IZrContext* AContext);
std::string GetContextZelmCode(IZrContext* AContext);
void SetContextZelmCode(IZrContext* AContext, const std::string& ACode);
// An inter-bank code without a market ("010107") gets ".IB"; when the
// cache knows the code it becomes the terminal's current security. False
// for an empty or unknown code. ACode keeps the completed code.
bool SetCurrentBondCode(IZrContext* AContext, std::string& ACode);
// The quotes page's K-line of a code the cache knows.
void ShowSecurityKLine(IZrContext* AContext, const std::string& ACode);
// Runs a command by name: with the parameter AParamName = ACommandName
// (so "NotActivePage" keeps the active page in front, which is shown again
// after), or, for "ACTIVEPAGE", without parameters.
void ExecuteB1Command(IZrContext* AContext, const std::string& AParamName, const std::string& ACommandName);
void RunB1CommandNotActive(IZrContext* AContext, const std::string& ACommandName);

// --- securities and sectors -----------------------------------------------------------

inline constexpr const char* kB1ConvertibleSectorID = "a101020600000000";
inline constexpr const char* kB1DefaultConvertibleBond = "110003.SH";

std::string GetSecurityName(IZrContext* AContext, const std::string& ACode);
std::string GetSecurityType(IZrContext* AContext, const std::string& ACode);
// The text after the first "."; empty without one. Any thread.
std::string GetCodeSuffix(std::string_view ACode);
// "Q", "Z", "ZC", "F", "DQ", "T", "K" or "P". Any thread.
bool IsBondTypeCode(std::string_view AType);
bool IsCodeInSector(IZrContext* AContext, const std::string& ASectorName, const std::string& ACode);
bool IsConvertibleBond(IZrContext* AContext, const std::string& ACode);
// The convertible sector's first member; "110003.SH" without one.
std::string GetDefaultConvertibleBond(IZrContext* AContext);

// --- time and dates ---------------------------------------------------------------------

// Whether the servers' clock (UTC+8) at the moment shows an hour from 9 to
// 17. Any thread.
bool IsBondTradingHours(std::chrono::system_clock::time_point AMoment);
// "2024-3-10 9:05:02 040": the moment on the servers' clock. Any thread.
std::string GetBeijingTimeStamp(std::chrono::system_clock::time_point AMoment);
// "YYYYMMDD". Any thread.
std::string FormatB1Date(TDateTime ADate);
// The latest trade date of the quotes add-in's calendar; AFallback when the
// calendar is missing, empty or fails.
TDateTime GetLatestTradeDate(IZrContext* AContext, TDateTime AFallback);

// --- curves -------------------------------------------------------------------

// A yield curve's name in the curve tree: its node's text, marked by its
// family (the grandparent) and group (the parent) where they tell two
// curves of one name apart. Any thread.
std::string GetCurveDisplayName(const std::string& ANode, const std::string* AParent, const std::string* AGrandparent);

}  // namespace bond::base
