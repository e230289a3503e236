#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/thread/ThreadAffinity.h"

// File helpers of the indicator settings (loading is core::loadXmlFile):
// saving is core::saveXmlFile; finding installation files regardless of letter case,
// keeping a copy of a damaged user file, and where a settings manager's files
// live. Internal to quotedata/indicators.
namespace indicators {

// Receives one line of diagnostics (why a settings file was not used).
using LogProc = std::function<void(const std::string&)>;

// A fresh document holding <?xml version="1.0" encoding="UTF-8"?><configuration/>.
void newConfigurationDocument(pugi::xml_document& doc);

// Copies a user file that cannot be read to "<name>.bak" beside it
// (replacing an older copy) before it is rebuilt; returns the copy's path,
// or empty when no copy could be made.
std::filesystem::path backUpFile(const std::filesystem::path& file);

// Element children and attributes as the settings files compare them.
bool nameIs(const pugi::xml_node& node, std::string_view lowerName);
int32_t intAttribute(const pugi::xml_node& node, const char* name);

// Where a settings manager's files live: the user's folder and file name,
// the installation's definition file, and where diagnostics go. The
// managers derive from it. Main thread only.
class SettingsFiles {
public:
    // Setting the user folder creates it (and its parents).
    void SetUserPath(const std::filesystem::path& Value);
    const std::filesystem::path& UserPath() const {
        FThread.check();
        return FUserPath;
    }
    void SetUserFileName(const std::string& Value) {
        FThread.check();
        FUserFileNmae = Value;
    }
    const std::string& UserFileName() const {
        FThread.check();
        return FUserFileNmae;
    }
    void SetFileDef(const std::filesystem::path& Value) {
        FThread.check();
        FFileDef = Value;
    }
    const std::filesystem::path& FileDef() const {
        FThread.check();
        return FFileDef;
    }
    void SetLogProc(LogProc Value) {
        FThread.check();
        FLog = std::move(Value);
    }

protected:
    // `logTag` starts each diagnostics line ("MAParam").
    explicit SettingsFiles(std::string logTag) : FLogTag(std::move(logTag)) {}
    ~SettingsFiles() = default;

    std::filesystem::path userFile() const {
        FThread.check();
        return FUserPath / FUserFileNmae;
    }
    void log(const std::string& line) const;

    std::filesystem::path FUserPath;
    std::string FUserFileNmae;
    std::filesystem::path FFileDef;
    platform::ThreadAffinity FThread;

private:
    std::string FLogTag;
    LogProc FLog;
};

}  // namespace indicators
