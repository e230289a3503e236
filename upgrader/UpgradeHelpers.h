#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small services of the upgrade program ZelmUpgrade: its installation
// folders, copying with retries, finding the main program's and the
// spreadsheet program's processes, starting a program, the language choice,
// the MD5 digest and bzip2 files. None of them logs; each reports by its
// result.
namespace upgrader {

// The installation root for the program's folder: that folder, or its
// parent when its own name is "bin" or "tmp" in any case.
std::filesystem::path RootOfProgramFolder(const std::filesystem::path& programFolder);

// The folders of one installation.
struct UpgradeFolders {
    std::filesystem::path root;
    std::filesystem::path Bin() const { return root / "bin"; }
    std::filesystem::path Etc() const { return root / "etc"; }
    std::filesystem::path Upgrade() const { return root / "upgrade"; }
    // Created when missing; empty when it cannot be.
    std::filesystem::path Tmp() const;
};

// A list date, "yyyy-mm-dd hh:nn:ss" read by position (separators
// unchecked), as the machine's local time. nullopt unless the text is 19
// characters long and gives a valid time.
std::optional<std::time_t> ParseListDate(std::string_view text);

// The file's modification time; nullopt when it cannot be read.
std::optional<std::time_t> GetFileDate(const std::filesystem::path& path);
bool SetFileDate(const std::filesystem::path& path, std::time_t when);
// Both exist with equal sizes and modification times at most 4 s apart.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);
// The file or the folder with all it holds; true when nothing is left
// there (nothing there at all included).
bool DeleteFileOrFolder(const std::filesystem::path& path);
// The target's folders made, the target deleted, the source copied over it.
bool ReplaceFile(const std::filesystem::path& source, const std::filesystem::path& target);

struct CopyRetry {
    int attempts = 30;
    std::chrono::milliseconds wait{500};
};
// Copies source over target unless IsSameFile holds. When that fails, tries
// the target's name followed by a two-digit counter (01 to 30) beside it,
// `retry.wait` apart; `target` becomes the name tried last.
bool CopyFileWithRetry(const std::filesystem::path& source, std::filesystem::path& target, CopyRetry retry = {});

// This user's processes whose program file lies in a folder whose path, in
// upper case, holds `folder` in upper case, and whose file name holds
// `name` in upper case. An empty name finds none.
std::vector<pid_t> FindMainProgramProcesses(const std::filesystem::path& folder, std::string_view name);
// A process whose program file name, in upper case, holds "EXCEL.EXE".
bool IsExcelRunning();
// Starts argv[0] with the arguments (no shell), its folder as the working
// folder, not waited for. False when it could not be started.
bool StartProgram(const std::vector<std::string>& argv);

// "CHS" when the system's language is Chinese (PRC), else "ENU".
std::string GetLocaleCode();
// Records GetLocaleCode() as the value "zelmupdate" of the user's locale key
// in the registry store.
bool SetLocaleOverride();
inline constexpr std::string_view kLocaleKey = "Software\\Zelm\\Locales";

// The file's MD5 as 32 upper-case hexadecimal digits; empty when the file
// cannot be read.
std::string FileDigest(const std::filesystem::path& path);
// Two upper-case hexadecimal digits a byte.
std::string BytesToHex(std::string_view bytes);

// The path cut before its first ".bz2" (any case); nullopt when it holds
// none.
std::optional<std::filesystem::path> Bz2Target(const std::filesystem::path& path);
// Unpacks path into Bz2Target(path) (replacing it), which gets the source's
// modification time. False when the file is missing, is not named so, or
// does not unpack (at most maxOutput bytes).
bool DecompressFile(const std::filesystem::path& path, std::uint64_t maxOutput);

// The program's title: its first argument when that is not empty, else the
// built-in one.
std::string ApplicationTitle(const std::vector<std::string>& args);
inline constexpr const char* kProgramTitle = "Zelm资讯在线升级程序";

// Attribute readers of the lists and User.Config.
bool ParseBool(std::string_view text);  // "TRUE", "YES", "1" in any case
std::int32_t ParseIntOr(std::string_view text, std::int32_t def);

}  // namespace upgrader
