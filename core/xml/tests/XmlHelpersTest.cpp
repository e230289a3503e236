/*
 * Checks the XML helpers that read attributes and node texts, write elements, load documents,
 * escape text and judge names, with pugixml as the parser beneath them. The fixture parses one
 * small document before each of its tests and hands over the root element; the other tests build
 * or load their own. Two families of attribute readers are run on the same root, so their
 * different answers to the same text can be compared. Escaping and name checks end in a parse, so
 * what is written must also read back.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"

using namespace core;

namespace {

// root is a handle into the tree that doc owns, so the two are kept together. gtest builds a new
// fixture for each test, so a test may change the tree without touching the next one.
struct XmlHelpersFixture : ::testing::Test {
    pugi::xml_document doc;
    pugi::xml_node root;
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an empty
        // root.
        ASSERT_TRUE(
            loadXmlText(doc,
                        "<r a='yes' b='Yes' c='1' d='true ' e='TRUE' n='12' bad='12a' hex='$1F' f='2.5' z=''>"
                        "<el>text</el><cm><!--note--><x/></cm><two>t<y/></two><empty/><nested><inner>v</inner></nested>"
                        "</r>"));
        root = doc.document_element();
    }
};

}  // namespace

TEST_F(XmlHelpersFixture, DomFamilyAttributes) {
    EXPECT_TRUE(GetXMLDOMAttrBool(root, "a"));
    EXPECT_TRUE(GetXMLDOMAttrBool(root, "b"));
    EXPECT_TRUE(GetXMLDOMAttrBool(root, "c"));
    // The value ends in a blank and is not trimmed before it is compared, so "true " counts as
    // false.
    EXPECT_FALSE(GetXMLDOMAttrBool(root, "d"));
    EXPECT_FALSE(GetXMLDOMAttrBool(root, "missing"));
    EXPECT_EQ(GetXMLDOMAttrInt(root, "n", 5), 12);
    // The text must convert as a whole: "12a" gives the default 5, not the leading 12.
    EXPECT_EQ(GetXMLDOMAttrInt(root, "bad", 5), 5);
    // A dollar sign marks hexadecimal: $1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(GetXMLDOMAttrInt(root, "hex", 5), 31);
    EXPECT_EQ(GetXMLDOMAttrInt(root, "missing", 5), 5);
    EXPECT_EQ(GetXMLDOMAttrDef(root, "n", "def"), "12");
    EXPECT_EQ(GetXMLDOMAttrDef(pugi::xml_node(), "n", "def"), "def");
    EXPECT_EQ(GetXMLDOMAttrText(root, "missing"), "");
}

TEST_F(XmlHelpersFixture, OlderFamilyReadsBooleansAndIntegersDifferently) {
    // The default is true here, yet "yes" and "1" give false. A present attribute is judged by its
    // text, and the default serves the missing one.
    EXPECT_FALSE(GetXmlAttrBool(root, "a", true));
    EXPECT_FALSE(GetXmlAttrBool(root, "c", true));
    EXPECT_TRUE(GetXmlAttrBool(root, "e", false));
    EXPECT_TRUE(GetXmlAttrBool(root, "missing", true));
    EXPECT_EQ(GetXmlAttrInt(root, "n", 5), 12);
    EXPECT_EQ(GetXmlAttrInt(root, "missing", 5), 5);
    // Text that is no integer throws here, where GetXMLDOMAttrInt falls back to 5. The float
    // reader of this same family does fall back.
    EXPECT_THROW(GetXmlAttrInt(root, "bad", 5), EConvertError);
    EXPECT_DOUBLE_EQ(GetXmlAttrFloat(root, "f", 1.0), 2.5);
    EXPECT_DOUBLE_EQ(GetXmlAttrFloat(root, "bad", 1.0), 1.0);
}

// A file's number attribute reads as every number text does.
TEST(XmlHelpers, FloatAttributesReadAsTheSharedTableSays) {
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        pugi::xml_document doc;
        pugi::xml_node node = doc.append_child("n");
        node.append_attribute("v").set_value(std::string(c.text).c_str());
        // A table entry without a value stands for text that does not convert, so the default -777
        // must come back. The comparison is exact, with no rounding tolerance.
        EXPECT_EQ(GetXmlAttrFloat(node, "v", -777), c.value.value_or(-777)) << "'" << c.text << "'";
    }
}

TEST_F(XmlHelpersFixture, NodeTextsAndPaths) {
    EXPECT_EQ(GetXMLDOMNodeText(root.child("el")), "text");
    EXPECT_EQ(GetXMLDOMNodeText(root.child("cm")), "note");  // a comment child counts
    EXPECT_EQ(GetXMLDOMNodeValueDef(root.child("empty"), "d"), "d");
    EXPECT_EQ(GetXMLDOMNodeValueDef(root, "d"), "d");  // first child is an element
    EXPECT_EQ(GetXMLDOMPathValueDef(root, "nested/inner", "d"), "v");
    EXPECT_EQ(GetXMLDOMPathValueDef(root, "nested/none", "d"), "d");
    EXPECT_EQ(GetXMLDOMPathText(root, ""), "");
    EXPECT_EQ(GetXMLDOMPathText(pugi::xml_node(), "el"), "");
    // A malformed path is not answered with empty text; the XPath exception of pugixml reaches the
    // caller.
    EXPECT_THROW(GetXMLDOMPathText(root, "[[["), pugi::xpath_exception);
    EXPECT_EQ(GetXmlNodeText(root.child("el")), "text");
    // "two" holds the text t followed by an element, and such mixed content reads as empty instead
    // of t. GetXMLNodeChildValueDef gives its default for the same node.
    EXPECT_EQ(GetXmlNodeText(root.child("two")), "");
    EXPECT_EQ(GetXmlNodeText(root.child("cm")), "");
    EXPECT_EQ(GetXMLNodeChildValueDef(root.child("nested"), "inner", "d"), "v");
    EXPECT_EQ(GetXMLNodeChildValueDef(root, "two", "d"), "d");
    // A null node gives nullopt and ignores the default, unlike GetNodeAttributeDef, which returns
    // "d" for it.
    EXPECT_EQ(GetXMLNodeAttrDef(pugi::xml_node(), "a", "d"), std::nullopt);
    EXPECT_EQ(GetXMLNodeAttrDef(root, "zz", "d"), "d");
    EXPECT_EQ(GetNodeAttributeDef(root, "n", "d"), "12");
    EXPECT_EQ(GetNodeAttributeDef(root, "z", "d"), "");  // present, though empty
    EXPECT_EQ(GetNodeAttributeDef(root, "x", "d"), "d");
    EXPECT_EQ(GetNodeAttributeDef(pugi::xml_node(), "n", "d"), "d");
}

TEST(XmlHelpers, WritingElementsAndAttributes) {
    auto doc = CreateXMLDOMDocument();
    pugi::xml_node top = doc->append_child("top");
    pugi::xml_node child = AppendXMLDOMElement(doc.get(), top, "child");
    ASSERT_TRUE(child);
    SetXMLDOMAttr(child, "k", "v1");
    SetXMLDOMAttr(child, "k", "v2");
    EXPECT_EQ(GetXMLDOMAttrText(child, "k"), "v2");
    EXPECT_FALSE(AppendXMLDOMElement(doc.get(), pugi::xml_node(), "x"));
    EXPECT_FALSE(AppendXMLDOMElement(nullptr, top, "x"));
    // The two refused calls above left nothing behind: top still has its one child.
    EXPECT_EQ(std::distance(top.begin(), top.end()), 1);
}

TEST(XmlHelpers, Gb2312FilesAreTranscoded) {
    testkit::TempDir dir;
    // The literal is UTF-8 and is turned into code page 936 bytes to match the declared encoding.
    // The texts read back are compared with UTF-8 literals, so loading has to convert them.
    const std::string body =
        platform::text::utf8ToCp936("<?xml version=\"1.0\" encoding=\"GB2312\"?><r name=\"中文\">股票</r>");
    const auto path = dir.write("gb.xml", body);
    pugi::xml_document doc;
    ASSERT_TRUE(loadXmlFile(doc, path));
    EXPECT_EQ(GetXMLDOMAttrText(doc.document_element(), "name"), "中文");
    EXPECT_EQ(GetXMLDOMNodeText(doc.document_element()), "股票");
    EXPECT_FALSE(loadXmlText(doc, "<r><unclosed></r>"));
    EXPECT_FALSE(loadXmlFile(doc, dir / "missing.xml"));

    // The reason names the file and, for bad XML, where the parser stopped.
    std::string error;
    EXPECT_FALSE(loadXmlFile(doc, dir / "missing.xml", &error));
    EXPECT_NE(error.find("missing.xml"), std::string::npos) << error;
    const auto bad = dir.write("bad.xml", "<r><unclosed></r>");
    EXPECT_FALSE(loadXmlFile(doc, bad, &error));
    EXPECT_NE(error.find("bad.xml: "), std::string::npos) << error;
    EXPECT_NE(error.find(" at byte "), std::string::npos) << error;
}

TEST(XmlEscapeText, ReadsBackAsWrittenThroughTheParser) {
    const std::string text = "a<b & \"c\" > 'd' 中";
    for (const bool apostrophe : {false, true}) {
        const std::string escaped = core::XmlEscapeText(text, apostrophe);
        // The sample text holds apostrophes, so with false they must survive in the output and
        // with true none may remain.
        EXPECT_EQ(escaped.find('\'') == std::string::npos, apostrophe) << escaped;
        pugi::xml_document doc;
        // The same escaped text is used inside a double-quoted attribute and as element content,
        // so it has to suit both places.
        ASSERT_TRUE(doc.load_string(("<r v=\"" + escaped + "\">" + escaped + "</r>").c_str()));
        EXPECT_EQ(doc.child("r").attribute("v").value(), text);
        EXPECT_EQ(std::string(doc.child("r").text().get()), text);
    }
}

TEST(XmlName, NamesThatReadBackAsTheyAreAndNoOthers) {
    for (const char* name : {"a", "_x", "TradeVolume", "a-b.c_1", "代码", "x·y", "é"})
        EXPECT_TRUE(core::IsXmlName(name)) << name;
    // The colon is refused although XML allows it in names.
    for (const char* name :
         {"", "1a", "-a", ".a", "a b", "a=b", "a\"", "a>", "a/", "x:y", "a\tb", "\xff", "a\x01", "\xe3\x80\x80"})
        EXPECT_FALSE(core::IsXmlName(name)) << name;
    // Every name that passes is an attribute the parser reads back.
    for (const char* name : {"a", "代码", "x·y"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string((std::string("<r ") + name + "=\"v\"/>").c_str())) << name;
        EXPECT_STREQ(doc.child("r").attribute(name).value(), "v");
    }
}
