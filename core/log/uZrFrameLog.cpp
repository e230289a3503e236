/*
 * Keeps one shared trace log whose switch is sampled in the constructor, so a switch file added
 * later has no effect on a living instance. AddLog applies the switch and hands the text to
 * WriteLine, which applies none itself and appends to the file of the current day. Two locks are
 * in play: one guards the shared instance's creation and release, the other each object's appends.
 */
#include "core/log/uZrFrameLog.h"

#include <memory>

#include "outside/tools/Tools.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

TZrHQLog::TZrHQLog(core::log::WallClock AClock) : clock_(std::move(AClock)) {
    FSendCodeSite = platform::paths::findNoCase(fs::path(tools::GetBinPath()) / "Frame.DEBUG").has_value();
    DeleteOldLogs();
}

fs::path TZrHQLog::GetLogFolder() const { return fs::path(tools::GetLogPath()) / "Frame"; }

void TZrHQLog::AddLog(const std::string& AMsg, const std::string&, bool isAddLog) {
    if (FSendCodeSite && isAddLog)
        WriteLine(AMsg);
}

void TZrHQLog::WriteLine(const std::string& AText) {
    core::log::Stamp s = core::log::utc8(clock_());
    std::string day = std::to_string(core::log::yyyymmdd(s));
    std::string line = platform::text::utf8ToCp936(core::log::dateTimeText(s) + "   " + AText + "\r\n");
    fs::path folder = GetLogFolder();
    std::lock_guard<std::mutex> g(FLogLock);
    core::log::appendWithCompanion(folder / ("Frame" + day + ".log"), folder / ("Frame" + day + "_2.log"), line);
}

void TZrHQLog::DeleteOldLogs() {
    core::log::deleteOldLogs(
        GetLogFolder(), ".log",
        [](std::string stem) {
            // Each pass removes one "Frame", so "Frame20240305_2" becomes "20240305_2".
            for (std::size_t p; (p = stem.find("Frame")) != std::string::npos;)
                stem.erase(p, 5);
            return stem;
        },
        core::log::yyyymmdd(core::log::utc8(clock_())));
}

namespace {
std::mutex& frameLogInstanceLock() {
    static std::mutex m;
    return m;
}
std::unique_ptr<TZrHQLog>& frameLogInstance() {
    static std::unique_ptr<TZrHQLog> p;
    return p;
}
}  // namespace

// The lock covers only the lookup; the returned reference stays valid until FreeHQLog destroys the
// object.
TZrHQLog& GetHQLog() {
    std::lock_guard<std::mutex> g(frameLogInstanceLock());
    if (!frameLogInstance())
        frameLogInstance() = std::make_unique<TZrHQLog>();
    return *frameLogInstance();
}

void core::FreeHQLog() {
    std::lock_guard<std::mutex> g(frameLogInstanceLock());
    frameLogInstance().reset();
}
