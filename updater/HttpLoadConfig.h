#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The downloader's memory of its part files: for every URL with part files
// on disk, their paths in part order, and the counter that keeps part file
// names unique. Mirrored in <saveFolder>/HttpLoadConfig_<owner>.xml, read
// once when the owner is made and rewritten whenever a part file is recorded
// or a URL dropped, so a later run continues from the bytes on disk.
//
// The file is outside input: its paths are deleted and appended to, so a path
// is kept only when it names a file directly in the save folder, named as
// the downloader names part files ("<fileName>_<digits>_<digits>_<owner>");
// a URL entry naming anything else is dropped and logged, and its files are
// left alone. All operations are thread-safe (one re-entrant lock).
namespace updater {

class LevelLog;

struct CTempFileStruct {
    std::int32_t index = 0;
    std::filesystem::path path;
    std::int64_t size = 0;  // on disk when last looked at; 0 when missing
    bool exists = false;
};

class CConfig {
public:
    CConfig(std::filesystem::path saveFolder, std::string ownerName);
    // The owner's log slot for the state's lines (none until set).
    void SetLog(LevelLog* log, int logId);

    const std::filesystem::path& FilePath() const { return path_; }

    // 1, or -1 when the file is missing (nothing logged) or unusable
    // (logged; the state stays empty).
    int LoadConfig();
    // Rewrites the file from the state (the counter written as counter + 10).
    int SaveConfig();
    // Appends a record for the URL (making its entry) and saves.
    int AddTempFile(const std::string& url, std::int32_t index, const std::filesystem::path& path);
    // Deletes the URL's part files, drops its entry and saves; -1 when unknown.
    int RemoveUrl(const std::string& url);
    // Empties the state in memory; the file is not touched.
    int ClearConfig();
    // The number of records of the URL, or -1 when it has no entry.
    int GetTempFileCount(const std::string& url) const;
    std::optional<CTempFileStruct> GetTempFile(const std::string& url, std::size_t i) const;
    int HasUrl(const std::string& url) const;
    // Takes every record's size and existence from the disk again.
    int RefreshTempFileSizes(const std::string& url);
    // The next number for a part file name (taken and incremented).
    std::int32_t TakeFileNumber();
    std::int32_t Counter() const;

    // A part file name as the downloader makes it.
    std::string PartFileName(std::string_view fileName, std::uint64_t threadId, std::int32_t number) const;
    // Whether `path` is a part file of this folder and owner (for any file
    // name when `fileName` is empty).
    bool IsPartFilePath(const std::filesystem::path& path, std::string_view fileName = {}) const;
    // Drops (without deleting files) the URL's entry unless every record
    // names a part file of `fileName`; true when the entry is kept or absent.
    bool KeepOnlyIfNamedFor(const std::string& url, std::string_view fileName);

private:
    // Keys ordered by their UTF-16 code units, as the file has always been written.
    struct Utf16Less {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Map = std::map<std::string, std::vector<CTempFileStruct>, Utf16Less>;

    void logLine(int level, const char* format, const std::string& a, int n = 0) const;
    static void refresh(CTempFileStruct& record);

    const std::filesystem::path folder_;
    const std::string owner_;
    const std::filesystem::path path_;
    mutable std::recursive_mutex lock_;
    std::int32_t counter_ = 0;
    Map urls_;
    LevelLog* log_ = nullptr;
    int logId_ = -1;
};

}  // namespace updater
