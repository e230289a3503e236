#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "updater/UpdateContext.h"

// referenceFile.xml in the upgrade folder: what a download run leaves for
// the copy run that follows it (the files to put in place, the installed
// files to delete, the shortcuts to refresh or remove). The copy run trusts
// none of it by itself: it checks every entry against the signed list again.
namespace updater {

class LevelLog;

inline constexpr const char* kReferenceFileName = "referenceFile.xml";

struct ReferenceContent {
    const std::vector<CFileStruct>& copyFiles;
    const std::vector<std::string>& deleteFiles;
    // Written as registerDllFile when not empty.
    std::string registerDllFile;
    const std::vector<CShortcutsStruct>& createShortcuts;
    const std::vector<CShortcutsStruct>& removeShortcuts;
};

// Writes the document (UTF-8, CR LF after each element); always 1, a failed
// save shows when the next run reads the file.
int WriteReferenceFile(const std::filesystem::path& path, const ReferenceContent& content);
// Appends to copyList, deleteList, pendingCreateShortcuts and
// pendingRemoveShortcuts and sets registerDllFile: 1, or -1 when the file is
// unreadable or has no copyFiles (the sections are searched in the written
// order).
int ReadReferenceFile(const std::filesystem::path& path, UpdateContext& c, LevelLog& log);

}  // namespace updater
