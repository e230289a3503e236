#include "platform/paths/PushedEtcFiles.h"

#include <fstream>
#include <string>
#include <system_error>

#include <pugixml.hpp>

#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"

namespace platform::paths {
namespace {

// The file server's list of system data files (the file-list downloader
// asks for these unless SysConfig.ini names others), of which the program
// reads those below, and the comparison server's configurations. Anything
// not listed is read from the installation or the user's own copy only.
constexpr PushedEtcFile kPushed[] = {
    {"CNTRADEDATES.DAT", EtcFormat::Text},
    {"CURRENCY.DAT", EtcFormat::Text},
    {"INDEXSECTORS.DAT", EtcFormat::Text},
    {"RelatedSymbols.dat", EtcFormat::Text},
    {"secbasicdelt.dat", EtcFormat::Text},
    {"secbasichis.dat", EtcFormat::Text},
    {"SectorElementDelt.dat", EtcFormat::Text},
    {"SectorElementHis.dat", EtcFormat::Text},
    {"stocksplit.dat", EtcFormat::Text},
    {"sysgrp.xml", EtcFormat::Xml},
    {"Base/CHARDWORD.CONFIG", EtcFormat::Text},
    {"SysConfig.ini", EtcFormat::Ini},
    {"fundCompare/FundCompare.xml", EtcFormat::Xml},
    {"fundCompare/BrokerCompare.xml", EtcFormat::Xml},
    {"fundCompare/PrivateSunScreenCompare.xml", EtcFormat::Xml},
};

// The path as the table writes it: '/' separators, no leading one, no "."
// parts.
std::string tableForm(std::string_view rel) {
    std::string out;
    for (const auto& part : fromWindowsPath(rel).relative_path().lexically_normal()) {
        const std::string s = part.string();
        if (s.empty() || s == ".")
            continue;
        if (!out.empty())
            out += '/';
        out += s;
    }
    return out;
}

// The file's bytes when it is a regular file within the cap.
bool readCapped(const std::filesystem::path& file, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxPushedEtcBytes)
        return false;
    std::ifstream in(file, std::ios::binary);
    out.assign(static_cast<std::size_t>(size), '\0');
    return in.read(out.data(), static_cast<std::streamsize>(size)) && in.gcount() == static_cast<std::streamsize>(size);
}

bool hasSectionLine(std::string_view text) {
    for (std::string_view line : text::splitLines(text)) {
        line = text::trim(line);
        if (line.size() >= 3 && line.front() == '[' && line.back() == ']')
            return true;
    }
    return false;
}

}  // namespace

std::span<const PushedEtcFile> pushedEtcFiles() { return kPushed; }

const PushedEtcFile* pushedEtcFile(std::string_view rel) {
    const std::string wanted = tableForm(rel);
    for (const PushedEtcFile& entry : kPushed)
        if (text::asciiEqualNoCase(entry.Path, wanted))
            return &entry;
    return nullptr;
}

bool parsesAs(const std::filesystem::path& file, const PushedEtcFile& entry) {
    std::string bytes;
    if (!readCapped(file, bytes))
        return false;
    switch (entry.Format) {
        case EtcFormat::Text:
            return bytes.find('\0') == std::string::npos;
        case EtcFormat::Ini:
            return bytes.find('\0') == std::string::npos && hasSectionLine(bytes);
        case EtcFormat::Xml: {
            pugi::xml_document doc;
            return xml::loadXmlText(doc, bytes) && doc.document_element();
        }
    }
    return false;
}

}  // namespace platform::paths
