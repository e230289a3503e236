#pragma once

// The calculators' daily log (log/B1/BC under the user's log folder) and
// the module of their threads: the manager every calculator worker is
// listed in and the log it writes to. Made on first use, freed with the
// bond modules at the add-in's end. Main thread, except that the log may
// be written from any thread.

#include <memory>
#include <string>

#include "bond/base/uZrB1Log.h"
#include "bond/base/uZrB1Module.h"

namespace bond::calc {

// Folders "BC": log/B1/BC and <user>/B1/BC.
extern const base::TZrB1Module kBCModule;
inline constexpr const char* kBCModuleName = "BC";

class TZrBCLog {
public:
    // The log singleton.
    static std::shared_ptr<base::TZrB1Log> CreateLog();
    // A line with the module name "BC", written to the file.
    static void Add(const std::string& AText);
};

}  // namespace bond::calc
