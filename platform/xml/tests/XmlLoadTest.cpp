/*
 * Checks that declared code page 936 names, in either letter case, and UTF-8 give the same
 * attribute value, that the options decide whether comments survive, and that failures say where
 * they happened.
 */
#include "platform/xml/XmlLoad.h"

#include <gtest/gtest.h>

#include "platform/text/Text.h"

namespace {

TEST(XmlLoad, CodePage936DeclarationsAreTranscodedOthersReadAsTheyAre) {
    struct Case {
        const char* encoding;
        bool cp936;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"GB2312", true}, {"gbk", true}, {"GB18030", true}, {"CP936", true}, {"UTF-8", false}}) {
        const std::string text =
            std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?><a n=\"浦发银行\"><!--x--></a>";
        // Encodes the bytes to match their declaration, so the expected value appears only if the
        // loader converts them back.
        const std::string bytes = c.cp936 ? platform::text::utf8ToCp936(text) : text;
        pugi::xml_document doc;
        ASSERT_TRUE(platform::xml::loadXmlText(doc, bytes)) << c.encoding;
        EXPECT_STREQ(doc.child("a").attribute("n").value(), "浦发银行") << c.encoding;
        EXPECT_EQ(doc.child("a").first_child().type(), pugi::node_comment);  // kept as a DOM keeps it
        // Plain default parsing drops the comment, leaving the element without children.
        pugi::xml_document plain;
        ASSERT_TRUE(platform::xml::loadXmlText(plain, bytes, nullptr, pugi::parse_default));
        EXPECT_FALSE(plain.child("a").first_child());
    }
    pugi::xml_document doc;
    std::string error;
    // The mismatched closing tag makes the parse fail with a byte offset.
    EXPECT_FALSE(platform::xml::loadXmlText(doc, "<a><b></a>", &error));
    EXPECT_NE(error.find("at byte"), std::string::npos);
    EXPECT_FALSE(platform::xml::loadXmlFile(doc, "/nonexistent/x.xml", &error));
    EXPECT_NE(error.find("/nonexistent/x.xml"), std::string::npos);
}

}  // namespace
