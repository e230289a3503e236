// The objects no export makes: the fund companies, the user's history, the
// named addresses and the CSV file, over files in the temporary user folder.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "quodex/CsvFile.h"
#include "quodex/HQFundManagementCompanyImpl.h"
#include "quodex/HQUserHistoryRecord.h"
#include "quodex/UrlMgr.h"
#include "quodex/tests/QuodexFixture.h"

namespace quodex::test {
namespace {

std::string Cp936(std::string_view utf8) { return platform::text::utf8ToCp936(utf8); }

TEST(Extras, CompaniesAreNumberedFromOneUpToTheFirstEmptyLine) {
    struct Case {
        const char* file;
        std::vector<std::u16string> names;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"华夏基金\r\n易方达基金\r\n南方基金\r\n", {u"华夏基金", u"易方达基金", u"南方基金"}},
             {"华夏基金\n\n南方基金\n", {u"华夏基金"}},
             {"", {}},
         }) {
        HQFundManagementCompanyImpl companies;
        ASSERT_TRUE(companies.LoadCompanyFile(UserEtcBytes("companies.txt", Cp936(c.file))));
        const int32_t n = static_cast<int32_t>(c.names.size());
        for (int32_t i = 0; i <= n + 1; ++i) {
            char16_t buffer[16] = {u'#'};
            const int32_t answer = companies.GetCompanyName(i, buffer, 16);
            if (i >= 1 && i <= n) {
                EXPECT_EQ(answer, static_cast<int32_t>(c.names[i - 1].size()));
                EXPECT_EQ(std::u16string(buffer), c.names[i - 1]);
            } else {
                EXPECT_EQ(answer, -1) << i;
                EXPECT_EQ(buffer[0], 0) << i;
            }
        }
    }
    HQFundManagementCompanyImpl none;
    const std::size_t before = AppLogText().size();
    EXPECT_FALSE(none.LoadCompanyFile(""));
    EXPECT_FALSE(none.LoadCompanyFile(UserDir() / "no-such-file"));
    const std::string log = AppLogText().substr(before);
    EXPECT_NE(log.find("the FileName is empty"), std::string::npos) << log;
    EXPECT_NE(log.find("Could not open file"), std::string::npos) << log;
}

std::vector<std::u16string> Records(HQUserHistoryRecord& h) {
    const char16_t* const* records = nullptr;
    int32_t count = -1;
    h.GetHistory(&records, &count);
    return std::vector<std::u16string>(records, records + count);
}

TEST(Extras, HistoryKeepsTheNewestTextsAndSavesThemWhole) {
    HQUserHistoryRecord h;
    using V = std::vector<std::u16string>;
    for (const char16_t* t : {u"a", u"b", u"c", u"b"})
        h.AddHistory(t);
    EXPECT_EQ(Records(h), (V{u"a", u"c", u"b"}));  // a text present moves to the newest place
    for (const char16_t* t : {u"d", u"e", u"f"})
        h.AddHistory(t);
    EXPECT_EQ(Records(h), (V{u"c", u"b", u"d", u"e", u"f"}));  // the sixth drops the oldest

    const auto file = UserEtc("history/history.txt", "x");
    h.SetHistoryPath(platform::text::utf8ToUtf16(file.string()).c_str());
    h.AddHistory(u"自选股");
    // A reader that has the old file open keeps reading it whole: the save
    // makes a new file and renames it, never rewriting the old one in place.
    std::ifstream reader(file, std::ios::binary);
    ASSERT_TRUE(h.SaveHistory());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "x");
    EXPECT_EQ(Home().read(std::filesystem::relative(file, Home().path()).string()),
              Cp936("UserRecordCount=5\r\nb\r\nd\r\ne\r\nf\r\n自选股\r\n"));

    HQUserHistoryRecord loaded;
    loaded.SetMaxCount(2);
    loaded.SetHistoryPath(h.GetHistoryPath());
    ASSERT_TRUE(loaded.LoadHistory());
    EXPECT_EQ(loaded.MaxCount(), 5);
    EXPECT_EQ(Records(loaded), (V{u"b", u"d", u"e", u"f", u"自选股"}));

    // A first line without "=" is a record; the maximum stays.
    UserEtcBytes("history/history.txt", "x\ny\n\nz\n");
    HQUserHistoryRecord plain;
    plain.SetHistoryPath(h.GetHistoryPath());
    ASSERT_TRUE(plain.LoadHistory());
    EXPECT_EQ(Records(plain), (V{u"x", u"y"}));
    EXPECT_EQ(plain.MaxCount(), 5);

    HQUserHistoryRecord nowhere;
    EXPECT_FALSE(nowhere.LoadHistory());
    EXPECT_FALSE(nowhere.SaveHistory());
}

TEST(Extras, AFailedSaveLeavesTheOldFileWhole) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    const auto file = UserEtc("locked/history.txt", "UserRecordCount=5\r\nold\r\n");
    HQUserHistoryRecord h;
    h.SetHistoryPath(platform::text::utf8ToUtf16(file.string()).c_str());
    h.AddHistory(u"new");
    ::chmod(file.parent_path().c_str(), 0555);  // no new file can be made beside it
    EXPECT_FALSE(h.SaveHistory());
    ::chmod(file.parent_path().c_str(), 0755);
    EXPECT_EQ(Home().read(std::filesystem::relative(file, Home().path()).string()), "UserRecordCount=5\r\nold\r\n");
}

