/*
 * Turns an optional settings file into one struct of limits and hands its parts to the modules
 * that enforce them. Reading starts from the struct's defaults and overwrites a field only when
 * its key holds a number within bounds, so a bad key never spoils the others. Problems are
 * collected as text and returned to the caller, while the limits are applied regardless.
 */
#include "app/ProgramLimits.h"

#include <cstdint>
#include <exception>
#include <optional>

#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace app {
namespace {

// One key of the file: its value when it is a whole number in [ALow, AHigh],
// otherwise nothing (a problem line when the key is there at all).
std::optional<std::int64_t> readRanged(const platform::IniFile& AIni, const char* ASection, const char* AKey,
                                       std::int64_t ALow, std::int64_t AHigh, std::vector<std::string>& AProblems) {
    const std::string text = AIni.readString(ASection, AKey);
    // An empty value is treated as no setting and leaves no problem line.
    if (text.empty())
        return std::nullopt;
    const std::optional<std::int64_t> value = platform::text::parseInt64(text);
    // Both bounds are inclusive: for 1 to 1000, 1000 is taken and 1001 is reported.
    if (!value || *value < ALow || *value > AHigh) {
        AProblems.push_back("Limits.ini [" + std::string(ASection) + "] " + AKey + "=" + text +
                            " ignored: a whole number from " + std::to_string(ALow) + " to " + std::to_string(AHigh) +
                            " is needed; the default stays");
        return std::nullopt;
    }
    return value;
}

// The cast does not check for overflow, so AHigh must fit T. The comparison is done in 64 bits
// beforehand, so a huge number is refused rather than wrapped into a small one.
template <class T>
void readInto(const platform::IniFile& AIni, const char* ASection, const char* AKey, std::int64_t ALow,
              std::int64_t AHigh, T& AField, std::vector<std::string>& AProblems) {
    if (const auto value = readRanged(AIni, ASection, AKey, ALow, AHigh, AProblems))
        AField = static_cast<T>(*value);
}

// Bounds that keep a setting from turning a cap into none or the stack into
// the limit: deeper trees and scripts are walked by recursion.
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

}  // namespace

TProgramLimits ReadProgramLimits(const std::filesystem::path& AFile, std::vector<std::string>& AProblems) {
    TProgramLimits limits;
    platform::IniFile ini(AFile);
    try {
        ini.load();
    } catch (const std::exception& e) {
        // Nothing has been read into limits yet, so the caller gets the untouched defaults.
        AProblems.push_back("Limits.ini unreadable, the defaults stay: " + std::string(e.what()));
        return limits;
    }
    // Section and key names here are the file's format; renaming one makes existing files fall
    // back to the default for it. A new limit needs a line here and, unless it sits in a struct
    // already passed on, a call in ApplyProgramLimits.
    readInto(ini, "Unzip", "MaxSize", 1, 4 * kGiB, limits.Unzip.MaxSize, AProblems);
    readInto(ini, "Unzip", "MaxRatio", 0, 100000, limits.Unzip.MaxRatio, AProblems);
    readInto(ini, "Unzip", "RatioFloor", 0, 4 * kGiB, limits.Unzip.RatioFloor, AProblems);
    readInto(ini, "Unzip", "MaxEntries", 1, 1000000, limits.Unzip.MaxEntries, AProblems);
    readInto(ini, "ServerTrees", "MaxDepth", 1, 1000, limits.ServerTreeDepth, AProblems);
    readInto(ini, "F9Answers", "MaxBytes", 1, 256 << 20, limits.F9Answers.MaxBytes, AProblems);
    readInto(ini, "F9Answers", "MaxTables", 1, 100000, limits.F9Answers.MaxTables, AProblems);
    readInto(ini, "F9Answers", "MaxColumns", 1, 16384, limits.F9Answers.MaxColumns, AProblems);
    readInto(ini, "F9Answers", "MaxCells", 1, 50000000, limits.F9Answers.MaxCells, AProblems);
    readInto(ini, "BondAnswers", "MaxListRows", 1, 1000000, limits.BondListRows, AProblems);
    readInto(ini, "LayoutScripts", "TimeBudgetMs", 1, 600000, limits.Scripts.TimeBudgetMs, AProblems);
    // The shift starts from a 64-bit one because 2^40 does not fit a 32-bit int. Zero is accepted
    // here, unlike for the time budget and depth beside it.
    readInto(ini, "LayoutScripts", "InstructionBudget", 0, std::int64_t{1} << 40, limits.Scripts.InstructionBudget,
             AProblems);
    readInto(ini, "LayoutScripts", "MaxDepth", 1, 1000, limits.Scripts.MaxDepth, AProblems);
    return limits;
}

void ApplyProgramLimits(const TProgramLimits& ALimits) {
    tools::SetUnzipLimits(ALimits.Unzip);
    core::SetServerTreeDepth(ALimits.ServerTreeDepth);
    deepinfo::data::SetF9ReadLimits(ALimits.F9Answers);
    bond::base::SetB1AnswerListRows(ALimits.BondListRows);
    reportcentre::ui::SetDefaultScriptLimits(ALimits.Scripts);
}

std::vector<std::string> LoadProgramLimits() {
    std::vector<std::string> problems;
    const auto file = platform::paths::findTrustedEtcFile("Limits.ini");
    // Without a file the defaults are still applied, so the setters run on every call and replace
    // whatever an earlier call had set.
    ApplyProgramLimits(file ? ReadProgramLimits(*file, problems) : TProgramLimits{});
    return problems;
}

}  // namespace app
