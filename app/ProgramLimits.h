#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bond/base/uZrB1Common.h"
#include "core/xml/XmlHelpers.h"
#include "deepinfo/data/uZrF9DataReader.h"
#include "outside/tools/ZipReader.h"
#include "reportcentre/ui/URCScriptEngine.h"

// The caps on what servers send, as one settings file (etc/Limits.ini): how
// much an answer may unpack to, how deep a tree a server sent is walked, what
// a deep-information data answer may hold, how many rows an answer of the
// bond service adds to a calculator's lists, and how far a report layout's
// script may run. A missing key keeps its default.
namespace app {

struct TProgramLimits {
    tools::TUnzipLimits Unzip;
    int ServerTreeDepth = core::kDefaultServerTreeDepth;
    deepinfo::data::TZrF9ReadLimits F9Answers;
    int BondListRows = bond::base::kDefaultB1AnswerListRows;
    reportcentre::ui::TURCScriptLimits Scripts;
};

// The limits of AFile over the defaults. A value that is no number or lies
// outside its range keeps its default and adds one line to AProblems; an
// unreadable file keeps every default.
TProgramLimits ReadProgramLimits(const std::filesystem::path& AFile, std::vector<std::string>& AProblems);
// Makes them the program's: every later unzip, tree walk, data answer, bond
// answer and layout script.
void ApplyProgramLimits(const TProgramLimits& ALimits);
// Reads and applies the trusted Limits.ini (the user's own copy, then the
// installation's; a file a server pushed never raises a cap). The problems
// found, for the log.
std::vector<std::string> LoadProgramLimits();

}  // namespace app
