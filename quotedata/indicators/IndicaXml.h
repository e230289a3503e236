#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// File helpers of the indicator settings (loading is core::loadXmlFile):
// saving is core::saveXmlFile; finding installation files regardless of letter case, and
// keeping a copy of a damaged user file. Internal to quotedata/indicators.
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

}  // namespace indicators
