// The subject service's answers and the subject widgets' pure steps.

#include "quotes/filedata/SubjectModel.h"

#include <gtest/gtest.h>

#include "core/sector/tests/SectorFakes.h"
#include "quotes/filedata/tests/FileServerKit.h"

namespace quotes::filedata::test {
namespace {

// Values go into the XML unescaped, so callers must pass text without markup characters. The extra
// fields come last in the row, and since the last field of a name wins, they can also override a
// default.
std::string Record(const std::string& id, const std::string& name, const std::string& time,
                   const std::string& status = "2", const std::string& extra = "") {
    // The blanks around this field name are deliberate: ids are found only if the reader trims
    // names.
    return "<row><f name=\" subjectid \">" + id + "</f><f name=\"subjectname\">" + name +
           "</f><f name=\"createtime\">" + time + "</f><f name=\"subjectstatus\">" + status +
           "</f><f name=\"affectvalue\">7</f><f name=\"affecttype\">3</f>" + extra + "</row>";
}

// Packs the rows as the single entry of an archive. With no rows it is still a well-formed answer,
// unlike the broken ones below.
std::string Answer(const std::string& rows) {
    return zipOne("r.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><resultset>" + rows + "</resultset>");
}

// The second record of 12 has the newest date, 2012-01-01, yet is dropped before it can affect the
// order, which is 5 (June 1), 7 (May 3), 12 (May 1).
TEST(SubjectAnswers, ListKeepsTheFirstRecordOfAnIdNewestFirst) {
    const auto items =
        ParseSubjectList(Answer(Record("12", "旧题材", "2011-05-01") + Record("5", "新题材", "2011-06-01") +
                                Record("12", "重复", "2012-01-01") +
                                Record("7", "状态四", "2011-05-03", "4", "<f name=\"zelmcode\">600000.SH</f>")));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].SubjectName, "新题材");
    EXPECT_EQ(items[1].SubjectID, 7);
    EXPECT_EQ(items[1].ZelmCode, "600000.SH");
    EXPECT_EQ(SubjectStatusText(items[1].subjectstatus), "");
    EXPECT_EQ(items[2].SubjectName, "旧题材");
    EXPECT_EQ(items[2].AffectValue, 7);
    EXPECT_EQ(SubjectStatusText(2), "进行");
}

// Covers an empty body, a body that is no archive, cut-off XML, plain text inside an archive, and
// an archive signature followed by junk.
TEST(SubjectAnswers, BadAnswersGiveNothing) {
    std::vector<TSubjectRecord> r;
    for (const std::string& bad : {std::string(), std::string("not a zip"), zipOne("a", "<resultset><row>"),
                                   zipOne("a", "plain text"), std::string("PK\3\4broken")})
        EXPECT_TRUE(ParseSubjectList(bad).empty());
    // Zero rows count as success, so a caller can tell "no records" from an unreadable answer.
    EXPECT_TRUE(ReadSubjectAnswer(Answer(""), r));
    EXPECT_TRUE(r.empty());
    // The last field of a name wins.
    ASSERT_TRUE(ReadSubjectAnswer(Answer("<r><f name='remark'>a</f><f name='remark'>b</f></r>"), r));
    EXPECT_EQ(GetFieldValue(r[0], "remark"), "b");
    // Lookup by name is case-sensitive, and a missing field reads as empty text.
    EXPECT_EQ(GetFieldValue(r[0], "Remark"), "");
}

