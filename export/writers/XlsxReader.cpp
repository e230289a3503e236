/*
 * Turns an .xlsx package into sheets held in memory. The shared strings and the relationship
 * targets are gathered first, because cells refer to strings by index and sheets to their parts by
 * id; each sheet's part is then walked row by row into its two maps. After loading, the lookups
 * need neither the package nor its XML. Input that is refused throws EReadError from within the
 * load, so a caller gets a whole workbook or none.
 */
#include "export/writers/XlsxReader.h"

#include <pugixml.hpp>

#include <cstdlib>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "outside/tools/ZipReader.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace exportwriters {

namespace {

// The largest sheet the format allows.
constexpr int kXlsxMaxRow = 1048576, kXlsxMaxColumn = 16384;
// A workbook part larger than this is no input of this program.
constexpr std::size_t kXlsxMaxPart = std::size_t{64} << 20;

[[noreturn]] void XlsxFail(const std::string& AName, const std::string& AReason) {
    throw EReadError(AName + ": " + AReason);
}

// AName is the workbook shown in the message, APart the entry inside it. The parser works on its
// own copy of the buffer, so the document stays valid after the local bytes are gone.
pugi::xml_document XlsxPart(const tools::TZipReader& AZip, const std::string& APart, const std::string& AName) {
    std::string bytes, error;
    if (!AZip.Read(APart, bytes, &error, kXlsxMaxPart))
        XlsxFail(AName, APart + ": " + error);
    pugi::xml_document doc;
    // By default pugixml drops text made of white space alone; parse_ws_pcdata keeps it, so a
    // string item holding one blank stays a blank.
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata))
        XlsxFail(AName, APart + " is no XML");
    return doc;
}

// The text of a string item: its plain text, or its rich runs joined
// (phonetic runs left out).
std::string XlsxItemText(pugi::xml_node AItem) {
    // A direct t child wins, and runs are joined only when there is none. A null node, as from a
    // cell without an is child, gives an empty text.
    if (pugi::xml_node t = AItem.child("t"))
        return t.text().as_string();
    std::string out;
    for (pugi::xml_node run = AItem.child("r"); run; run = run.next_sibling("r"))
        out += run.child("t").text().as_string();
    return out;
}

double XlsxNumber(std::string_view AValue, const std::string& AName) {
    const std::optional<double> number = platform::text::parseDecimal(AValue);
    if (!number)
        XlsxFail(AName, "the number \"" + std::string(AValue) + "\" cannot be read");
    return *number;
}

// A part named in a relationship, relative to xl/ unless absolute.
std::string XlsxTarget(std::string_view ATarget) {
    // Entry names in the package have no leading slash: "/xl/worksheets/sheet1.xml" just loses it,
    // while "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    if (!ATarget.empty() && ATarget.front() == '/')
        return std::string(ATarget.substr(1));
    return "xl/" + std::string(ATarget);
}

}  // namespace

// The letters form a base-26 number whose digits run from 1 to 26. For "AB12", A gives 1 and B
// gives 1 * 26 + 2 = 28, so the result is (12, 28). Lower-case letters and dollar signs are not
// accepted.
std::pair<int, int> XlsxCellRef(std::string_view ARef) {
    std::size_t i = 0;
    long column = 0, row = 0;
    // The test on column ends the loop once the limit is passed, so a long run of letters cannot
    // overflow; the value then fails the range check below. The digit loop guards row in the same
    // way.
    for (; i < ARef.size() && ARef[i] >= 'A' && ARef[i] <= 'Z' && column <= kXlsxMaxColumn; ++i)
        column = column * 26 + (ARef[i] - 'A' + 1);
    const std::size_t digits = i;
    for (; i < ARef.size() && ARef[i] >= '0' && ARef[i] <= '9' && row <= kXlsxMaxRow; ++i)
        row = row * 10 + (ARef[i] - '0');
    // In turn: no letters, no digits, something left over, then the ranges. "B0" fails because
    // rows start at 1.
    if (digits == 0 || i == digits || i != ARef.size() || column > kXlsxMaxColumn || row < 1 || row > kXlsxMaxRow)
        return {0, 0};
    return {static_cast<int>(row), static_cast<int>(column)};
}

std::string TXlsxSheet::Cell(int ARow, int AColumn) const {
    const auto it = Cells.find({ARow, AColumn});
    return it == Cells.end() ? std::string() : it->second;
}

TXlsxWorkbook TXlsxWorkbook::Load(const std::filesystem::path& AFile) {
    const std::string name = AFile.filename().string();
    const std::optional<std::string> bytes = platform::file::readFile(AFile, kXlsxMaxPart);
    if (!bytes)
        XlsxFail(name, "the file cannot be read");
    return FromBytes(*bytes, name);
}

