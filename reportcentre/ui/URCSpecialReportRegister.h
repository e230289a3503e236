#pragma once

namespace screener::engine {
class TQEZQLScripter;
}

namespace reportcentre::ui {

class TURCLayoutScript;

// The special reports' functions of every layout script: the finance-area
// tree and its codes, the user's name and company, and the calls that are
// accepted and do nothing here (they give 0).
void DefineURCSpecialReportFunctions(screener::engine::TQEZQLScripter& AScripter, TURCLayoutScript& AScript);

}  // namespace reportcentre::ui