TEST(Extras, NamedAddressesReadFromTheirFile) {
    UrlMgr urls;
    urls.SetPath(UserEtc("HQ/UrlFactory.xml", R"(<UrlItems>
  <!-- comments are passed over -->
  <UrlItem name="Celvis"><URL>/Pelmo/DataBroker.aspx</URL><PostContent>a=1</PostContent>
    <params name="code"/><Params name="date"/><other>x</other></UrlItem>
  <UrlItem name="CELVIS"><URL>/second</URL></UrlItem>
</UrlItems>)"));
    urls.LoadUrlFile();
    const UrlItem* item = urls.Find("CELVIS");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->url, "/Pelmo/DataBroker.aspx");  // the first of a name wins
    EXPECT_EQ(item->postContent, "a=1");
    using P = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(item->params, (P{{"code", ""}, {"date", ""}}));

    // The interfaces hand out nothing and answer 0.
    IUrlFactory* factory = &urls;
    IUrlItem* out = reinterpret_cast<IUrlItem*>(0x1234);
    EXPECT_EQ(factory->lpVtbl->GetUrlItem(factory, u"CELVIS", &out), 0);
    EXPECT_EQ(out, nullptr);
    IUrlItem* i = const_cast<UrlItem*>(item);
    EXPECT_EQ(i->lpVtbl->Operation4(i), 0);
    void* same = nullptr;
    ASSERT_EQ(i->lpVtbl->QueryInterface(i, &IID_UrlItem, &same), S_OK);
    EXPECT_EQ(same, i);
    i->lpVtbl->Release(i);

    UrlMgr missing;
    missing.SetPath(UserDir() / "etc/HQ/none.xml");
    const std::size_t before = AppLogText().size();
    missing.LoadUrlFile();
    EXPECT_EQ(missing.Find("CELVIS"), nullptr);
    EXPECT_NE(AppLogText().substr(before).find("配置文件" + missing.Path().string() + "不存在!"), std::string::npos);
}

TEST(Extras, CsvFieldsReadAsQuotedAndWrittenBack) {
    const auto file =
        UserEtcBytes("csv/a.csv", Cp936("a,\"b\"\"c\",d\r\n\"x,y\"z,\"open\r\nline\",中文\r\nlone\rcr,\r\nlast"));
    CsvFile csv;
    ASSERT_TRUE(csv.Open(file, false));
    using V = std::vector<std::u16string>;
    const auto record = [&]() -> V {
        int32_t n = -1;
        if (!csv.ReadRecord(n))
            return {u"<end>"};
        V fields;
        for (int32_t i = 0; i < n; ++i)
            fields.push_back(csv.Field(i));
        return fields;
    };
    EXPECT_EQ(record(), (V{u"a", u"b\"c", u"d"}));
    EXPECT_EQ(record(), (V{u"x,yz", u"open\r\nline", u"中文"}));
    EXPECT_EQ(record(), (V{u"lone\rcr", u""}));
    EXPECT_EQ(record(), (V{u"last"}));
    EXPECT_EQ(record(), (V{u"<end>"}));
    csv.MoveToStart();
    EXPECT_TRUE(csv.SkipRecord());
    EXPECT_EQ(record(), (V{u"x,yz", u"open\r\nline", u"中文"}));
    EXPECT_FALSE(csv.WriteRecord(nullptr, 0));  // opened for reading

    // Written fields read back as they were.
    const auto out = UserDir() / "etc/csv/out.csv";
    CsvFile writer;
    ASSERT_TRUE(writer.Open(out, true));
    const std::string cn = Cp936("中文");
    const char* row[] = {"plain", " lead", "trail ", "a,b", "say \"hi\"", "two\nlines", "", cn.c_str()};
    ASSERT_TRUE(writer.WriteRecord(row, 8));
    writer.MoveToStart();
    int32_t n = 0;
    ASSERT_TRUE(writer.ReadRecord(n));
    ASSERT_EQ(n, 8);
    const V want{u"plain", u" lead", u"trail ", u"a,b", u"say \"hi\"", u"two\nlines", u"", u"中文"};
    for (int32_t i = 0; i < n; ++i)
        EXPECT_EQ(writer.Field(i), want[i]) << i;
    writer.Close();
    EXPECT_EQ(Home().read(std::filesystem::relative(out, Home().path()).string()),
              "plain,\" lead\",\"trail \",\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",," + cn + "\r\n");
}

TEST(Extras, CsvRecordsPastTheFieldSlotsAreReadPast) {
    std::string line;
    for (int i = 0; i < 1500; ++i)
        line += std::to_string(i) + ",";
    line += "end\r\nnext\r\n";
    const auto file = UserEtc("csv/wide.csv", line);
    CsvFile csv;
    ASSERT_TRUE(csv.Open(file, false));
    int32_t n = 0;
    ASSERT_TRUE(csv.ReadRecord(n));
    EXPECT_EQ(n, CsvFile::kMaxFields);
    EXPECT_EQ(csv.Field(1023), u"1023");
    EXPECT_EQ(csv.Field(1024), u"");
    ASSERT_TRUE(csv.ReadRecord(n));  // the rest of the long record is gone, not read as the next
    EXPECT_EQ(n, 1);
    EXPECT_EQ(csv.Field(0), u"next");

    CsvFile closed;
    EXPECT_FALSE(closed.ReadRecord(n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(closed.SkipRecord());
    EXPECT_FALSE(closed.Open(UserDir() / "no/such/folder/x.csv", false));
}

}  // namespace
}  // namespace quodex::test
