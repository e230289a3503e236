/*
 * Feeds hand-written XML answers to the decoders and checks what they leave behind. The path is
 * the same in each test: Buffer is filled, Deserialize() runs, and the results are read from
 * NewsLst or, for topics, from Topic and Notes. decode() does this for a news list and also
 * expects success, so the cases that fail or lack the four lead bytes drive a decoder by hand. The
 * topic decoder is lent a tree and adds rows to it as well as to its own root.
 */
#include <gtest/gtest.h>

#include "core/format/ZrFormat.h"
#include "news/ii/uZrIIDecoder.h"
#include "news/ii/uZrIITopic.h"

namespace news::ii {
namespace {

// An answer body: four bytes the decoders skip, then the document.
std::string body(std::string_view xml) { return std::string("\x01\x02\x03\x04", 4) + std::string(xml); }

template <class D>
TZrIINewsList decode(std::string_view xml) {
    D d;
    d.Buffer = body(xml);
    EXPECT_TRUE(d.Deserialize());
    // A member is not moved implicitly on return, and the list holds owning pointers that cannot
    // be copied.
    return std::move(d.NewsLst);
}

TEST(IIDecoder, NewsRootOrWrappedResultDecodeAlike) {
    constexpr const char* items = R"(<i><id>1</id><title>T</title><section>A</section><section>B</section>
        <attechmenturl>a.doc</attechmenturl><attechmenturl>b.pdf</attechmenturl><snap>http://s/x?y=1</snap>
        <date>2010-05-12 09:30:15</date><repeatcount>1</repeatcount><empty></empty><url>ignored</url></i>
        <i><id>2</id><date>2010-13-12 09:30:15</date></i>
        <i><statcode>3</statcode><keyword>k1</keyword><keyword>k2</keyword></i>)";
    for (const std::string& xml : {std::string("<result>") + items + "</result>",
                                   std::string("<answer><head/><result>") + items + "</result></answer>"}) {
        const TZrIINewsList l = decode<TZrIINewsXMLDecoder>(xml);
        ASSERT_EQ(l.size(), 2u) << xml;  // the bad date fails its item only
        EXPECT_EQ(l[0]->FID, "1");
        EXPECT_EQ(l[0]->FTitle, "T");
        EXPECT_EQ(l[0]->FSectionCode, "A,B");
        EXPECT_EQ(l[0]->FAttechmentURL, "a.doc,b.pdf");
        EXPECT_EQ(l[0]->FAttechmentCount, 2);
        // The address comes from snap with t=1 added, while the url element has no effect.
        EXPECT_EQ(l[0]->FUrl, "http://s/x?y=1&t=1");
        EXPECT_TRUE(l[0]->FSelectness);
        EXPECT_DOUBLE_EQ(l[0]->FNewsDate,
                         core::format::EncodeDate(2010, 5, 12) + core::format::EncodeTime(9, 30, 15, 0));
        // This item has no id element, so its statcode serves as the FID.
        EXPECT_EQ(l[1]->FID, "3");
        EXPECT_EQ(l[1]->FTagCode, "k1,k2");
        EXPECT_DOUBLE_EQ(l[1]->FNewsDate, IINoDate);
    }
}

TEST(IIDecoder, BadAnswersGiveNoItems) {
    // A wrong root, a document cut short, empty text and plain text. Deserialize() still returns
    // true for them, so success does not mean there are items; even the finished id in the cut
    // document is not kept.
    for (const char* xml : {"<other><i><id>1</id></i></other>", "<result><i><id>1</id>", "", "not xml"})
        EXPECT_TRUE(decode<TZrIINewsXMLDecoder>(xml).empty()) << xml;
    TZrIINewsXMLDecoder shortBody;
    shortBody.Buffer = "ab";
    EXPECT_TRUE(shortBody.Deserialize());
    EXPECT_TRUE(shortBody.NewsLst.empty());
    TZrIINewsXMLDecoder huge;
    // The blanks alone reach IIMaxAnswerBytes, so the tags and the lead bytes push the buffer over
    // it.
    huge.Buffer = body("<result>" + std::string(IIMaxAnswerBytes, ' ') + "</result>");
    EXPECT_FALSE(huge.Deserialize());
}

TEST(IIDecoder, TopNewsByCodeType) {
    const TZrIINewsList l = decode<TZrIITopNewsXMLDecoder>(R"(<result>
        <i><statcode>7</statcode><codetype>1</codetype></i>
        <i><statcode>8</statcode><codetype>501</codetype><name></name></i>
        <i><statcode>9</statcode><codetype>501</codetype><name>tag</name></i>
        <i><statcode>10</statcode><codetype>502</codetype></i>
        <i><statcode>11</statcode><codetype>50301</codetype></i>
        <i><statcode>12</statcode><codetype>504</codetype></i>
        <i><statcode>13</statcode><codetype>505</codetype></i>
        <i><statcode>14</statcode></i>
        <i><statcode></statcode><codetype>1</codetype></i>
        <i><statcode>15</statcode><codetype>9</codetype></i>
        </result>)");
    // Ten items go in and eight come out: the one without a codetype (14) and the one with an
    // empty statcode are dropped, while an unknown codetype still yields an item.
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[0]->FID, "7");
    EXPECT_EQ(l[1]->FTagCode, "8");  // empty name: statcode
    EXPECT_EQ(l[2]->FTagCode, "tag");
    EXPECT_EQ(l[3]->FSectionCode, "10");
    EXPECT_EQ(l[4]->FZelmCode, "11");
    EXPECT_EQ(l[5]->FIndustryCode, "12");
    EXPECT_EQ(l[6]->FSectorCode, "13");
    EXPECT_EQ(l[7]->FID, "");  // code type 9: an empty item
}

