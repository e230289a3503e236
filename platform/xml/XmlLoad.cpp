/*
 * Turns XML bytes into a pugixml document, choosing the decoding from the encoding named in the
 * declaration. File loading reads everything into memory and passes through the text loader, so
 * both share the same decoding and parse errors.
 */
#include "platform/xml/XmlLoad.h"

#include <fstream>
#include <iterator>

#include "platform/text/Text.h"

namespace platform::xml {
namespace {

// The encoding named by the XML declaration at the start, or empty.
std::string declaredEncoding(std::string_view bytes) {
    // Only the first 200 bytes are searched; shorter input is taken whole.
    std::string_view head = bytes.substr(0, 200);
    while (!head.empty() &&
           (head.front() == ' ' || head.front() == '\t' || head.front() == '\r' || head.front() == '\n'))
        head.remove_prefix(1);
    if (head.substr(0, 5) != "<?xml")
        return {};
    // Cut at the end of the declaration, so an "encoding" attribute on a later element is not
    // mistaken for it.
    head = head.substr(0, head.find("?>"));
    const auto at = head.find("encoding");
    if (at == std::string_view::npos)
        return {};
    // Skips the 8 letters of "encoding"; from encoding="gbk" the rest goes on to yield gbk, which
    // the caller uppercases.
    std::string_view rest = head.substr(at + 8);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '='))
        rest.remove_prefix(1);
    if (rest.empty() || (rest.front() != '"' && rest.front() != '\''))
        return {};
    const char quote = rest.front();
    rest.remove_prefix(1);
    return std::string(rest.substr(0, rest.find(quote)));
}

}  // namespace

bool loadXmlText(pugi::xml_document& doc, std::string_view bytes, std::string* error, unsigned options) {
    const std::string enc = text::asciiUpper(declaredEncoding(bytes));
    pugi::xml_parse_result result;
    if (enc == "GB2312" || enc == "GBK" || enc == "GB18030" || enc == "CP936") {
        const std::string utf8 = text::cp936ToUtf8(bytes);
        // The encoding is stated outright because the converted text still carries its old
        // declaration.
        result = doc.load_buffer(utf8.data(), utf8.size(), options, pugi::encoding_utf8);
    } else {
        result = doc.load_buffer(bytes.data(), bytes.size(), options);
    }
    if (!result && error)
        *error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
    return static_cast<bool>(result);
}

bool loadXmlFile(pugi::xml_document& doc, const std::filesystem::path& path, std::string* error, unsigned options) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + path.string();
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error)
            *error = "cannot read " + path.string();
        return false;
    }
    if (!loadXmlText(doc, bytes, error, options)) {
        // The text loader has already filled *error, so the path is put in front of its message.
        if (error)
            *error = path.string() + ": " + *error;
        return false;
    }
    return true;
}

}  // namespace platform::xml
