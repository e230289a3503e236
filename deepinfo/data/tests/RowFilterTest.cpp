// The row filter: condition values made into items, and rows tested
// against them (columns, report periods, spans of time, Hong Kong types).
#include <gtest/gtest.h>

#include "deepinfo/data/uZrF9RowFilter.h"

namespace deepinfo::data {
namespace {

using namespace std::chrono;

const auto kNow = sys_days{2024y / May / 31} + 10h;

TZrCondition* addCondition(TZrSubject& ASubject, const char* AName, bool ATime,
                           std::vector<std::pair<const char*, const char*>> AItems) {
    TZrCondition* c = ASubject.FConditions.Add(AName);
    c->FIsTimeCondition = ATime;
    for (const auto& [name, value] : AItems) {
        auto item = std::make_unique<TZrConditionItem>(name);
        item->FValue = value;
        item->FSelected = true;
        c->InsertItem(c->ItemCount(), std::move(item));
    }
    return c;
}

struct Table {
    TZrDataSet set{"s"};
    TZrDataTable* t = set.AddDataTable("利润表00000");
    Table() {
        for (const char* c : {"报告期", "币种", "报告类型"})
            t->AddColumn(c);
        row("2024-03-31", "人民币", "一季报");
        row("2023-12-31", "美元", "年报");
        row("2023-06-30", "人民币", "");
    }
    void row(const char* ADate, const char* ACurrency, const char* AType) {
        TZrDataRow* r = t->AddRow();
        r->SetValue(0, std::string(ADate));
        r->SetValue(1, std::string(ACurrency));
        if (*AType)
            r->SetValue(2, std::string(AType));
    }
    std::vector<int> passing(const std::vector<TZrQueryConditionItem>& AItems) const {
        std::vector<int> out;
        for (int r = 0; r < t->RowCount(); ++r)
            if (F9IsConditionMatch(*t, *t->Rows(r), AItems))
                out.push_back(r);
        return out;
    }
};

TEST(F9RowFilter, ItemsOfTheChosenValues) {
    TZrSubject subject(nullptr, "利润表");
    addCondition(subject, "币种", false, {{"人民币", "{币种}='人民币'"}, {"坏的", "a=b=c"}});
    addCondition(subject, "时间", true, {{"近三月", ""}});
    TZrCondition* none = addCondition(subject, "空", false, {{"x", "{x}='1'"}});
    none->Items(0)->FSelected = false;
    std::vector<TZrQueryConditionItem> items = F9ConditionList(subject, true, nullptr, false, rtHkAllReport, kNow);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].FName, "币种");
    EXPECT_EQ(items[0].FValues, std::vector<std::string>{"人民币"});
    EXPECT_TRUE(items[1].FIsTimeCondition);
    EXPECT_EQ(items[1].FBegin, "202402");
    EXPECT_EQ(items[1].FEnd, "202406");
    // A custom time condition replaces the subject's own time conditions.
    TZrQueryConditionItem custom;
    custom.FIsTimeCondition = true;
    custom.FBegin = "20230101";
    custom.FEnd = "20231231";
    items = F9ConditionList(subject, false, &custom, true, rtHkOnlyQReport, kNow);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].FBegin, "20230101");
    EXPECT_EQ(items[1].FName, "币种");
    EXPECT_TRUE(items[2].FIsHKStock);
}

TEST(F9RowFilter, RowsAgainstItems) {
    const Table table;
    EXPECT_EQ(table.passing({}), (std::vector<int>{0, 1, 2}));
    TZrQueryConditionItem currency;
    currency.FName = "币种";
    currency.FValues = {"人民币"};
    EXPECT_EQ(table.passing({currency}), (std::vector<int>{0, 2}));
    // A span of the first cell, dashes dropped, compared by its prefix.
    TZrQueryConditionItem span;
    span.FIsTimeCondition = true;
    span.FBegin = "202402";
    span.FEnd = "202406";
    EXPECT_EQ(table.passing({span}), std::vector<int>{0});
    EXPECT_EQ(table.passing({span, currency}), std::vector<int>{0});
    // Report periods by quarter number; by listed report dates.
    TZrQueryConditionItem quarter;
    quarter.FName = "季度";
    quarter.FIsTimeCondition = true;
    quarter.FValues = {"4", "2"};
    EXPECT_EQ(table.passing({quarter}), (std::vector<int>{1, 2}));
    TZrQueryConditionItem dates;
    dates.FIsTimeCondition = true;
    dates.FValues = {"20231231"};
    EXPECT_EQ(table.passing({dates}), std::vector<int>{1});
    // Hong Kong: the row's report type decides where it has one.
    TZrQueryConditionItem hk;
    hk.FIsHKStock = true;
    hk.FHKReportType = rtHkYearReport;
    EXPECT_EQ(table.passing({hk}), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace deepinfo::data
