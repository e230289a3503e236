/*
 * Checks that a Word package keeps its other content when table cells are changed, that bad input
 * raises EReadError, and that a writer can put its paragraphs into an existing template. The first
 * test builds its package in memory with the writer, the last one needs the shipped template.
 * Saved documents are loaded again and judged by their XML and their parts, not by the object that
 * wrote them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/contracts/ZrExceptions.h"
#include "export/writers/DocxTemplate.h"
#include "export/writers/DocxWriter.h"
#include "outside/tools/ZipReader.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/XlsxFixture.h"

using namespace exportwriters;

namespace {

// A document of a paragraph and two tables, the second of 2 x 3 cells.
std::string TwoTables() {
    TDocxWriter writer;
    TDocxParagraph title;
    title.Text = "标题";
    writer.AddParagraph(title);
    writer.AddTable({{{{"a"}}}});
    // Cell (2, 2) of this table holds 旧, the value the first test replaces.
    writer.AddTable({{{{"名称"}, {"收盘"}, {"涨跌"}}, {{"沪深300"}, {"旧"}, {"-"}}}});
    return writer.Package();
}

}  // namespace

TEST(DocxTemplate, CellsAreFilledAndTheOtherPartsKept) {
    TDocxTemplate doc = TDocxTemplate::FromBytes(TwoTables(), "t.docx");
    // Table, row and column all count from 1.
    EXPECT_EQ(doc.TableCell(2, 2, 2), "旧");
    ASSERT_TRUE(doc.SetTableCell(2, 2, 2, "2345.67"));
    ASSERT_TRUE(doc.SetTableCell(2, 2, 3, "+12.3"));
    // One index at a time is out of range: table 3 of 2, row 3 of 2, column 4 of 3, then table 0.
    // The setter answers false and neither throws nor adds cells.
    EXPECT_FALSE(doc.SetTableCell(3, 1, 1, "x"));
    EXPECT_FALSE(doc.SetTableCell(2, 3, 1, "x"));
    EXPECT_FALSE(doc.SetTableCell(2, 1, 4, "x"));
    EXPECT_FALSE(doc.SetTableCell(0, 1, 1, "x"));

    testkit::TempDir dir("docxtemplate");
    doc.SaveAs(dir / "out.docx");
    // Loading from disk proves that the changes reached the saved package; the cells and the title
    // that were not set must come back as they were.
    const TDocxTemplate back = TDocxTemplate::Load(dir / "out.docx");
    EXPECT_EQ(back.TableCell(2, 2, 2), "2345.67");
    EXPECT_EQ(back.TableCell(2, 2, 3), "+12.3");
    EXPECT_EQ(back.TableCell(2, 1, 1), "名称");
    EXPECT_EQ(back.TableCell(1, 1, 1), "a");
    EXPECT_NE(back.DocumentXml().find("标题"), std::string::npos);

    tools::TZipReader original, saved;
    // Both packages are kept in variables so that their bytes are still there when the readers
    // list the names. TwoTables builds a fresh, unchanged package for the comparison.
    const std::string before = TwoTables(), after = back.Package();
    ASSERT_TRUE(original.Open(before));
    ASSERT_TRUE(saved.Open(after));
    // Only the part names are compared, not their contents.
    EXPECT_EQ(saved.Names(), original.Names());
}

TEST(DocxTemplate, BadPackagesRaise) {
    // Three ways to fail: no zip at all, a zip without the document part, and a document part
    // whose XML breaks off.
    EXPECT_THROW(TDocxTemplate::FromBytes("text", "t.docx"), EReadError);
    EXPECT_THROW(TDocxTemplate::FromBytes(testkit::storedZip({{"xl/workbook.xml", "<w/>"}}), "t.docx"), EReadError);
    EXPECT_THROW(TDocxTemplate::FromBytes(testkit::storedZip({{"word/document.xml", "<w:document"}}), "t.docx"),
                 EReadError);
    testkit::TempDir dir("docxtemplate");
    EXPECT_THROW(TDocxTemplate::Load(dir / "none.docx"), EReadError);
}

// A document written into the shipped news template: the template's styles,
// footer and margins stay, its body gives way, and the package is a document.
TEST(DocxTemplate, AWriterFillsATemplatesPackage) {
    TDocxWriter writer;
    writer.AddParagraph({"标题", "黑体", 24, TDocxAlign::Center});
    writer.AddParagraph({"正文一段。", "宋体", 21, TDocxAlign::Left});
    testkit::TempDir dir("docxtemplate");
    const std::filesystem::path shipped = testkit::sourceDir() / "etc" / "financeinfo" / "newstemplate.dotx";
    // Both passes use the same writer and the same output name, so the second replaces the first
    // file.
    for (const bool landscape : {false, true}) {
        writer.Landscape = landscape;
        writer.SaveAs(dir / "news.docx", shipped);
        const TDocxTemplate written = TDocxTemplate::Load(dir / "news.docx");
        const std::string& xml = written.DocumentXml();
        EXPECT_NE(xml.find("正文一段。"), std::string::npos);
        EXPECT_NE(xml.find("w:footerReference"), std::string::npos);
        EXPECT_NE(xml.find("w:left=\"1800\""), std::string::npos);
        // Works in both directions: the word must appear in the landscape pass and be absent from
        // the portrait one.
        EXPECT_EQ(xml.find("landscape") != std::string::npos, landscape);
        tools::TZipReader zip;
        const std::string package = written.Package();
        ASSERT_TRUE(zip.Open(package));
        std::string types, styles;
        // A template declares its main part with another content type than a document. Both are
        // checked, so adding the document type while leaving the template's in place would fail.
        ASSERT_TRUE(zip.Read("[Content_Types].xml", types));
        EXPECT_NE(types.find("wordprocessingml.document.main+xml"), std::string::npos);
        EXPECT_EQ(types.find("template.main"), std::string::npos);
        EXPECT_TRUE(zip.Read("word/styles.xml", styles));
        EXPECT_TRUE(zip.Has("word/footer1.xml"));
    }
    // The failure lies in reading the template, hence a read error although the call is a save.
    EXPECT_THROW(writer.SaveAs(dir / "bad.docx", dir / "missing.dotx"), EReadError);
}
