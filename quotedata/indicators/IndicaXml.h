#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// File helpers of the indicator settings (loading is core::loadXmlFile):
// saving their XML documents, finding installation files regardless of letter case, and
// keeping a copy of a damaged user file. Internal to quotedata/indicators.
namespace indicators {

// Receives one line of diagnostics (why a settings file was not used).
using LogProc = std::function<void(const std::string&)>;

// Writes the document in UTF-8 through a temporary file and a rename, so a
// failed write never leaves half a file; a read-only file is made writable
// first. Returns false with a reason when it cannot.
bool saveXmlFile(const pugi::xml_document& doc, const std::filesystem::path& file, std::string& error);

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
