/*
 * Builds a whole workbook in memory as a byte string. The sheets become XML parts in one pass,
 * which also gathers the texts for the shared string table, so that table is written after the
 * last sheet. The parts then go to the archive writer, which copies them uncompressed and notes
 * where each one starts, because the directory at the end has to point back at them. Nothing is
 * kept between calls, and the same input gives the same bytes.
 */
#include "testkit/XlsxFixture.h"
#include "testkit/NumberTexts.h"

#include <zlib.h>

#include <cstdlib>

namespace testkit {

namespace {

// Low byte first, as the zip format wants, whatever the byte order of the host.
void fixturePut16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// The low half goes first, so 0x04034b50 comes out as the bytes 50 4B 03 04.
void fixturePut32(std::string& out, unsigned long v) {
    fixturePut16(out, static_cast<unsigned>(v & 0xFFFF));
    fixturePut16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

// Works byte by byte, which leaves UTF-8 text whole, since the bytes of its longer sequences are
// never one of these three characters.
std::string fixtureEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// True if the parser stops exactly at the end of the text: 12.5 is a number, 12.5% is not. The
// empty text is refused first, because there the end is also the start.
bool fixtureIsNumber(const std::string& text) {
    if (text.empty())
        return false;
    char* end = nullptr;
    testkit::strtodC(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Column letters have no zero digit, so one is taken off before each division. Index 25 gives n =
// 26 and Z; index 26 gives n = 27, which yields A and leaves n = 1, which yields another A: AA.
std::string fixtureColumn(std::size_t index) {
    std::string name;
    for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

}  // namespace

// Writes the entries, then the central directory gathered alongside, then the end record. These
// are plain zip records without the 64-bit extensions, so sizes and offsets have to fit in 32 bits
// and the number of entries in 16.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out, central;
    for (const auto& [name, bytes] : entries) {
        const unsigned long crc =
            crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        // Taken before the local header is written, since the directory points at the header and
        // not at the bytes after it.
        const unsigned long offset = out.size();
        fixturePut32(out, 0x04034b50);
        fixturePut16(out, 10);
        fixturePut16(out, 0x0800);  // UTF-8 names
        fixturePut16(out, 0);       // stored
        // A fixed time stamp, repeated in the directory, keeps the clock out of the result.
        fixturePut32(out, 0x00210000);
        fixturePut32(out, crc);
        fixturePut32(out, bytes.size());
        fixturePut32(out, bytes.size());
        fixturePut16(out, static_cast<unsigned>(name.size()));
        fixturePut16(out, 0);
        out += name;
        out += bytes;
        fixturePut32(central, 0x02014b50);
        fixturePut16(central, 20);
        fixturePut16(central, 10);
        fixturePut16(central, 0x0800);
        fixturePut16(central, 0);
        fixturePut32(central, 0x00210000);
        fixturePut32(central, crc);
        fixturePut32(central, bytes.size());
        fixturePut32(central, bytes.size());
        fixturePut16(central, static_cast<unsigned>(name.size()));
        fixturePut16(central, 0);
        fixturePut16(central, 0);
        fixturePut16(central, 0);
        fixturePut16(central, 0);
        fixturePut32(central, 0);
        fixturePut32(central, offset);
        central += name;
    }
    const unsigned long at = out.size();
    out += central;
    fixturePut32(out, 0x06054b50);
    fixturePut16(out, 0);
    fixturePut16(out, 0);
    fixturePut16(out, static_cast<unsigned>(entries.size()));
    fixturePut16(out, static_cast<unsigned>(entries.size()));
    fixturePut32(out, central.size());
    fixturePut32(out, at);
    fixturePut16(out, 0);
    return out;
}

std::string xlsxWorkbook(const std::vector<XlsxFixtureSheet>& sheets) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::vector<std::pair<std::string, std::string>> parts;
    std::string types =
        head +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/sharedStrings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    std::string book = head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheets>";
    std::string rels = head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::vector<std::string> strings;
    std::vector<std::pair<std::string, std::string>> sheetParts;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        // Ids count from 1, and the same number ties together the sheet's entry in the workbook,
        // its relationship and its file name.
        const std::string id = std::to_string(s + 1);
        book += "<sheet name=\"" + fixtureEscape(sheets[s].name) + "\" sheetId=\"" + id + "\" r:id=\"rId" + id + "\"/>";
        rels += "<Relationship Id=\"rId" + id +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet" +
                id + ".xml\"/>";
        types += "<Override PartName=\"/xl/worksheets/sheet" + id +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        std::string data = head + "<worksheet xmlns=\"" + main + "\"><sheetData>";
        for (std::size_t r = 0; r < sheets[s].rows.size(); ++r) {
            data += "<row r=\"" + std::to_string(r + 1) + "\">";
            for (std::size_t c = 0; c < sheets[s].rows[r].size(); ++c) {
                const std::string& text = sheets[s].rows[r][c];
                // The column still counts, as the reference is made from the index: after an empty
                // first cell the next one is B1.
                if (text.empty())
                    continue;
                const std::string ref = fixtureColumn(c) + std::to_string(r + 1);
                if (fixtureIsNumber(text)) {
                    data += "<c r=\"" + ref + "\"><v>" + text + "</v></c>";
                } else {
                    // The cell holds the index its text is about to get, so the size has to be
                    // read before the push. A text that comes twice is stored twice.
                    data += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(strings.size()) + "</v></c>";
                    strings.push_back(text);
                }
            }
            data += "</row>";
        }
        data += "</sheetData></worksheet>";
        sheetParts.emplace_back("xl/worksheets/sheet" + id + ".xml", data);
    }
    // The string table takes the first relationship id after the sheets: rId3 for two sheets.
    const std::string sstId = std::to_string(sheets.size() + 1);
    rels += "<Relationship Id=\"rId" + sstId +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"sharedStrings.xml\"/></Relationships>";
    book += "</sheets></workbook>";
    std::string sst = head + "<sst xmlns=\"" + main + "\" count=\"" + std::to_string(strings.size()) + "\">";
    for (const std::string& text : strings)
        sst += "<si><t>" + fixtureEscape(text) + "</t></si>";
    sst += "</sst>";
    types += "</Types>";
    parts.emplace_back("[Content_Types].xml", types);
    parts.emplace_back("_rels/.rels", head +
                                          "<Relationships "
                                          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                          "<Relationship Id=\"rId1\" "
                                          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                          "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    parts.emplace_back("xl/workbook.xml", book);
    parts.emplace_back("xl/_rels/workbook.xml.rels", rels);
    parts.emplace_back("xl/sharedStrings.xml", sst);
    for (auto& p : sheetParts)
        parts.push_back(std::move(p));
    return storedZip(parts);
}

}  // namespace testkit