// The package is read entirely within this call, so ABytes need not outlive it.
TXlsxWorkbook TXlsxWorkbook::FromBytes(std::string_view ABytes, const std::string& AName) {
    tools::TZipReader zip;
    std::string error;
    if (!zip.Open(ABytes, &error))
        XlsxFail(AName, error);
    if (!zip.Has("xl/workbook.xml"))
        XlsxFail(AName, "the file is no workbook");

    // This part is optional: without it the list stays empty, and a cell of type "s" then fails
    // the index check.
    std::vector<std::string> shared;
    if (zip.Has("xl/sharedStrings.xml")) {
        const pugi::xml_document doc = XlsxPart(zip, "xl/sharedStrings.xml", AName);
        // An item with an empty text is kept too, since cells count positions and a skipped item
        // would shift those after it.
        for (pugi::xml_node si = doc.child("sst").child("si"); si; si = si.next_sibling("si"))
            shared.push_back(XlsxItemText(si));
    }
    // Maps a relationship id to the full entry name. Relationships of every kind are recorded; of
    // two with the same id the later wins.
    std::map<std::string, std::string> targets;
    if (zip.Has("xl/_rels/workbook.xml.rels")) {
        const pugi::xml_document rels = XlsxPart(zip, "xl/_rels/workbook.xml.rels", AName);
        for (pugi::xml_node r = rels.child("Relationships").child("Relationship"); r;
             r = r.next_sibling("Relationship"))
            targets[r.attribute("Id").as_string()] = XlsxTarget(r.attribute("Target").as_string());
    }

    TXlsxWorkbook book;
    book.FName = AName;
    const pugi::xml_document workbook = XlsxPart(zip, "xl/workbook.xml", AName);
    for (pugi::xml_node s = workbook.child("workbook").child("sheets").child("sheet"); s; s = s.next_sibling("sheet")) {
        TXlsxSheet sheet;
        sheet.Name = s.attribute("name").as_string();
        // The attribute is looked up with its prefix as written, because pugixml does not resolve
        // namespaces. A sheet without the attribute finds no target and is refused.
        const auto target = targets.find(s.attribute("r:id").as_string());
        if (target == targets.end())
            XlsxFail(AName, "the sheet \"" + sheet.Name + "\" has no part");
        const pugi::xml_document part = XlsxPart(zip, target->second, AName);
        // Carries the last row number, so a row without its own follows on: after row 5 comes 6.
        // The column below does the same for cells, restarting in each row.
        int row = 0;
        for (pugi::xml_node r = part.child("worksheet").child("sheetData").child("row"); r; r = r.next_sibling("row")) {
            row = r.attribute("r") ? r.attribute("r").as_int() : row + 1;
            if (row < 1 || row > kXlsxMaxRow)
                XlsxFail(AName, "a row number is out of range");
            int column = 0;
            for (pugi::xml_node c = r.child("c"); c; c = c.next_sibling("c")) {
                if (pugi::xml_attribute ref = c.attribute("r")) {
                    // A malformed reference comes back as (0, 0) and row is at least 1 here, so
                    // this one comparison rejects both a bad reference and a cell of another row.
                    const auto [cellRow, cellColumn] = XlsxCellRef(ref.as_string());
                    if (cellRow != row)
                        XlsxFail(AName, std::string("the cell reference \"") + ref.as_string() + "\" is wrong");
                    column = cellColumn;
                } else if (++column > kXlsxMaxColumn) {
                    XlsxFail(AName, "a column number is out of range");
                }
                const std::string type = c.attribute("t").as_string();
                const std::string value = c.child("v").text().as_string();
                std::string text;
                if (type == "s") {
                    // The default of -1 makes a cell without a value fail the check instead of
                    // silently taking the first string.
                    const int index = c.child("v").text().as_int(-1);
                    if (index < 0 || index >= static_cast<int>(shared.size()))
                        XlsxFail(AName, "a shared string is missing");
                    text = shared[static_cast<std::size_t>(index)];
                } else if (type == "inlineStr") {
                    text = XlsxItemText(c.child("is"));
                } else if (type == "b") {
                    text = value == "1" ? "TRUE" : "FALSE";
                    sheet.Numbers[{row, column}] = value == "1" ? 1 : 0;
                } else if (type == "str" || type == "e") {
                    // Formula texts and error values stay texts and get no entry in Numbers, even
                    // when they look like numbers.
                    text = value;
                } else if (!value.empty()) {
                    // Any other type is read as a number; the text is formatted from the parsed
                    // double, so "1.50" is kept as "1.5". A cell that has only a style has no
                    // value and leaves no entry.
                    const double number = XlsxNumber(value, AName);
                    text = core::format::FloatToStr(number);
                    sheet.Numbers[{row, column}] = number;
                }
                // Empty texts are not stored, since Cell answers an absent entry with an empty
                // text anyway.
                if (!text.empty())
                    sheet.Cells[{row, column}] = std::move(text);
            }
        }
        book.FSheets.push_back(std::move(sheet));
    }
    if (book.FSheets.empty())
        XlsxFail(AName, "the workbook has no sheets");
    return book;
}

// The reference points into this workbook and is valid only as long as its list of sheets is.
const TXlsxSheet& TXlsxWorkbook::Sheet(int AIndex) const {
    if (AIndex < 1 || AIndex > SheetCount())
        XlsxFail(FName, "the workbook has no sheet " + std::to_string(AIndex));
    return FSheets[static_cast<std::size_t>(AIndex - 1)];
}

// The first match in workbook order is returned, as a pointer into this workbook's own list.
const TXlsxSheet* TXlsxWorkbook::SheetByName(std::string_view AName) const {
    for (const TXlsxSheet& s : FSheets)
        if (s.Name == AName)
            return &s;
    return nullptr;
}

}  // namespace exportwriters
