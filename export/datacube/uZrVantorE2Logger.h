#pragma once

#include <filesystem>
#include <string>

#include "core/log/uZrBaseLogger.h"

// The quotation-sequence export's day log, log/VantorE2/ in the user's
// folder; callable from any thread (the data-broker threads log).
namespace datacube {

class TZrVantorE2Logger : public TZrBaseLogger {
public:
    std::filesystem::path GetLogFolder() const override;
};

// Writes a line to the one log of the process (made on first use); a line
// that cannot be written is dropped, so logging never fails a caller.
void E2Log(const std::string& AText);

}  // namespace datacube
