/*
 * Checks colour lookup, the pens and brushes built from the colours, and the user's own colour
 * list with its file. Each test makes its own manager, so it starts from the default style. Colour
 * values hold red in the low byte: #FF5252 reads 0x5252FF. User colours stay a separate list, so
 * setting one leaves GetColor as it was.
 */
#include "widgets/uColorMgrEx.h"

#include "core/contracts/ZrExceptions.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

// GetColor ignores case and takes a name with or without HQC_. An unknown name gives 0, which is
// also black, so only colorSlot, with its null, tells a missing colour from a black one.
TEST(ColorMgrEx, ColoursByNameAndKey) {
    TColorMgrEx m;
    EXPECT_EQ(m.CurStyleName(), "DuskStyle");
    EXPECT_EQ(m.GetColor("BACKGD"), 0x000000u);
    EXPECT_EQ(m.GetColor("pRiCeUp"), 0x5252FFu);       // #FF5252
    EXPECT_EQ(m.GetColor("TrackInfo_BG"), 0x800000u);  // #000080
    EXPECT_EQ(m.GetColor(""), 0u);
    EXPECT_EQ(m.GetColor("NOSUCH"), 0u);
    // The whole key names the same colour.
    EXPECT_EQ(m.GetColor("hqc_PriceUp"), 0x5252FFu);
    EXPECT_EQ(m.GetColor("HQC_NOSUCH"), 0u);
    EXPECT_EQ(m.colorSlot("hqc_backgd"), nullptr);  // slots are looked up exactly
    ASSERT_NE(m.colorSlot("HQC_GLOBALVIEWSUBTEXT"), nullptr);
    EXPECT_EQ(*m.colorSlot("HQC_GLOBALVIEWSUBTEXT"), 0x000080u);  // #800000, the last key
}

TEST(ColorMgrEx, PenGroupsAndSlots) {
    TColorMgrEx m;
    // Starts as true so that the failed lookup is seen to clear it.
    bool found = true;
    EXPECT_EQ(m.GetGroup("ma", found), nullptr);
    EXPECT_FALSE(found);
    const auto* ma = m.GetGroup("MA", found);
    ASSERT_TRUE(found);
    ASSERT_EQ(ma->size(), 8u);
    // Indexes start at 0, so entry 1 is MA2.
    EXPECT_EQ((*ma)[1]->color, 0x52FFFFu);  // HQC_MA2 #FFFF52
    const auto* cctv = m.GetGroup("CCTV_MA", found);
    ASSERT_EQ(cctv->size(), 8u);
    EXPECT_EQ((*cctv)[0]->width, 2);
    EXPECT_EQ((*cctv)[7]->width, 1);
    EXPECT_NE((*cctv)[7], (*ma)[7]);  // MA8's second pen
    EXPECT_EQ(m.GetGroup("INDICA", found)->size(), 6u);
    EXPECT_EQ(m.GetGroup("ATTACHK_LINE", found)->size(), 7u);

    EXPECT_EQ(m.pen("HQC_PRICEUP", 1)->style, gfx::PenStyle::Alternate);
    EXPECT_EQ(m.pen("HQC_RADIOSELCOLOR")->style, gfx::PenStyle::Dot);
    EXPECT_EQ(m.pen("HQC_MINUTEPRICE", 2)->width, 5);
    // Indexes 0 to 2 exist; one past them gives null, so a caller has to check.
    EXPECT_EQ(m.pen("HQC_MINUTEPRICE", 3), nullptr);
    EXPECT_EQ(m.brush("HQC_BAB_BACK_DDXBRING", 2)->color, 0x4C4C00u);
    // A real object that says it is null, not a null pointer.
    EXPECT_TRUE(m.nullBrush()->isNull());
}

