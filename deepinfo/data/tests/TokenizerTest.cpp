#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deepinfo/data/uZrF9DataXMLParser.h"

namespace deepinfo::data {
namespace {

// Every event as one line: kind, name, attributes (or "-" for none), value.
class Recorder : public IZrF9DataXMLParserListener {
public:
    void OnNodeStart(const TZrF9DataNodeRecord& n) override { add("S", n); }
    void OnNodeEnd(const TZrF9DataNodeRecord& n) override { add("E", n); }
    void OnInstruction(const TZrF9DataNodeRecord& n) override { add("I", n); }
    std::vector<std::string> events;

private:
    void add(const char* kind, const TZrF9DataNodeRecord& n) {
        std::string line = std::string(kind) + " " + n.Name + " [";
        if (!n.Attrs) {
            line += "-";
        } else {
            for (const TZrF9DataAttrRecord& a : *n.Attrs)
                line += a.Name + "=" + a.Value + ";";
        }
        events.push_back(line + "] " + n.Value);
    }
};

std::vector<std::string> events(std::string_view bytes) {
    Recorder r;
    TZrF9DataXMLParser().Parse(bytes, &r);
    return r.events;
}

using Lines = std::vector<std::string>;

TEST(F9Tokenizer, TagsAndAttributes) {
    EXPECT_EQ(events("junk<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<a x=\"1\"\r\n\ty=\"2\">text</a>"),
              (Lines{"I ?xml [version=1.0;encoding=gb2312;?=;] ", "S a [x=1;y=2;] text", "E a [] "}));
    EXPECT_EQ(events("<r><f id=\"1\" /></r>"), (Lines{"S r [] ", "S f [id=1;] ", "E f [-] ", "E r [] "}));
    // Values stand as they are: entities stay, a single quote opens a value
    // that runs to the next double quote, a name without "=" ends the list.
    EXPECT_EQ(events("<a v=\"x &amp; y\" w='1\" z=\"2\">"), (Lines{"S a [v=x &amp; y;w=1;z=2;] "}));
    // "=" anywhere after a name joins it to the next one.
    EXPECT_EQ(events("<a flag b=\"1\">"), (Lines{"S a [flag b=1;] "}));
    EXPECT_EQ(events("<a b=\"1\" c>"), (Lines{"S a [b=1;c=;] "}));
    // A ">" in a value ends the tag there; the rest is text.
    EXPECT_EQ(events("<a v=\"1>2\">t</a>"), (Lines{"S a [v=1;] 2\">t", "E a [] "}));
}

TEST(F9Tokenizer, Texts) {
    struct Case {
        const char* text;
        const char* value;
    };
    const Case cases[] = {
        {"&amp;lt;", "&lt;"},
        {"&apos;&quot;&gt;&lt;&amp;", "'\"><&"},
        {"&#65;", "&#65;"},
        {"\r\n    \r\n", ""},
        {"\r\n第一行\r\n第二行\r\n", "第一行\n第二行"},
        {"a\tb", "ab"},
        {"\n\ra", "a"},
        {"a\n\rb", "a\n\nb"},
        {" x ", "x"},
        {"a\n\n\n", "a"},
        {"\n", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        F9NormalizeText(text);
        EXPECT_EQ(text, c.value) << c.text;
    }
}

TEST(F9Tokenizer, MalformedInput) {
    EXPECT_TRUE(events("no tags at all").empty());
    EXPECT_TRUE(events("").empty());
    // A stream that ends inside a tag loses the name's last character.
    EXPECT_EQ(events("<abc"), (Lines{"S ab [] "}));
    EXPECT_EQ(events("<a><!-- c --></b>"), (Lines{"S a [] ", "S !-- [c --=;] ", "E b [] "}));
    EXPECT_EQ(events("<<>"), (Lines{"S  [] ", "S  [] "}));
    EXPECT_EQ(events("</>"), (Lines{"E  [] "}));
    EXPECT_EQ(events("<"), Lines{});
    // A null listener: the scan still runs.
    TZrF9DataXMLParser().Parse("<a><b/></a>", nullptr);
}

TEST(F9Tokenizer, AttributeRecords) {
    TZrF9DataAttrRecords attrs;
    F9ParseAttributes("name=\"n\" Name=\"N\" name=\"m\"", attrs);
    ASSERT_EQ(attrs.Count(), 3);
    EXPECT_EQ(attrs.ValueOf("name"), "n");
    EXPECT_EQ(attrs.ValueOf("Name"), "N");
    EXPECT_EQ(attrs.ValueOf("NAME"), "");
    EXPECT_EQ(F9TagKind("<?x?>"), TZrF9TagKind::Instruction);
    EXPECT_EQ(F9TagKind("</a>"), TZrF9TagKind::End);
    EXPECT_EQ(F9TagKind("<a/>"), TZrF9TagKind::Empty);
    EXPECT_EQ(F9TagKind("<a>"), TZrF9TagKind::Start);
}

}  // namespace
}  // namespace deepinfo::data
