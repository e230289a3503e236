/*
 * Loads the repo-term table from a zipped XML file and answers which term a code has.
 * LoadConfigFile unpacks the file and hands the XML to LoadFromStream, which fills the list
 * GetRepoTerm searches. Failures go to OnLog instead of the caller, so it must be set before
 * loading.
 */
#include "bond/calc/uZrBCRepoTerm.h"

#include <system_error>

#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"

namespace bond::calc {

namespace {

// 4 MiB, applied twice: to the file as read and to the XML unpacked from it, since a small zip can
// expand greatly.
constexpr std::size_t kMaxRepoTermFileBytes = std::size_t{4} << 20;

}  // namespace

void TZrBCRepoTerm::Log(const std::string& AText) const {
    if (OnLog)
        OnLog(AText);
}

void TZrBCRepoTerm::LoadConfigFile(const std::filesystem::path& AFile) {
    std::error_code ec;
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    if (!std::filesystem::is_regular_file(AFile, ec))
        return;
    const std::optional<std::string> zip = platform::file::readFile(AFile, kMaxRepoTermFileBytes);
    std::string xml, error;
    if (!zip) {
        Log("LoadConfigFile Error : the file cannot be read: " + AFile.string());
        return;
    }
    if (!tools::UnZipToStream(*zip, xml, &error, kMaxRepoTermFileBytes)) {
        FValueList.clear();
        Log("LoadConfigFile Error : " + error + " File: " + AFile.string());
        return;
    }
    LoadFromStream(xml);
}

void TZrBCRepoTerm::LoadFromStream(const std::string& AXml) {
    // Cleared before parsing, so each early return below leaves an empty table rather than old
    // entries.
    FValueList.clear();
    pugi::xml_document doc;
    std::string error;
    if (!platform::xml::loadXmlText(doc, AXml, &error)) {
        Log("LoadFromStream Error : " + error);
        return;
    }
    const pugi::xml_node root = doc.document_element();
    if (!root) {
        Log("LoadFromStream Error : no root element");
        return;
    }
    for (pugi::xml_node entry = root.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element)
            continue;
        // The entries read up to the limit are kept and stay usable.
        if (FValueList.size() >= kMaxRepoTermEntries) {
            Log("LoadFromStream Error : more than " + std::to_string(kMaxRepoTermEntries) + " entries");
            break;
        }
        // A missing attribute reads as "", so the entry is stored but GetRepoTerm passes over it
        // when the name is empty.
        FValueList.emplace_back(platform::text::asciiUpper(entry.attribute("n").value()),
                                platform::text::asciiUpper(entry.attribute("v").value()));
    }
}

// With the entry "R007" and "07", both "R007.IB" and "OR007.IB" give "07". As the first hit wins,
// a longer name must stand in the file before a shorter one it contains.
std::string TZrBCRepoTerm::GetRepoTerm(const std::string& AZelmCode) const {
    if (AZelmCode.empty())
        return {};
    for (const auto& [name, value] : FValueList)
        if (!name.empty() && AZelmCode.find(name) != std::string::npos)
            return value;
    return {};
}

}  // namespace bond::calc
