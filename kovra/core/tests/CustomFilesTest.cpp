#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/uZrKovraCustomImportHelper.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

using namespace kovra;
using core::format::SwitchUILanguage;
namespace fs = std::filesystem;

namespace {

using H = TZrKovraCustomCommonHelper;

class CustomFilesTest : public ::testing::Test {
protected:
    void SetUp() override { SwitchUILanguage(core::format::kLanguageEnglish); }
    void TearDown() override { SwitchUILanguage(core::format::kLanguageChinese); }

    std::string failureOf(const fs::path& APath) {
        TZrKovraCustomIndicate p;
        try {
            H::LoadIndicateDataFromCSV(p, APath);
        } catch (const Exception& e) {
            return e.what();
        }
        return "";
    }
    std::unique_ptr<TZrKovraCustomIndicate> indicator(const char* AName, bool AFolder) {
        auto p = std::make_unique<TZrKovraCustomIndicate>();
        p->SetIndicateName(AName);
        p->SetIsFolder(AFolder);
        p->SetIndicateFreq(TZrKovraFreqType::ftMonthly);
        return p;
    }
    // A ".UPD" file of the indicators.
    void writeUpd(const fs::path& AFile, std::vector<std::unique_ptr<TZrKovraCustomIndicate>> AList) {
        std::string bytes;
        ASSERT_TRUE(H::IndicateListToStream(AList, bytes));
        fs::create_directories(AFile.parent_path());
        dir.write(fs::relative(AFile, dir.path()).string(), bytes);
    }

    testkit::TempDir dir{"kovra-files"};
};

}  // namespace

TEST_F(CustomFilesTest, CsvLinesGiveObservationsOrAreSkipped) {
    struct Case {
        std::string text;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"2009-01-31,12.5\r\n", {12.5}},
        {"2009-01-31, 12.5\r\n", {12.5}},
        {"2009-01-31,1 234\r\n", {}},  // three fields
        {"2009-01-31,\r\n", {}},
        {"\"2009-01-31\",\"7\"\n2009-02-28,8\n\n", {7, 8}},
        {"2009-02-28,8\r\n2009-01-31,-1e3\r\n", {-1000, 8}},  // sorted by date
        {"\xEF\xBB\xBF"
         "2009-01-31,3\r\n",
         {3}},
        {std::string("\xFF\xFE"
                     "2\0000\0000\0009\000-\0000\0001\000-\0003\0001\000,\0004\000",
                     30),
         {4}},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.write("a.csv", c.text);
        TZrKovraCustomIndicate p;
        p.DataList = {{1, 99}};
        ASSERT_TRUE(H::LoadIndicateDataFromCSV(p, file)) << c.text;
        ASSERT_EQ(p.DataList.size(), c.values.size()) << c.text;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(p.DataList[i].Value, c.values[i]) << c.text;
        if (!c.values.empty()) {
            EXPECT_EQ(p.DataList.front().Date, EncodeKovraDay(2009, 1, 31)) << c.text;
        }
    }
}

TEST_F(CustomFilesTest, BadCellsNameTheirPlaceAndTheFile) {
    const fs::path date = dir.write("d.csv", "2009-01-31,1\r\n2009-13-01,2\r\n");
    EXPECT_EQ(failureOf(date), "The content of cell (2, 1) is not valid 'Date' data '" + date.string() + "' ");
    // A value that is no number fails at its own cell (its kind is numeric).
    const fs::path value = dir.write("v.csv", "2009-01-31,abc\r\n");
    EXPECT_EQ(failureOf(value), "The content of cell (1, 2) is not valid 'Numeric' data '" + value.string() + "' ");
    SwitchUILanguage(core::format::kLanguageChinese);
    EXPECT_EQ(failureOf(value), "单元格(1, 2)的内容不是有效的'数值'数据 '" + value.string() + "' ");
    EXPECT_THROW(H::LoadIndicateDataFromCSV(*indicator("x", false), dir / "missing.csv"), EReadError);
}

