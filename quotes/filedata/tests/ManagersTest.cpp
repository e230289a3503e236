// The static-data and stock-rating managers over a loopback file server and
// files in a temporary user folder.

#include <gtest/gtest.h>

#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "quotes/filedata/ProgressJob.h"
#include "quotes/filedata/QEDataTable.h"
#include "quotes/filedata/StaticDataManager.h"
#include "quotes/filedata/StockRatingManager.h"
#include "quotes/filedata/tests/FileServerKit.h"
#include "quotes/filedata/tests/RatingBytes.h"

namespace quotes::filedata::test {
namespace {

std::string Cell(TQEDataTable* t, const std::string& code, const std::string& col) {
    TQEDataRow* row = t->Rows().FindByKey(code);
    const TQECell* c = row ? row->Data(t->Columns().GetColIDByName(col)) : nullptr;
    return c ? **c : "<nil>";
}

struct StaticData : FileServerFixture {
    TFileServerSettings settings() {
        return {ZrPtr<core::IComm>(comm), serverAddress(), [](TProgressJob& j) { RunJobPumping(j, 20000); }};
    }
    // The server says every file is current: one check per file, no data.
    void serveCurrent(const std::string& name, const std::string& bytes) {
        dir.write("user/data/SECTORANALYSIS/" + name, bytes);
        const std::string answer = digestAnswer("SECTORANALYSIS\\" + name + ":" + tools::MD5Encode(bytes));
        answerFor = [answer](const std::string&) { return testkit::httpAnswer(200, answer); };
    }
};

TEST_F(StaticData, ReadsAFileOnceAndIndexesItsCodes) {
    serveCurrent("SA05.xml",
                 "<data><r><NEWDATE>20110506</NEWDATE><JYDM>150001.sz</JYDM><dzf>1.5</dzf><XX>9</XX></r>"
                 "<r><JYDM>150002.SZ</JYDM><DZF/></r><r><JYDM>150001.SZ</JYDM><DZF>2.5</DZF></r></data>");
    TZrStaticDataManager mgr(settings());
    TQEDataTable* t = mgr.GetStaticData("SA05.xml");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ColCount(), 18);
    EXPECT_EQ(t->RowCount(), 3);
    EXPECT_EQ(Cell(t, "150001.SZ", "DZF"), "2.5");  // the row read last
    EXPECT_EQ(Cell(t, "150002.sz", "DZF"), "");     // an empty element
    EXPECT_EQ(Cell(t, "150002.SZ", "NEWDATE"), "<nil>");
    EXPECT_EQ(mgr.GetStaticData("SA05.xml"), t);
    EXPECT_EQ(mgr.LoadCount(), 1);
    EXPECT_EQ(seen(), (std::vector<std::string>{"cfg=data&files=SECTORANALYSIS%5CSA05.xml"}));
}

TEST_F(StaticData, ColumnSetsAreChosenIgnoringCase) {
    serveCurrent("SA05.xml", "<d><r><JYDM>1</JYDM></r></d>");
    TZrStaticDataManager mgr(settings());
    TQEDataTable* lower = mgr.GetStaticData("sa05.XML");
    EXPECT_EQ(lower->ColCount(), 18);
    EXPECT_EQ(mgr.GetStaticData("SA05.xml"), lower);
    EXPECT_EQ(StaticColumnSetOf("SA13.xml").Columns.size(), 5u);
    EXPECT_EQ(StaticColumnSetOf("SA12.XML").Columns.size(), 13u);
    EXPECT_EQ(StaticColumnSetOf("SA25_b.xml").Columns.size(), 16u);
    EXPECT_EQ(StaticColumnSetOf("SA09.xml").Columns.size(), 0u);
    EXPECT_EQ(StaticColumnSetOf("SA09.xml").Buckets, 10);
}

TEST_F(StaticData, UnnamedColumnsAndMissingFiles) {
    serveCurrent("SA13.xml", "<d><r><A>1</A><B>2</B></r><r/></d>");
    TZrStaticDataManager mgr(settings());
    TQEDataTable* t = mgr.GetStaticData("SA13.xml");
    ASSERT_EQ(t->RowCount(), 2);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(t->Rows().Items(0)->Data(c), nullptr);
    // No file and no server: an empty table with its columns, cached.
    TZrStaticDataManager offline(TFileServerSettings{});
    TQEDataTable* none = offline.GetStaticData("SA04.xml");
    EXPECT_EQ(none->RowCount(), 0);
    EXPECT_EQ(none->ColCount(), 3);
    EXPECT_EQ(offline.GetStaticData("SA04.XML"), none);
}

TEST_F(StaticData, MalformedFilesReachTheCallerAndCacheNothing) {
    dir.write("user/data/SECTORANALYSIS/SA04.xml", "<d><r><JYDM>1</JYDM></d>");
    TZrStaticDataManager mgr(TFileServerSettings{});
    EXPECT_THROW(mgr.GetStaticData("SA04.xml"), EReadError);
    dir.write("user/data/SECTORANALYSIS/SA04.xml", "<d><r><JYDM>1</JYDM></r></d>");
    EXPECT_EQ(mgr.GetStaticData("SA04.xml")->RowCount(), 1);
}

TEST_F(StaticData, ManagersLiveInTheCache) {
    ZrPtr<cachelib::TZrCache> cache(new cachelib::TZrCache);
    auto a = TZrStaticDataManager::InitInstance(cache.get(), {});
    EXPECT_EQ(TZrStaticDataManager::InitInstance(cache.get(), {}), a);
    auto r = TZrStockRatingManager::InitInstance(cache.get(), {});
    EXPECT_EQ(zrCacheGet<IStockRatingManager>(cache.get(), "IStockRatingManager"), r);
}

TEST(StockRatingFile, ReadsRecordsHintsAndNotes) {
    LogFolder log;
    RatingBytes b;
    b.Rating("600000.SH", 3, 1, -6.0f, 1.26f, -6.0f, 0.04f, "今天", "较看好", 80, 1, 255, "2011-05-06", "一般");
    b.Rating("600001.SH", 0, 0, 2.25f, 0, 0, 0, "", "", 1, 2, 0, "", "");
    b.Hints({{"600000.SH", "买入", 3}, {"600000.SH", "增持", 2}, {"600001.SH", "持有", 1}, {"600000.SH", "中性", 1}});
    b.Notes({{"600000.SH", 251, "五日上调"}, {"600000.SH", 236, "三十日"}});
    const TStockRatingData d = ParseStockRatingFile(b.bytes());
    ASSERT_EQ(d.Ratings.size(), 2u);
    const TZrStockRatingInfo& r = d.Ratings.at("600000.SH");
    EXPECT_EQ(r.PJPJ, 0.0f);
    EXPECT_EQ(r.PJPJStr, "0.0");
    EXPECT_EQ(r.PJTZD5Str, "1.3");
    EXPECT_FLOAT_EQ(r.PJTZD5, 1.3f);
    EXPECT_EQ(r.PJTZD10Str, "-6.0");  // only the average rating turns -6.0 into 0
    EXPECT_EQ(r.PJTZD30Str, "0.0");
    EXPECT_EQ(r.KXDStr, "80");
    EXPECT_EQ(r.SSortId, 3);
    EXPECT_EQ(r.LSort, 255);
    EXPECT_EQ(r.DXSB, "今天");
    EXPECT_EQ(r.SZHPJ, "较看好");
    EXPECT_EQ(r.LZHPJ, "一般");
    EXPECT_TRUE(r.LongPM && r.ShortPM);
    EXPECT_EQ(d.Ratings.at("600001.SH").PJPJStr, "2.3");  // half away from zero
    const auto& hints = d.Hints.at("600000.SH");
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[0].HintInfo, "买入");
    EXPECT_EQ(hints[2].HintInfo, "中性");
    EXPECT_EQ(d.Memos.at("600000.SH")[1].HintType, 236);
}

