#include <gtest/gtest.h>

#include <string>

#include "core/contracts/ZrExceptions.h"
#include "export/writers/DocxTemplate.h"
#include "export/writers/DocxWriter.h"
#include "outside/tools/ZipReader.h"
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
    writer.AddTable({{{{"名称"}, {"收盘"}, {"涨跌"}}, {{"沪深300"}, {"旧"}, {"-"}}}});
    return writer.Package();
}

}  // namespace

TEST(DocxTemplate, CellsAreFilledAndTheOtherPartsKept) {
    TDocxTemplate doc = TDocxTemplate::FromBytes(TwoTables(), "t.docx");
    EXPECT_EQ(doc.TableCell(2, 2, 2), "旧");
    ASSERT_TRUE(doc.SetTableCell(2, 2, 2, "2345.67"));
    ASSERT_TRUE(doc.SetTableCell(2, 2, 3, "+12.3"));
    EXPECT_FALSE(doc.SetTableCell(3, 1, 1, "x"));
    EXPECT_FALSE(doc.SetTableCell(2, 3, 1, "x"));
    EXPECT_FALSE(doc.SetTableCell(2, 1, 4, "x"));
    EXPECT_FALSE(doc.SetTableCell(0, 1, 1, "x"));

    testkit::TempDir dir("docxtemplate");
    doc.SaveAs(dir / "out.docx");
    const TDocxTemplate back = TDocxTemplate::Load(dir / "out.docx");
    EXPECT_EQ(back.TableCell(2, 2, 2), "2345.67");
    EXPECT_EQ(back.TableCell(2, 2, 3), "+12.3");
    EXPECT_EQ(back.TableCell(2, 1, 1), "名称");
    EXPECT_EQ(back.TableCell(1, 1, 1), "a");
    EXPECT_NE(back.DocumentXml().find("标题"), std::string::npos);

    tools::TZipReader original, saved;
    const std::string before = TwoTables(), after = back.Package();
    ASSERT_TRUE(original.Open(before));
    ASSERT_TRUE(saved.Open(after));
    EXPECT_EQ(saved.Names(), original.Names());
}

TEST(DocxTemplate, BadPackagesRaise) {
    EXPECT_THROW(TDocxTemplate::FromBytes("text", "t.docx"), EReadError);
    EXPECT_THROW(TDocxTemplate::FromBytes(testkit::storedZip({{"xl/workbook.xml", "<w/>"}}), "t.docx"), EReadError);
    EXPECT_THROW(TDocxTemplate::FromBytes(testkit::storedZip({{"word/document.xml", "<w:document"}}), "t.docx"),
                 EReadError);
    testkit::TempDir dir("docxtemplate");
    EXPECT_THROW(TDocxTemplate::Load(dir / "none.docx"), EReadError);
}
