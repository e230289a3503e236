/*
 * Opens the calculators' log through the module record below and sends it debug lines marked "BC".
 */
#include "bond/calc/uZrBCLog.h"

namespace bond::calc {

const base::TZrB1Module kBCModule{"BC", "", "BC", "BC1", "BC", "BC"};

std::shared_ptr<base::TZrB1Log> TZrBCLog::CreateLog() { return base::B1ModuleLog(kBCModule); }

void TZrBCLog::Add(const std::string& AText) { CreateLog()->SendDebugMessage(AText, kBCModuleName, true); }

}  // namespace bond::calc
