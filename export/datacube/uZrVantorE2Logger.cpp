#include "export/datacube/uZrVantorE2Logger.h"

#include <memory>

#include "platform/paths/Paths.h"

namespace datacube {

std::filesystem::path TZrVantorE2Logger::GetLogFolder() const { return platform::paths::logDir() / "VantorE2"; }

void E2Log(const std::string& AText) {
    static const std::unique_ptr<TZrVantorE2Logger> log = TZrBaseLogger::Make<TZrVantorE2Logger>();
    try {
        log->AddLog(AText);
    } catch (const std::exception&) {
        // A full disk or a folder gone must not stop an export: the line is lost.
    }
}

}  // namespace datacube