TEST(ColorMgrEx, StyleChangeRebuildsSlotsInPlace) {
    TColorMgrEx m;
    // A renderer keeps a pen across a style change: it stays valid and current.
    PenHandle kept = m.pen("HQC_BORDER", 1);
    const unsigned before = m.generation();
    m.SetCurStyleName("ZelmDefault");  // keeps the colours, rebuilds every pen and brush
    EXPECT_EQ(m.generation(), before + 1);
    EXPECT_EQ(m.GetColor("BORDER"), 0x3C3C3Cu);
    // The same object with new contents: the rebuild must write into existing slots, or a handle
    // held elsewhere would keep the old colour.
    EXPECT_EQ(kept, m.pen("HQC_BORDER", 1));
    EXPECT_EQ(kept->width, 2);
    EXPECT_EQ(kept->color, 0x3C3C3Cu);
    std::shared_ptr<const gfx::Brush> brush;
    {
        TColorMgrEx gone;
        brush = gone.brush("HQC_BACKGD");
    }
    EXPECT_EQ(brush->color, 0u);  // still a live object after the scheme went
}

TEST(ColorMgrEx, UserColoursFileRoundTrip) {
    testkit::TempDir dir;
    {
        TColorMgrEx m;
        m.SetUserConfigPath(dir.path());
        m.SetCustomColor("HQC_TEXT", 255);
        // Matches the entry above in spite of its case: it replaces that entry in place, and the
        // new spelling is kept.
        m.SetCustomColor("hqc_text", 255);
        m.SetCustomColor("HQC_BACKGD", 16777215);
        ASSERT_EQ(m.UserColors().size(), 2u);
        EXPECT_EQ(m.UserColors()[0], "hqc_text=255");
        EXPECT_EQ(m.GetColor("TEXT"), 0xD0D0D0u);  // the slots do not change
        m.SaveUserAvailableIndexes();
    }
    const std::string bytes = dir.read("CustCfgStyle.txt");
    // The file is UTF-16LE behind its byte-order mark. The text is 14 characters, so 28 bytes; the
    // length is given because the zeros would end the string early. \000 takes all three octal
    // digits, or the digit after it would be read as part of the escape.
    const std::string want =
        std::string("\xFF\xFE", 2) + std::string("h\0q\0c\0_\0t\0e\0x\0t\0=\0002\0005\0005\0\r\0\n\0", 28);
    ASSERT_GE(bytes.size(), want.size());
    EXPECT_EQ(bytes.substr(0, want.size()), want);

    TColorMgrEx again;
    // Setting the path is enough to read the file.
    again.SetUserConfigPath(dir.path());
    EXPECT_EQ(again.UserColors(), (std::vector<std::string>{"hqc_text=255", "HQC_BACKGD=16777215"}));

    // A file without a byte-order mark is read in code page 936.
    testkit::TempDir ansi;
    ansi.write("CustCfgStyle.txt", "HQC_TEXT=1\r\nHQC_BORDER=2\n");
    TColorMgrEx m3;
    m3.SetUserConfigPath(ansi.path());
    EXPECT_EQ(m3.UserColors(), (std::vector<std::string>{"HQC_TEXT=1", "HQC_BORDER=2"}));
    EXPECT_EQ(m3.UserAvailableColors().size(), 8u);
    EXPECT_EQ(m3.UserAvailableColors()[0], "HQC_BACKGD=背景");
}

TEST(ColorMgrEx, UnwritableUserFolderRaisesTheWriteError) {
    testkit::TempDir dir;
    TColorMgrEx m;
    // A missing folder is accepted here; the error comes at saving, and the colours in memory
    // survive it.
    m.SetUserConfigPath(dir.path() / "gone");
    m.SetCustomColor("HQC_TEXT", 255);
    EXPECT_THROW(m.SaveUserAvailableIndexes(), EWriteError);
    EXPECT_EQ(m.UserColors(), (std::vector<std::string>{"HQC_TEXT=255"}));
}

}  // namespace
}  // namespace widgets
