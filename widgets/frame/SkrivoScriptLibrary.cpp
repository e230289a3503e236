#include "widgets/frame/SkrivoScriptLibrary.h"

#include "outside/Skrivo/Skrivo.h"

namespace widgets {

std::string TSkrivoScriptLibrary::HQEvalStr(const std::string& AUtf8Script) { return ::HQEvalStr(AUtf8Script.c_str()); }

const char* TSkrivoScriptLibrary::DeSpt(const std::string&) { return nullptr; }

void TSkrivoScriptLibrary::FreeSpt(const char*) {}

}  // namespace widgets