TEST(IIDecoder, ThemesByNameAttribute) {
    const TZrIINewsList l = decode<TZrIIThemesXMLDecoder>(
        R"(<r><row><f name="subjectid">S1</f><f name="subjectname">主题</f><f name="">x</f><f>y</f>
           <f name="modifytime">2011-03-01 10:00:00</f></row></r>)");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0]->FID, "S1");
    EXPECT_EQ(l[0]->FTitle, "主题");
    EXPECT_DOUBLE_EQ(l[0]->FNewsDate, core::format::EncodeDate(2011, 3, 1) + core::format::EncodeTime(10, 0, 0, 0));
}

TEST(IIDecoder, TopicRowsLandUnderRootParentOrTree) {
    TZrIITopicManager tree;
    tree.LoadFromText(R"(<t><m id="M" name="market"/></t>)");
    TZrIITopicXMLDecoder d(&tree);
    // Level 0 puts A under the root, and A1 then finds A. L names a parent that is in neither
    // place and falls back to the root. The last row has neither level nor parent, so it is
    // dropped.
    d.Buffer = body(R"(<answer><rows>
        <row><code>A</code><codename>a</codename><level>0</level><v2003>s1</v2003><v0>x</v0><vx>y</vx></row>
        <row><code>A1</code><codename>a1</codename><parentcode>A</parentcode></row>
        <row><code>M1</code><parentcode>M</parentcode></row>
        <row><code>M2</code><parentcode>M</parentcode></row>
        <row><code>L</code><parentcode>nowhere</parentcode></row>
        <row><code>Z</code><level>0</level><parentcode>L</parentcode></row>
        <row><code>free</code></row>
        </rows></answer>)");
    ASSERT_TRUE(d.Deserialize());
    ASSERT_NE(d.Topic, nullptr);
    TZrIITopic& root = *d.Topic;
    ASSERT_EQ(root.Count(), 3);  // A, L, Z; "free" went nowhere
    TZrIITopic* a = root.TopicAt(0);
    EXPECT_EQ(a->Name, "a");
    // Of v2003, v0 and vx only the first gives a parameter, since its suffix is a usable number
    // above zero.
    ASSERT_EQ(a->ParamList.size(), 1u);
    EXPECT_EQ(a->ParamList[0].FID, 2003);
    ASSERT_EQ(a->Count(), 1);
    EXPECT_EQ(a->TopicAt(0)->ID, "A1");
    // M1 found the tree topic, which then is the current parent of M2.
    TZrIITopic* m = tree.FindTopicByID("M");
    ASSERT_EQ(m->Count(), 2);
    EXPECT_EQ(m->TopicAt(1)->ID, "M2");
    EXPECT_EQ(root.TopicAt(1)->ID, "L");
    // Level 0 with a parent code goes in once, as a root, and is noted.
    EXPECT_EQ(root.TopicAt(2)->ID, "Z");
    EXPECT_EQ(root.FindByID("L")->Count(), 0);
    ASSERT_EQ(d.Notes.size(), 1u);
    EXPECT_NE(d.Notes[0].find("Z"), std::string::npos);
}

TEST(IIDecoder, UnparsableTopicAnswerGivesNoRoot) {
    TZrIITopicXMLDecoder d;
    d.Buffer = body("<answer><rows>");
    // Success with a null Topic is a normal outcome, so a caller has to test Topic before using
    // it.
    EXPECT_TRUE(d.Deserialize());
    EXPECT_EQ(d.Topic, nullptr);
}

}  // namespace
}  // namespace news::ii
