#include "quotedata/indicators/IndicaXml.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace indicators {

void newConfigurationDocument(pugi::xml_document& doc) {
    doc.reset();
    doc.load_string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><configuration/>",
                    pugi::parse_default | pugi::parse_declaration);
}

fs::path backUpFile(const fs::path& file) {
    const fs::path copy = file.string() + ".bak";
    std::error_code ec;
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
    return ec ? fs::path() : copy;
}

void SettingsFiles::SetUserPath(const fs::path& Value) {
    FThread.check();
    FUserPath = Value;
    std::error_code ec;
    fs::create_directories(FUserPath, ec);
    if (ec)
        log("cannot create " + FUserPath.string() + ": " + ec.message());
}

void SettingsFiles::log(const std::string& line) const {
    if (FLog)
        FLog(FLogTag + ": " + line);
}

bool nameIs(const pugi::xml_node& node, std::string_view lowerName) {
    return node.type() == pugi::node_element && platform::text::asciiLower(node.name()) == lowerName;
}

int32_t intAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return 0;
    // A value that is not a whole number in range counts as 0.
    const char* s = a.value();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return 0;
    return static_cast<int32_t>(v);
}

}  // namespace indicators