// Sorting follows the shown date, not the raw one: by raw text 2011-05-07 would come second, but
// it shows as empty and so goes last. The id 4294967295 is the largest unsigned 32-bit value and
// would not survive a signed int.
TEST(SubjectAnswers, TrackingList) {
    const auto items = ParseTrackList(
        Answer("<r><f name='followid'>9</f><f name='subjecttitle'>a</f><f name='createtime'>2011-05-06 09:30</f></r>"
               "<r><f name='followid'>4294967295</f><f name='subjecttitle'>b</f><f name='createtime'>2011-05-07</f></r>"
               "<r><f name='followid'>3</f><f name='subjecttitle'>c</f><f name='createtime'>2011-05-08 10:00</f></r>"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Createtime, "2011-05-08");
    EXPECT_EQ(items[1].Createtime, "2011-05-06");
    EXPECT_EQ(items[1].Followid, 9u);
    EXPECT_EQ(items[2].Createtime, "");  // a bare date shows nothing
    EXPECT_EQ(items[2].Followid, 4294967295u);
}

TEST(SubjectSteps, WidthsDatesIdsAndRequestIds) {
    // The widths always have to add up to the grid's: 390 + 48 + 49 = 487, and 8 + 1 + 1 = 10.
    EXPECT_EQ(SubjectColumnWidths(487), (std::array<int, 3>{390, 48, 49}));
    EXPECT_EQ(SubjectColumnWidths(10), (std::array<int, 3>{8, 1, 1}));
    // The date column takes up to 80 pixels first; the title gets what is left, which is 0 at 47
    // and 220 at 300.
    EXPECT_EQ(TrackColumnWidths(47), (std::pair<int, int>{47, 0}));
    EXPECT_EQ(TrackColumnWidths(300), (std::pair<int, int>{80, 220}));
    EXPECT_EQ(FormatTrackDate("2011-05-06 09:30"), "2011-05-06");
    EXPECT_EQ(FormatTrackDate("2011-05-06"), "");
    // The id runs from after the first underscore to the first dot, so "A_B_7.X.Y" gives "B_7".
    // Without an underscore it starts at the beginning; without a dot there is no id.
    struct {
        const char* code;
        const char* id;
    } ids[] = {{"S_123.SUB", "123"}, {"S_123", ""}, {"123.SUB", "123"}, {"A_B_7.X.Y", "B_7"}, {"", ""}};
    for (const auto& c : ids)
        EXPECT_EQ(SubjectIDFromCode(c.code), c.id) << c.code;
    // Request ids stay within 1 to 10000 and start over at 1.
    EXPECT_EQ(NextSubjectRequestID(0), 1);
    EXPECT_EQ(NextSubjectRequestID(9999), 10000);
    EXPECT_EQ(NextSubjectRequestID(10000), 1);
}

// A sector that knows its id and its parent (the parent does not hold it).
class Node : public fakes::Sector {
public:
    Node(std::string name, std::string id, ZrPtr<IZrSector> parent = nullptr)
        : Sector(std::move(name)), id_(std::move(id)), parent_(std::move(parent)) {}
    std::string GetSectorID() override { return id_; }
    ZrPtr<IZrSector> GetParent() override { return parent_; }

private:
    std::string id_;
    // An owning pointer upwards only: it keeps the roots made inline below alive, and no reference
    // cycle arises.
    ZrPtr<IZrSector> parent_;
};

ZrPtr<IZrSector> MakeNode(const std::string& name, const std::string& id, ZrPtr<IZrSector> parent = nullptr) {
    return ZrPtr<IZrSector>(new Node(name, id, std::move(parent)));
}

TEST(SubjectSteps, SectorIdsOfACode) {
    auto industryRoot = MakeNode("Zelm行业类", "ROOT1");
    auto bank = MakeNode("银行", "BANK", industryRoot);
    auto bankSub = MakeNode("国有银行", "BANK01ABCDEFGH", bank);
    auto conceptSector = MakeNode("金融改革", "C1", MakeNode("概念板块", "ROOT2"));
    auto shanghai = MakeNode("上海", "SH", MakeNode("地域板块", "ROOT3"));
    auto pudong = MakeNode("浦东", "PD", shanghai);
    std::map<std::string, ZrPtr<IZrSector>> byName = {
        {"国有银行", bankSub}, {"金融改革", conceptSector}, {"浦东", pudong}};
    // Returns null for an unknown name, which the sector search must skip without losing the names
    // after it.
    auto lookup = [&](const std::string& n) -> ZrPtr<IZrSector> {
        auto it = byName.find(n);
        return it == byName.end() ? nullptr : it->second;
    };
    const auto ids = GetBelongSectorIDs({"国有银行", "未知", "金融改革", "浦东"}, lookup);
    EXPECT_EQ(ids.P, "BANK01ABCD");  // ids are cut to 10 characters
    // G is the id of the parent of the industry sector found for P.
    EXPECT_EQ(ids.G, "BANK");
    EXPECT_EQ(ids.C, "C1");
    EXPECT_EQ(ids.R, "SH");  // the level just below the region root
    EXPECT_EQ(SubjectListValue("600000.SH", ids), "600000.SH,BANK01ABCD,BANK,C1,SH");
    // Empty ids keep their commas, so each value stays at its position.
    EXPECT_EQ(SubjectListValue("600000.SH", {}), "600000.SH,,,,");
}

TEST(SubjectSteps, DetailText) {
    // Background lines are trimmed, while impact lines keep their blanks and are dropped only when
    // blank throughout. A line holding one blank separates the sections.
    EXPECT_EQ(SubjectDetailText(CS_SUBJECT, {"  背景一 ", "背景二"}, {"  影响 ", "   ", "二"}, {}),
              "【题材背景】\n背景一\n背景二\n \n【影响说明】\n  影响 \n二");
    // An empty first impact line drops the section.
    EXPECT_EQ(SubjectDetailText(CS_SUBJECT, {}, {"", "later"}, {}), "");
    // For this kind only the third list counts; the first two are ignored and its lines are not
    // trimmed.
    EXPECT_EQ(SubjectDetailText(CS_SUBJECTTRACK, {"x"}, {"y"}, {" a ", "b"}), " a \nb");
}

}  // namespace
}  // namespace quotes::filedata::test
