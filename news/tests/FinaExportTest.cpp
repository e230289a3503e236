// The information centre's files: a list as a workbook, an item as a text
// file and a Word document (read back from the package's bytes).
#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <map>
#include <pugixml.hpp>

#include "news/uZrFinaDocument.h"
#include "news/ui/uZrFinaExport.h"
#include "news/ui/uZrFinaGrid.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "testkit/TempDir.h"

namespace news::ui {
namespace {

// Binary mode keeps line ends and package bytes exactly as written. A file that cannot be opened
// reads as an empty string, which then fails the comparison in the test.
std::string ReadFile(const std::filesystem::path& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of a zip entry, found by its local header and inflated.
std::string ZipEntry(const std::string& AZip, const std::string& AName) {
    // Zip numbers are little-endian. The cast to unsigned char comes first because a plain char
    // may be signed, and a byte such as 0x90 would otherwise spread its sign over the upper bits.
    const auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(AZip[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(AZip[at + 1])) << 8;
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    // Walks from one local header to the next. Each has 30 fixed bytes before its name, and the
    // walk ends at the first signature that differs, normally that of the central directory.
    for (std::size_t at = 0; at + 30 <= AZip.size() && u32(at) == 0x04034b50;) {
        // Relies on the local header carrying both sizes. An entry that leaves them zero and puts
        // them after its data could neither be inflated nor stepped over here.
        const unsigned packed = u32(at + 18), size = u32(at + 22), nameLen = u16(at + 26), extra = u16(at + 28);
        const std::string name = AZip.substr(at + 30, nameLen);
        const std::size_t data = at + 30 + nameLen + extra;
        if (name == AName) {
            std::string out(size, '\0');
            z_stream z{};
            // Negative window bits select raw deflate, since a zip entry has no zlib header. The
            // compression method is not looked at, so the wanted entry has to be a deflated one.
            inflateInit2(&z, -15);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AZip.data() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = size;
            // One call is enough: all the input is present and the output already has the full
            // unpacked size.
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
            return out;
        }
        at = data + packed;
    }
    // An unknown name gives an empty string, which the XML parser in the test rejects for having
    // no root element.
    return {};
}

// The reserved characters are dropped, not replaced, so the neighbours close up. Full-width
// brackets are outside that set and survive.
TEST(FinaExport, TitlesBecomeFileNames) {
    EXPECT_EQ(RemoveInvalidFileNameChars("A/B:C*D?"), "ABCD");
    EXPECT_EQ(RemoveInvalidFileNameChars("\"a*b/c:d<e>f?g\\h|i\""), "abcdefghi");
    EXPECT_EQ(RemoveInvalidFileNameChars("公告（一）"), "公告（一）");
}

// Three rows under five columns, of which the first has no field and the last a blank caption.
// Nodes and columns keep the addresses of the members here, so an instance has to stay where it
// was built.
struct ListGrid {
    TZrFinaGird grid;
    TZrFinaInfoField date{2, false, "FDateTime", "日期"}, code{3, false, "FStockCode", "代码"},
        caption{5, false, "FCaption", "标题"};
    TZrRecordItem rows[3];
    ListGrid() {
        grid.LockUpdate();
        grid.Columns().AddColumn("序号");
        for (TZrFinaInfoField* f : {&date, &code, &caption})
            grid.Columns().AddColumn(f->FDisplayName)->Data = f;
        grid.Columns().AddColumn("  ")->Data = &caption;  // no caption: not exported
        const char* codes[] = {"000001", "600000", "000002"};
        for (int i = 0; i < 3; ++i) {
            rows[i].FCaption = "标题" + std::to_string(i);
            // The middle row alone has a snapshot address, so exactly one caption cell is expected
            // to carry a link.
            rows[i].FSnapShot = i == 1 ? "http://x/1.html" : "";
            auto* n = grid.Nodes().AddNode();
            n->Data = &rows[i];
            // Values are stored under the column's tag, not under its index.
            n->SetValue(grid.Columns().GetColumn(1)->Tag(), "2024-03-15");
            n->SetValue(grid.Columns().GetColumn(2)->Tag(), codes[i]);
            n->SetValue(grid.Columns().GetColumn(3)->Tag(), rows[i].FCaption);
        }
        grid.UnlockUpdate();
    }
};

TEST(FinaExport, AListSheetHasItsHeaderRowsAndSourceLine) {
    ListGrid g;
    const std::vector<TZrListCell> cells = ListSheetCells(g.grid);
    std::map<std::pair<int, int>, TZrListCell> cell;
    for (const TZrListCell& c : cells)
        cell[{c.Row, c.Col}] = c;
    // Indexing the map inserts an empty cell where there was none, so a position must not be read
    // through this before its absence is checked with the next lambda.
    const auto at = [&](int r, int c) { return cell[{r, c}]; };
    const auto has = [&](int r, int c) { return cell.count({r, c}) != 0; };
    EXPECT_EQ(at(0, 0).Text, "日期");
    EXPECT_EQ(at(0, 2).Text, "标题");
    // The blank caption leaves no header cell. The serial column is missing too, which is why the
    // date is in sheet column 0.
    EXPECT_EQ(has(0, 3), false);
    EXPECT_EQ(at(1, 1).Text, "000001");  // a code keeps its zeros
    EXPECT_EQ(at(3, 2).Text, "标题2");
    EXPECT_EQ(at(2, 2).Link, "http://x/1.html");
    EXPECT_TRUE(at(2, 1).Link.empty());
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(has(4, col), false);  // one empty row
    // Row 5 follows from one header, three rows and one empty line.
    EXPECT_EQ(at(5, 0).Text, "数据来源：Zelm资讯");
}

TEST(FinaExport, AListIsWrittenAsAWorkbook) {
    testkit::TempDir dir("export");
    ListGrid g;
    std::vector<std::filesystem::path> opened;
    // Stands in for the file dialog: it checks the proposed name and extension and picks a file in
    // the proposed folder. The test does not create that Export folder itself.
    FinaUiHooks().SaveFile = [&](QWidget*, const TZrFinaSaveDialog& d) {
        EXPECT_EQ(d.FileName, "Zelm.NET新闻公告列表");
        EXPECT_EQ(d.DefaultExt, "xls");
        return d.InitialDir / "list.xls";
    };
    FinaUiHooks().OpenFile = [&](const std::filesystem::path& f) {
        opened.push_back(f);
        return true;
    };
    EXPECT_TRUE(ExportListToExcel(nullptr, dir / "Export", g.grid, nullptr));
    EXPECT_EQ(DocumentKindOfFile(dir / "Export/list.xls"), TZrDocumentKind::OfficeBinary);
    EXPECT_EQ(opened, std::vector<std::filesystem::path>{dir / "Export/list.xls"});
    // A path of blanks counts as a cancelled dialog, and the export reports false.
    FinaUiHooks().SaveFile = [](QWidget*, const TZrFinaSaveDialog&) { return std::filesystem::path("  "); };
    EXPECT_FALSE(ExportListToExcel(nullptr, dir / "Export", g.grid, nullptr));
    ResetFinaUiHooks();
}

// Checks the info line in both forms: the text file gives source and date a line each, while the
// Word document joins them in its second paragraph with two blanks.
TEST(FinaExport, AnItemAsTextAndAsADocument) {
    testkit::TempDir dir("item");
    TZrRecordItem item;
    item.FCaption = "公告";
    item.FSource = "新华社";
    item.FDateTime = 45366;  // 2024-03-15
    SaveItemAsText(nullptr, item, "正文", dir / "a.txt", false);
    EXPECT_EQ(ReadFile(dir / "a.txt"), "公告\n来源：新华社\n日期：2024-03-15\n\n\n正文\n");

    // Without source, date and author the info line is empty.
    TZrRecordItem bare;
    bare.FCaption = "标题";
    EXPECT_EQ(ItemWordParagraphs(bare, "x")[1].Text, "");
    EXPECT_EQ(ItemWordParagraphs(item, "x")[1].Text, "来源：新华社  日期：2024-03-15");

    // A long content reaches the document whole.
    std::string text;
    while (text.size() < 30000)
        text += "资讯正文。";  // 3 bytes a character: 10,000 characters
    ExportItemToWord(nullptr, item, text, dir / "a.docx", false);
    const std::string zip = ReadFile(dir / "a.docx");
    EXPECT_EQ(DocumentKindOfFile(dir / "a.docx"), TZrDocumentKind::OfficeXml);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(ZipEntry(zip, "word/document.xml").c_str()));
    std::vector<std::string> paragraphs;
    for (pugi::xpath_node p : doc.select_nodes("//w:p")) {
        // A paragraph's text may be spread over several text elements, so they are joined before
        // the comparison.
        std::string all;
        for (pugi::xpath_node t : p.node().select_nodes(".//w:t"))
            all += t.node().text().get();
        paragraphs.push_back(all);
    }
    // An assertion that stops the test, because the paragraphs are indexed right after it.
    ASSERT_EQ(paragraphs.size(), 4u);
    EXPECT_EQ(paragraphs[0], "公告");
    EXPECT_EQ(paragraphs[3], text);
    EXPECT_NE(ZipEntry(zip, "[Content_Types].xml").find("wordprocessingml"), std::string::npos);
}

}  // namespace
}  // namespace news::ui