TEST(StockRatingFile, ShortEmptyRepeatedAndCutFiles) {
    LogFolder log;
    EXPECT_TRUE(ParseStockRatingFile("").Ratings.empty());
    EXPECT_TRUE(ParseStockRatingFile(std::string(1, '\0')).Ratings.empty());
    const TStockRatingData zero = ParseStockRatingFile(std::string(6, '\0'));
    EXPECT_TRUE(zero.Ratings.empty() && zero.Hints.empty() && zero.Memos.empty());
    // A repeated code is skipped and the reading goes on.
    RatingBytes b;
    b.Rating("A", 1, 0, 1, 0, 0, 0, "", "", 0, 1, 0, "", "");
    b.Rating("A", 2, 0, 2, 0, 0, 0, "", "", 0, 2, 0, "", "");
    b.Rating("B", 3, 0, 3, 0, 0, 0, "", "", 0, 3, 0, "", "");
    b.Hints({{"B", "x", 1}});
    b.Notes({});
    TStockRatingData d = ParseStockRatingFile(b.bytes());
    EXPECT_EQ(d.Ratings.size(), 2u);
    EXPECT_EQ(d.Ratings.at("A").SSortId, 1);
    EXPECT_EQ(d.Duplicates, 1);
    EXPECT_NE(log.Text().find("repeated rating code skipped: A"), std::string::npos);
    EXPECT_EQ(d.Hints.size(), 1u);
    // Cut inside the third record: what came before stays.
    std::string cut = b.bytes();
    cut.resize(cut.size() - 12);
    d = ParseStockRatingFile(cut);
    ASSERT_EQ(d.Ratings.size(), 1u);
    EXPECT_TRUE(d.Ratings.contains("A"));
    EXPECT_TRUE(d.Hints.empty());
}

TEST_F(StaticData, TheRatingFileIsFetchedAndReadOnce) {
    RatingBytes b;
    b.Rating("600000.SH", 1, 1, 4.5f, 0, 0, 0, "", "", 9, 1, 1, "", "");
    b.Hints({});
    b.Notes({});
    const std::string file = b.bytes();
    answerFor = [&](const std::string& q) {
        if (q.find("type=1") == std::string::npos)
            return testkit::httpAnswer(200, digestAnswer("SECTORANALYSIS\\STOCKRATING_ALL.DAT:0;"));
        return testkit::httpAnswer(
            200, dataAnswer({{"SECTORANALYSIS\\STOCKRATING_ALL.DAT", '1', zipOne("STOCKRATING_ALL.DAT", file)}}));
    };
    TZrStockRatingManager mgr(settings());
    EXPECT_EQ(mgr.GetStockRatingInfo().at("600000.SH").PJPJStr, "4.5");
    EXPECT_TRUE(mgr.GetStockRatingHintInfo().empty());
    EXPECT_TRUE(mgr.GetStockRatingHintMemo().empty());
    EXPECT_EQ(seen().size(), 2u);
}

}  // namespace
}  // namespace quotes::filedata::test
