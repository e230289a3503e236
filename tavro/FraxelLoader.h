#pragma once

#include "tavro/FraxelFactors.h"

#include <cstdint>
#include <filesystem>

// The outside decimal-point library: when it loads and initialises, its
// factor replaces the built-in decimal rules for every scaled field value.
namespace tavro {

// File name of the library next to the client library, and the code rules
// file it reads, relative to the same folder.
constexpr const char* kFraxelLibraryName = "FraxelInterface.dll";  // libFraxelInterface.so
constexpr const char* kCodeRuleFile = "../etc/tavro/CodeRule.cfg";

// Loads the library from `folder`; a missing library, a missing function or
// a failed initialisation leaves the built-in rules in force, silently.
void LoadFraxel(const std::filesystem::path& folder);
void UnloadFraxel();

}  // namespace tavro
