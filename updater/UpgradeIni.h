#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "updater/LevelLog.h"
#include "updater/UpdateContext.h"

// The upgrade request file userDir()/upgrade/upgrade.ini: what the session
// library asks of the updater, and the updater's own progress in
// [UpgradeRecordInfo]. Values are read by profile rules (strings cut to 259
// UTF-16 units, numbers by their leading decimal digits);
// every write reloads the file, sets one key and saves it, so keys that
// another program wrote meanwhile survive.
namespace updater {

class LevelLog;

// The longest profile string, in UTF-16 units.
inline constexpr std::size_t kProfileStringUnits = 259;

// A profile number: blanks, an optional sign, then decimal digits up to the
// first other character ("12x" is 12, "x" is 0, "0x10" is 0); `def` for an
// empty or blank value (a missing key reads as empty).
std::int32_t ProfileInt(std::string_view value, std::int32_t def);
// The longest prefix of a UTF-8 text that fits `units` UTF-16 units, never
// splitting a character.
std::string CutUtf16Units(std::string_view text, std::size_t units);

// userDir()/upgrade/upgrade.ini, where the session library writes it.
std::filesystem::path UpgradeIniPath();

// Fills the context; a missing file leaves every default. Returns 1.
int ReadUpgradeIni(UpdateContext& context);
// [UpgradeRecordInfo] DownLoadSpeed, 100 when absent.
std::int32_t ReadDownloadSpeed();
int WriteUpgradeStatus(std::int32_t status, LevelLog& log);
int WriteFailedReferenceNum(const UpdateContext& context, LevelLog& log);
int WriteFailedDay(std::int32_t day, LevelLog& log);
// Writes 0 to FailedReferenceNum and FailedCounts; the context keeps its values.
int ResetFailureCounters(LevelLog& log);
// Counts one failure per day of the month: raises FailedReferenceNum and
// FailedCounts (in the context and the file) unless today is FailedDay.
int CountFailureDay(UpdateContext& context, LevelLog& log);

}  // namespace updater