TEST_F(CustomFilesTest, ExportedObservationsReadBackTo15Digits) {
    TZrKovraCustomIndicate p;
    const double values[] = {1.0 / 3, -123456789.123456789, 1e-300, 2.5e20, 0};
    for (int i = 0; i < 5; ++i)
        p.DataList.push_back({static_cast<std::uint16_t>(EncodeKovraDay(2000 + i, 12, 31)), values[i]});
    const fs::path file = dir / "x.csv";
    ASSERT_TRUE(H::IndicateToCSV(p, file));
    EXPECT_EQ(dir.read("x.csv").substr(0, 30), "2000-12-31,0.333333333333333\r\n");
    TZrKovraCustomIndicate q;
    ASSERT_TRUE(H::LoadIndicateDataFromCSV(q, file));
    ASSERT_EQ(q.DataList.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(q.DataList[i].Date, p.DataList[i].Date);
        EXPECT_NEAR(q.DataList[i].Value, values[i], std::abs(values[i]) * 1e-14) << i;
    }
}

TEST_F(CustomFilesTest, AnUpdTreeReadsFoldersAndTheirObservationFiles) {
    std::vector<std::unique_ptr<TZrKovraCustomIndicate>> top;
    top.push_back(indicator("F", true));
    top.push_back(indicator("Y", false));
    writeUpd(dir / "in/root.UPD", std::move(top));
    std::vector<std::unique_ptr<TZrKovraCustomIndicate>> inner;
    inner.push_back(indicator("X", false));
    writeUpd(dir / "in/F/F.UPD", std::move(inner));
    dir.write("in/F/X.csv", "2009-01-31,1\r\n");
    dir.write("in/Y.csv", "2009-01-31,2\r\n2009-02-28,3\r\n");
    TZrKovraCustomTree tree;
    ASSERT_TRUE(H::ImportFromUPD(tree, dir / "in/root.UPD"));
    // Last in, first out: Y, then F and below it X read from F/X.csv.
    ASSERT_EQ(tree.Count(), 3);
    EXPECT_EQ(tree.Indicates(0)->IndicateName(), "Y");
    EXPECT_EQ(tree.Indicates(0)->DataList.size(), 2u);
    EXPECT_EQ(tree.Indicates(1)->IndicateName(), "F");
    EXPECT_TRUE(tree.Indicates(1)->IsFolder());
    EXPECT_EQ(tree.Indicates(2)->IndicateName(), "X");
    ASSERT_EQ(tree.Indicates(2)->DataList.size(), 1u);
    EXPECT_EQ(tree.Indicates(2)->DataList[0].Value, 1);
}

TEST_F(CustomFilesTest, NamesFromAFileNeverLeaveTheFolder) {
    dir.write("secret.csv", "2009-01-31,1\r\n");
    for (const char* name : {"..", "../secret", "a/b"}) {
        std::vector<std::unique_ptr<TZrKovraCustomIndicate>> top;
        top.push_back(indicator(name, std::string(name) == ".."));
        writeUpd(dir / "in/root.UPD", std::move(top));
        TZrKovraCustomTree tree;
        try {
            H::ImportFromUPD(tree, dir / "in/root.UPD");
            ADD_FAILURE() << name << " was imported";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Node name can not contain", 0), 0u) << e.what();
        }
        EXPECT_EQ(tree.Count(), 0) << name;
    }
}

TEST_F(CustomFilesTest, DamagedUpdImagesFailWithoutAppending) {
    std::vector<std::unique_ptr<TZrKovraCustomIndicate>> list;
    list.push_back(indicator("A", false));
    list.push_back(indicator("B", false));
    std::string good;
    ASSERT_TRUE(H::IndicateListToStream(list, good));
    std::string hugeCount = good;
    hugeCount[2] = '\xFF';
    hugeCount[3] = '\xFF';
    for (const std::string& bytes : {good.substr(0, good.size() - 1), hugeCount, std::string("\1")}) {
        std::vector<std::unique_ptr<TZrKovraCustomIndicate>> read;
        EXPECT_FALSE(H::LoadIndicateFromUPD(read, std::string_view(bytes)));
        EXPECT_TRUE(read.empty());
    }
    std::vector<std::unique_ptr<TZrKovraCustomIndicate>> read;
    ASSERT_TRUE(H::LoadIndicateFromUPD(read, std::string_view(good)));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->IndicateName(), "B");
}
