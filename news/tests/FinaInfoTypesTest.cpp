/*
 * Pins down how the news module turns configuration text and command numbers into values: colours,
 * font styles, alignments, attachment names, type keys and default nodes. The tests call free
 * functions with literal inputs, so they need no fixture and no order among them. Text that fits
 * no known word ends in a default or in a fallback the caller passes, and the cases record which.
 * The last test fills a TZrFinaView and checks its lookups.
 */
#include <gtest/gtest.h>

#include "news/uZrFinaInfoTypes.h"
#include "news/uZrFinaView.h"

namespace news {
namespace {

TEST(FinaInfoTypes, ColoursByNameOrHexRedInTheLowByte) {
    // Hexadecimal text is read as red, green, blue and stored with red lowest, so $102030 gives
    // 0x302010. Digits fill from red: $ff equals $ff0000 and not $0000FF.
    const struct {
        const char* text;
        std::uint32_t colour;
    } cases[] = {
        {"WHILE", 0xFFFFFF},  {"while", 0xFFFFFF},   {"Red", 0x0000FF},     {"$ff0000", 0x0000FF},
        {"ff0000", 0x0000FF}, {"$0000FF", 0xFF0000}, {"$102030", 0x302010}, {"mediagray", 0xA4A0A0},
        {"system", 0xFF0000}, {"$ff", 0x0000FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseColor(c.text), c.colour) << c.text;
    // The English word is no name of the table and no hexadecimal.
    EXPECT_EQ(ParseColor("white", 0x123456), 0x123456u);
    EXPECT_EQ(ParseColor("", 7), 7u);
}

TEST(FinaInfoTypes, AttributeParsers) {
    EXPECT_EQ(ParseFontStyles("Bold, Italic"), ffsBold | ffsItalic);
    // The unknown word heavy is skipped without losing its neighbours.
    EXPECT_EQ(ParseFontStyles("underline,heavy, STRIKEOUT"), ffsUnderline | ffsStrikeOut);
    EXPECT_EQ(ParseFontStyles(""), 0);
    EXPECT_EQ(ParseDataType("DateTime"), fitDateTime);
    EXPECT_EQ(ParseDataType("float"), fitString);
    EXPECT_EQ(ParseAlign("CENTER"), fiaCenter);
    EXPECT_EQ(ParseAlign("middle"), fiaLeft);
    EXPECT_EQ(ParseVAlign("Bottom"), fivBottom);
    EXPECT_EQ(ParseVAlign("center"), fivMiddle);
}

TEST(FinaInfoTypes, Attachments) {
    EXPECT_EQ(AttachmentExtension("a/b/report.pdf.zip,c.doc"), "pdf");
    EXPECT_EQ(AttachmentExtension("x.DOC.ZIP"), "DOC");
    EXPECT_EQ(AttachmentExtension(""), "");
    EXPECT_EQ(AttachmentFileName("a/b/report.pdf.zip"), "report.pdf");
    // The .zip part is cut even when it is not the last one.
    EXPECT_EQ(AttachmentFileName("a\\b\\note.Zip.txt"), "note.txt");
    EXPECT_EQ(AttachmentFileName("plain.doc"), "plain.doc");
}

TEST(FinaInfoTypes, TypesKeysAndCommands) {
    EXPECT_EQ(InfoTypeKey(1), "news");
    // 129 is 1 with the top bit set and gives the same key.
    EXPECT_EQ(InfoTypeKey(129), "news");
    EXPECT_EQ(InfoTypeKey(3), "industry");
    EXPECT_EQ(InfoTypeKey(5), "macro");
    EXPECT_EQ(InfoTypeKey(7), "");
    EXPECT_EQ(InfoTypeName(10), "道琼斯中文财讯");
    for (std::uint8_t t : {1, 3, 4, 8, 10})
        EXPECT_TRUE(IsSnapshotInfoType(t)) << int(t);
    for (std::uint8_t t : {2, 5, 6, 9})
        EXPECT_FALSE(IsSnapshotInfoType(t)) << int(t);
    // 9999 is no command of the list and gets the same type and node as 8501.
    const struct {
        std::int32_t id;
        std::uint8_t type;
        const char* node;
    } commands[] = {{8501, 1, "news"},     {8502, 2, "report"}, {8503, 5, "laws"},     {8504, 3, ""},
                    {8505, 4, "industry"}, {8506, 10, ""},      {8511, 1, "fundnews"}, {9999, 1, "news"}};
    for (const auto& c : commands) {
        EXPECT_EQ(InfoTypeOfCommand(c.id), c.type) << c.id;
        EXPECT_EQ(DefaultNodeNameOfCommand(c.id), c.node) << c.id;
    }
}

TEST(FinaInfoTypes, ViewFindsTheFirstMatch) {
    TZrFinaView view;
    for (int id : {1, 2}) {
        auto f = std::make_unique<TZrFinaInfoField>();
        f->FID = id;
        f->FDisplayName = id == 1 ? "Title" : "日期";
        view.AddField(std::move(f));
    }
    for (int width : {10, 20}) {
        auto s = std::make_unique<TZrFinaInfoStyle>();
        s->FFieldID = 2;
        s->FWidth = width;
        view.AddStyle(std::move(s));
    }
    // A null field is ignored, so the count below stays 2.
    view.AddField(nullptr);
    EXPECT_EQ(view.FieldCount(), 2);
    EXPECT_EQ(view.GetStyleByFieldID(2)->FWidth, 10);
    EXPECT_EQ(view.GetStyleByFieldID(3), nullptr);
    EXPECT_EQ(view.FindFieldByDisplayName("TITLE")->FID, 1);
    EXPECT_EQ(view.FindFieldByDisplayName("日期")->FID, 2);
    EXPECT_EQ(view.Field(2), nullptr);
    EXPECT_EQ(view.Field(-1), nullptr);
}

}  // namespace
}  // namespace news
