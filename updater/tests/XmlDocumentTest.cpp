#include "updater/XmlDocument.h"

#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

using updater::CXmlDocument;

namespace {

// The tag names of a level, walked with FindElement.
std::vector<std::string> level(CXmlDocument& doc) {
    std::vector<std::string> names;
    while (doc.FindElement())
        names.push_back(doc.GetTagName(doc.CurrentPos()));
    return names;
}

TEST(XmlParse, ReportsWhatItFindsAndKeepsWhatItCan) {
    struct Case {
        const char* text;
        const char* report;
        bool wellFormed;
    };
    const std::vector<Case> cases = {
        {"<a><b></a>", "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"6\"/>", false},
        {"</x><a/>", "<lone_end_tag tagname=\"x\" offset=\"0\"/>", false},
        {"<a/><b/>", "<root_has_sibling/>", false},
        {"", "<no_root_element/>", false},
        {"  just text ", "<no_root_element/>", false},
        {"<a><!-x></a>", "<comment_tag_syntax offset=\"3\"/>", false},
        {"<a><![X[y]]></a>", "<cdata_section_syntax offset=\"3\"/>", false},
        {"<a><!X></a>", "<exclamation_tag_syntax offset=\"3\"/>", false},
        {"<a>< b</a>", "<first_tag_syntax offset=\"3\"/>", false},
        {"<a><b x='1'",
         "<unterminated_tag_syntax type=\"start_tag\" offset=\"3\"/>"
         "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"11\"/>",
         false},
        {"<a><!-- c",
         "<unterminated_tag_syntax type=\"comment\" offset=\"3\"/>"
         "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"9\"/>",
         false},
        {"<!DOCTYPE a [<!ENTITY e \"x>\"><!X>]><a/>", "<doctype_tag_syntax offset=\"29\"/>", false},
        // A '>' in a quoted value does not end the tag; a quote opens a value
        // only after '='.
        {"<a x=\"1>2\" y='>'/>", "", true},
        {"<?xml version=\"1.0\"?>\r\n<!DOCTYPE a [<!ELEMENT a ANY>]>\r\n<!-- c --><a><![CDATA[<x>]]></a>", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CXmlDocument doc;
        EXPECT_EQ(doc.SetText(c.text), c.wellFormed);
        EXPECT_EQ(doc.GetReport(), c.report);
    }
}

TEST(XmlParse, UnendedElementGivesItsChildrenToItsParent) {
    CXmlDocument doc("<r><a><b/><c>t</c></r>");
    EXPECT_EQ(doc.GetReport(), "<unended_start_tag tagname=\"a\" offset=\"3\" offset2=\"18\"/>");
    ASSERT_TRUE(doc.FindElement("r"));
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(level(doc), (std::vector<std::string>{"a", "b", "c"}));
    doc.ResetPos();
    doc.FindElement("r");
    doc.EnterElement();
    ASSERT_TRUE(doc.FindElement("a"));
    EXPECT_TRUE(doc.GetElementFlags(doc.CurrentPos()) & CXmlDocument::kNotEnded);
    EXPECT_FALSE(doc.FindChildElement());  // no children left
    ASSERT_TRUE(doc.FindElement("c"));
    EXPECT_EQ(doc.GetElementData(doc.CurrentPos()), "t");

    // Two unended levels: both report, innermost first, and all become siblings.
    CXmlDocument deep("<r><a><b><x/></r>");
    EXPECT_EQ(deep.GetReport(),
              "<unended_start_tag tagname=\"b\" offset=\"6\" offset2=\"13\"/>"
              "<unended_start_tag tagname=\"a\" offset=\"3\" offset2=\"13\"/>");
    deep.FindElement("r");
    deep.EnterElement();
    EXPECT_EQ(level(deep), (std::vector<std::string>{"a", "b", "x"}));

    // The example of the unended start tag: a and b both exist.
    CXmlDocument ab("<a><b></a>");
    ASSERT_TRUE(ab.FindElement("a"));
    EXPECT_FALSE(ab.GetElementFlags(ab.CurrentPos()) & CXmlDocument::kNotEnded);
    ASSERT_TRUE(ab.FindChildElement("b"));
    EXPECT_TRUE(ab.GetElementFlags(ab.ChildPos()) & CXmlDocument::kNotEnded);
    EXPECT_TRUE(ab.GetElementFlags(0) & CXmlDocument::kIllFormed);
}

TEST(XmlParse, EndTagsMatchIgnoringCaseOnlyWhenAsked) {
    CXmlDocument exact("<A></a>");
    EXPECT_FALSE(exact.IsWellFormed());
    CXmlDocument loose;
    loose.SetDocFlags(CXmlDocument::kIgnoreCase);
    EXPECT_TRUE(loose.SetText("<A><B/></a>"));
    EXPECT_TRUE(loose.FindElement("a"));
    EXPECT_TRUE(loose.FindChildElement("b"));
}

TEST(XmlParse, TheReportStopsGrowingPastItsLimit) {
    std::string text = "<r>";
    for (int i = 0; i < 200; ++i)
        text += "</x>";
    text += "</r>";
    CXmlDocument doc(text);
    EXPECT_GT(doc.GetReport().size(), 999u);
    EXPECT_LT(doc.GetReport().size(), 1100u);
}

TEST(XmlFind, NameBeforeTestsAndStepsCounts) {
    const char* text = "<list><file n='1'/><dir/><file n='2'/><file n='3'/></list>";
    struct Case {
        const char* arg;
        std::vector<std::string> found;  // n of each successive match
    };
    const std::vector<Case> cases = {
        {"file", {"1", "2", "3"}},
        {"file[2]", {"1", "2", "3"}},  // the test is checked, not applied
        {"file[@n='2']", {"1", "2", "3"}},
        {"file/x", {"1", "2", "3"}},
        {"/list", {}},
        {"file[2", {}},
        {"file]", {}},
        {"file x", {}},
        {"dir", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        CXmlDocument doc(text);
        ASSERT_TRUE(doc.FindElement("list"));
        ASSERT_TRUE(doc.EnterElement());
        std::vector<std::string> found;
        while (doc.FindElement(c.arg))
            found.push_back(doc.GetAttribute(doc.CurrentPos(), "n"));
        EXPECT_EQ(found, c.found);
    }
}

TEST(XmlFind, ChildSearchAndLevelsWalkTheTree) {
    CXmlDocument doc("<r><a><x>1</x><x>2</x></a><b/></r>");
    EXPECT_FALSE(doc.EnterElement());        // nothing current
    EXPECT_TRUE(doc.FindChildElement("a"));  // finds the root first
    EXPECT_EQ(doc.GetTagName(doc.CurrentPos()), "r");
    EXPECT_TRUE(doc.EnterElement());
    EXPECT_EQ(doc.GetTagName(doc.CurrentPos()), "a");
    EXPECT_TRUE(doc.FindChildElement("x"));
    EXPECT_EQ(doc.GetChildData(), "1");
    EXPECT_TRUE(doc.FindChildElement("x"));
    EXPECT_EQ(doc.GetChildData(), "2");
    EXPECT_FALSE(doc.FindChildElement("x"));
    EXPECT_TRUE(doc.FindElement("b"));
    EXPECT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetTagName(doc.CurrentPos()), "r");
    EXPECT_EQ(doc.GetTagName(doc.ChildPos()), "b");
    EXPECT_FALSE(doc.LeaveElement());
    EXPECT_EQ(doc.GetTagName(0), "");
}

TEST(XmlData, ElementTextDecodesAndSkipsMarkup) {
    struct Case {
        const char* text;
        const char* data;
    };
    const std::vector<Case> cases = {
        {"<a>x &lt;&AMP;&#X41;&#66;&Omega;&omega;&OMEGA; y</a>", "x <&AB\u03A9\u03C9\u03C9 y"},
        {"<a>&nope; &amp &#0; &#xZ; &verylongnamex;</a>", "&nope; &amp &#0; &#xZ; &verylongnamex;"},
        {"<a>&#x1F600;</a>", "\xF0\x9F\x98\x80"},
        {"<a> t1 <!--c--><?p?><![CDATA[<x>&amp;]]> t2 </a>", " t1 <x>&amp; t2 "},
        {"<a><b/></a>", ""},
        {"<a/>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CXmlDocument doc(c.text);
        ASSERT_TRUE(doc.FindElement());
        EXPECT_EQ(doc.GetElementData(doc.CurrentPos()), c.data);
    }
}

TEST(XmlData, CDataHoldingItsOwnEndReadsBack) {
    const std::string value = "a]]>b]]>";
    EXPECT_EQ(CXmlDocument::EncodeCData(value), "<![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]>");
    CXmlDocument doc("<r/>");
    doc.FindElement("r");
    ASSERT_TRUE(doc.AddElement("v", value, CXmlDocument::kAddCData | CXmlDocument::kAddChild));
    EXPECT_EQ(doc.GetChildData(), value);
    CXmlDocument again(doc.GetText());
    again.FindElement("r");
    again.FindChildElement("v");
    EXPECT_EQ(again.GetChildData(), value);
}

TEST(XmlEntities, EncodeKeepsWellFormedReferencesOnlyWhenAsked) {
    EXPECT_EQ(CXmlDocument::EncodeEntities("a<b>&c\"'"), "a&lt;b&gt;&amp;c\"'");
    EXPECT_EQ(CXmlDocument::EncodeEntities("\"'", CXmlDocument::kEncodeAttribute), "&quot;&apos;");
    EXPECT_EQ(CXmlDocument::EncodeEntities("&amp; &#38; & &x", CXmlDocument::kAddKeepRefs), "&amp; &#38; &amp; &amp;x");
}

TEST(XmlAttributes, ReadWriteInPlace) {
    CXmlDocument doc("<r><a x=1/></a><b y = 'q' z /></r>");
    doc.FindElement("r");
    doc.EnterElement();
    ASSERT_TRUE(doc.FindElement("a"));
    EXPECT_EQ(doc.GetAttribute(doc.CurrentPos(), "x"), "1/");  // the '/' ends an unquoted value
    doc.FindElement("b");
    const auto b = doc.CurrentPos();
    EXPECT_EQ(doc.GetAttribute(b, "y"), "q");
    EXPECT_EQ(doc.GetAttribute(b, "Y"), "");
    EXPECT_EQ(doc.GetAttribute(b, "y[1]"), "q");
    ASSERT_TRUE(doc.SetAttribute(b, "y", "say \"hi\" & <go>"));
    ASSERT_TRUE(doc.SetAttribute(b, "z", 7));
    ASSERT_TRUE(doc.SetAttribute(b, "w", "new"));
    EXPECT_EQ(doc.GetText(), "<r><a x=1/></a><b y = \"say &quot;hi&quot; &amp; &lt;go&gt;\" z=\"7\"  w=\"new\"/></r>");
    EXPECT_EQ(doc.GetAttribute(b, "y"), "say \"hi\" & <go>");
    EXPECT_FALSE(doc.SetAttribute(b, "bad name", "v"));
    // A '/' after an odd name does not close this tag; an attribute written
    // before it would make the element empty and its end tag a stray one.
    CXmlDocument odd("<a x\xE6\xB4\x8C/>t</a>");
    ASSERT_TRUE(odd.IsWellFormed());
    odd.FindElement();
    EXPECT_FALSE(odd.SetAttribute(odd.CurrentPos(), "n", "v"));
    EXPECT_TRUE(CXmlDocument(odd.GetText()).IsWellFormed());
    EXPECT_FALSE(doc.SetAttribute(0, "v", "v"));
    // The index followed the edits: the next walk still finds everything.
    CXmlDocument reparsed(doc.GetText());
    EXPECT_TRUE(reparsed.IsWellFormed());
    doc.ResetPos();
    doc.FindElement("r");
    EXPECT_TRUE(doc.FindChildElement("b"));
    EXPECT_EQ(doc.GetAttribute(doc.ChildPos(), "w"), "new");
}

TEST(XmlAdd, ChildOfAnEmptyParentGetsLines) {
    CXmlDocument doc("<p/>");
    doc.FindElement("p");
    ASSERT_TRUE(doc.AddElement("c", {}, CXmlDocument::kAddChild));
    EXPECT_EQ(doc.GetText(), "<p>\r\n<c/>\r\n</p>");
    EXPECT_TRUE(CXmlDocument(doc.GetText()).IsWellFormed());

    // The end tag repeats the name as parsing reads it, odd names included.
    CXmlDocument odd("<a?<b/>");
    odd.FindElement();
    ASSERT_TRUE(odd.AddElement("c", {}, CXmlDocument::kAddChild));
    EXPECT_EQ(odd.GetText(), "<a?<b>\r\n<c/>\r\n</a?<b>");
    EXPECT_TRUE(CXmlDocument(odd.GetText()).IsWellFormed());

    CXmlDocument tight("<p />");
    tight.FindElement("p");
    ASSERT_TRUE(tight.AddElement("c", "v", CXmlDocument::kAddChild | CXmlDocument::kAddNoLines));
    EXPECT_EQ(tight.GetText(), "<p ><c>v</c></p>");
}

TEST(XmlAdd, PlacesAndFormsFollowTheFlags) {
    using D = CXmlDocument;
    struct Case {
        const char* name;
        const char* value;
        std::uint32_t flags;
        const char* text;
    };
    // Each case adds to "<r>\r\n<a/>\r\n<b/>\r\n</r>" with a current and b the current child.
    const std::vector<Case> cases = {
        {"n", "", D::kAddChild, "<r>\r\n<a/>\r\n<b/>\r\n<n/>\r\n</r>"},
        {"n", "", D::kAddChild | D::kAddBefore, "<r>\r\n<a/>\r\n<n/>\r\n<b/>\r\n</r>"},
        {"n", "", D::kAddChild | D::kAddSpacedEmpty, "<r>\r\n<a/>\r\n<b/>\r\n<n />\r\n</r>"},
        {"n", "", D::kAddChild | D::kAddNoEnd, "<r>\r\n<a/>\r\n<b/>\r\n<n>\r\n</r>"},
        {"n", "1<2", D::kAddChild, "<r>\r\n<a/>\r\n<b/>\r\n<n>1&lt;2</n>\r\n</r>"},
        {"n", "&lt;&", D::kAddChild | D::kAddKeepRefs, "<r>\r\n<a/>\r\n<b/>\r\n<n>&lt;&amp;</n>\r\n</r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        D doc("<r>\r\n<a/>\r\n<b/>\r\n</r>");
        doc.FindElement("r");
        doc.FindChildElement("b");
        ASSERT_TRUE(doc.AddElement(c.name, c.value, c.flags));
        EXPECT_EQ(doc.GetText(), c.text);
        EXPECT_EQ(doc.GetTagName(doc.ChildPos()), "n");
    }
    // Sibling form: after (or before) the current element, at the current level.
    D doc("<r>\r\n<a/>\r\n<b/>\r\n</r>");
    doc.FindElement("r");
    doc.EnterElement();
    doc.FindElement("a");
    ASSERT_TRUE(doc.AddElement("n"));
    ASSERT_TRUE(doc.AddElement("m", {}, D::kAddBefore));
    EXPECT_EQ(doc.GetText(), "<r>\r\n<a/>\r\n<m/>\r\n<n/>\r\n<b/>\r\n</r>");
    doc.ResetPos();
    doc.FindElement("r");
    doc.EnterElement();
    EXPECT_EQ(level(doc), (std::vector<std::string>{"a", "m", "n", "b"}));
    EXPECT_FALSE(D().AddElement("x", {}, D::kAddChild));
    EXPECT_FALSE(D("<r/>").AddElement("bad<name"));
}

// The writer's sequence of the downloader's state file.
TEST(XmlAdd, WriterSequenceBuildsTheExpectedDocument) {
    CXmlDocument doc;
    doc.SetText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    ASSERT_TRUE(doc.AddElement("httpDownLoad"));
    ASSERT_TRUE(doc.AddElement("incrementalFileBeginNum", {}, CXmlDocument::kAddChild));
    ASSERT_TRUE(doc.SetAttribute(doc.ChildPos(), "num", 47));
    ASSERT_TRUE(doc.AddElement("url", {}, CXmlDocument::kAddChild));
    ASSERT_TRUE(doc.SetAttribute(doc.ChildPos(), "urlName", "http://h/a?x=1&y=2"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.AddElement("file", "/u/a_1_0_cZelmUpdate", CXmlDocument::kAddChild));
    ASSERT_TRUE(doc.AddElement("file", "/u/a_1_1_cZelmUpdate", CXmlDocument::kAddChild));
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetText(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<httpDownLoad>\r\n"
              "<incrementalFileBeginNum num=\"47\"/>\r\n"
              "<url urlName=\"http://h/a?x=1&amp;y=2\">\r\n"
              "<file>/u/a_1_0_cZelmUpdate</file>\r\n"
              "<file>/u/a_1_1_cZelmUpdate</file>\r\n"
              "</url>\r\n"
              "</httpDownLoad>\r\n");
    EXPECT_TRUE(CXmlDocument(doc.GetText()).IsWellFormed());
}

TEST(XmlEncoding, NamesGiveCodePages) {
    struct Case {
        const char* name;
        int codePage;
    };
    for (const Case& c : std::vector<Case>{{"gbk", 936},
                                           {"GB2312", 936},
                                           {"UTF-8", 65001},
                                           {"utf-32", 12000},
                                           {"UTF-32BE", 65005},
                                           {"cp1256 ", 1256},
                                           {"windows-1252", 1252},
                                           {"", 0},
                                           {"klingon", -1},
                                           {"shifft_jis", 932}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CXmlDocument::CodePageFromName(c.name), c.codePage);
    }
    EXPECT_EQ(CXmlDocument::CodePageFromName(std::string(100, 'a')), -1);
}

TEST(XmlEncoding, DeclaredEncodingFromDeclarationOrHtmlMeta) {
    struct Case {
        const char* text;
        const char* encoding;
    };
    for (const Case& c : std::vector<Case>{
             {"<?xml version=\"1.0\" encoding=\"gb2312\"?><a/>", "gb2312"},
             {" <?xml version=\"1.0\" encoding=\"gb2312\"?><a/>", ""},
             {"<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=big5\"></head></html>",
              "big5"},
             {"<html><head></head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\"></html>", ""},
             {"<a><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\"></a>", ""},
             {"", ""},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CXmlDocument::FindDeclaredEncoding(c.text), c.encoding);
    }
}

TEST(XmlFile, EncodingsAreFoundAndWrittenBack) {
    testkit::TempDir tmp("xml");
    struct Case {
        std::string bytes;
        std::string text;
        std::uint32_t flags;
        const char* report;
    };
    const std::string gbDecl = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";
    const std::vector<Case> cases = {
        // A UTF-8 mark wins over the declaration.
        {"\xEF\xBB\xBF" + gbDecl + "<a>\xE4\xB8\xAD</a>", gbDecl + "<a>\xE4\xB8\xAD</a>", 4,
         "<bom/><read encoding=\"UTF-8\" length=\"49\"/><converted_to encoding=\"UTF-16\" length=\"47\"/>"},
        // The declaration names code page 936: "中" is D6 D0.
        {gbDecl + "<a>\xD6\xD0</a>", gbDecl + "<a>\xE4\xB8\xAD</a>", 0,
         "<read encoding=\"GB2312\" length=\"48\"/><converted_to encoding=\"UTF-16\" length=\"47\"/>"},
        // No mark, no declaration, begins with '<': UTF-8.
        {"<a>\xE4\xB8\xAD</a>", "<a>\xE4\xB8\xAD</a>", 0,
         "<read encoding=\"UTF-8\" length=\"10\"/><converted_to encoding=\"UTF-16\" length=\"8\"/>"},
        // Begins otherwise and is not UTF-8 (D6 D0 has a lead byte, but D0 is
        // no continuation byte): the ANSI page.
        {" <a>\xD6\xD0</a>", " <a>\xE4\xB8\xAD</a>", 0,
         "<read encoding=\"\" length=\"10\"/><utf8_detection/><converted_to encoding=\"UTF-16\" length=\"9\"/>"},
        {std::string("\xFF\xFE<\0a\0/\0>\0\0\0", 12), "<a/>", 1,
         "<bom/><read encoding=\"UTF-16LE\" length=\"5\"/><nulls_removed count=\"1\"/>"},
        {std::string("\xFE\xFF\0<\0a\0/\0>", 10), "<a/>", 128,
         "<bom/><read encoding=\"UTF-16BE\" length=\"4\"/><endian_swap/>"},
        {"", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const auto path = tmp.write("in.xml", c.bytes);
        std::string text, report;
        std::uint32_t flags = CXmlDocument::kAppendFile | 32;  // cleared on the way back
        ASSERT_TRUE(CXmlDocument::LoadFile(path, text, report, flags));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(report, c.report);
        // Saved with the flags it came with, the file is the same bytes again
        // (nulls aside).
        if (c.text.empty())
            continue;
        ASSERT_TRUE(CXmlDocument::SaveFile(tmp / "out.xml", text, report, flags));
        std::string again, r2;
        std::uint32_t f2 = 0;
        ASSERT_TRUE(CXmlDocument::LoadFile(tmp / "out.xml", again, r2, f2));
        EXPECT_EQ(again, c.text);
        EXPECT_EQ(f2, c.flags);
    }
    EXPECT_EQ(tmp.read("out.xml").substr(0, 2), "\xFE\xFF");  // the last case written big-endian with its mark
}

TEST(XmlFile, SavingReportsLossAndErrors) {
    testkit::TempDir tmp("xml");
    std::string report;
    std::uint32_t flags = 0;
    ASSERT_TRUE(CXmlDocument::SaveFile(
        tmp / "gb.xml", "<?xml version=\"1.0\" encoding=\"gbk\"?><a>\xE4\xB8\xAD\xE2\x82\xAC\xF0\x9F\x98\x80</a>",
        report, flags));
    EXPECT_EQ(
        report,
        "<converted_from encoding=\"UTF-16\" length=\"47\"/><conversion_loss/><write encoding=\"gbk\" length=\"47\"/>");
    // "中" and "€" exist in code page 936; the emoji (a surrogate pair) does
    // not and becomes one '?'.
    EXPECT_EQ(tmp.read("gb.xml"), "<?xml version=\"1.0\" encoding=\"gbk\"?><a>\xD6\xD0\x80?</a>");

    flags = CXmlDocument::kUtf8Bom;
    ASSERT_TRUE(CXmlDocument::SaveFile(tmp / "app.xml", "<a/>", report, flags));
    flags = CXmlDocument::kUtf8Bom | CXmlDocument::kAppendFile;
    ASSERT_TRUE(CXmlDocument::SaveFile(tmp / "app.xml", "<b/>", report, flags));
    EXPECT_EQ(tmp.read("app.xml"), "\xEF\xBB\xBF<a/><b/>");  // no second mark
    EXPECT_EQ(flags, CXmlDocument::kUtf8Bom);

    std::string text;
    flags = 8;
    EXPECT_FALSE(CXmlDocument::LoadFile(tmp / "missing.xml", text, report, flags));
    // The C library's text of the error, in the user's language.
    EXPECT_EQ(report, "<file_error msg=\"" + std::string(std::strerror(ENOENT)) + "\" n=\"2\"/>");
    EXPECT_EQ(flags, 8u);
    EXPECT_FALSE(CXmlDocument::SaveFile(tmp / "no" / "dir.xml", "<a/>", report, flags));
    EXPECT_EQ(report.substr(0, 12), "<file_error ");
}

TEST(XmlFile, AnEmptyFileHasNoRootElement) {
    testkit::TempDir tmp("xml");
    std::string text, report;
    std::uint32_t flags = 0;
    ASSERT_TRUE(CXmlDocument::LoadFile(tmp.write("empty.xml", ""), text, report, flags));
    CXmlDocument doc;
    EXPECT_FALSE(doc.SetText(text));
    EXPECT_EQ(doc.GetReport(), "<no_root_element/>");
}

}  // namespace
