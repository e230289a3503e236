/*
 * Checks how derived series are calculated, using small work files built in memory. A test makes a
 * reference series and series derived from it, writes the parameters, runs Calc or
 * RecalculateWorkfileSeries and compares Values with results worked out by hand. Operand and
 * selected series are named by identity text and looked up among the series of the work file, so
 * they must be added to it before the calculation that names them. The log test writes to a
 * temporary folder and reads the text back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/format/UILanguage.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/core/ZrKovraLog.h"
#include "testkit/Packed.h"
#include "testkit/TempDir.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

// A day log in a temporary folder.
class TestLog : public core::log::TZrBaseLog {
public:
    explicit TestLog(std::filesystem::path dir) : TZrBaseLog({}), dir_(std::move(dir)) {}
    std::filesystem::path GetLogPath() const override { return dir_; }
    // Joins the files found in the folder, so a test need not know the log's file name. The order
    // of the files is unspecified; search only for text that lies within one of them.
    std::string Text() const {
        std::string all;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            std::ifstream in(e.path(), std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

private:
    std::filesystem::path dir_;
};

// A work file: owns its series and lists them in order.
struct WorkFile {
    // The list holds plain pointers into these objects, which stay at their addresses when the
    // vector grows. Each series also points at the list member itself, so a WorkFile must not be
    // moved once a series has been added.
    std::vector<std::unique_ptr<TZrKovraWorkfileSeries>> owned;
    TZrKovraSeriesList list;
    TZrKovraWorkfileSeries* add(std::unique_ptr<TZrKovraWorkfileSeries> s) {
        s->ParentList = &list;
        // Must come before the move below, which leaves s empty; that is also why the result is
        // read from the list.
        list.push_back(s.get());
        owned.push_back(std::move(s));
        return list.back();
    }
};

}  // namespace

TEST(CalcTest, OperationNames) {
    // The operations run from 0 to 50, so -1 and 51 are the nearest indices outside and give an
    // empty name.
    EXPECT_EQ(OperNameOf(-1), "");
    EXPECT_EQ(OperNameOf(51), "");
    EXPECT_EQ(OperNameOf(44), "Mutiply(constant)");
    EXPECT_EQ(OperNameOf(2), "SEMIANNUALY");
    EXPECT_EQ(OperNameOf(50), "ACCAVG");
    // The language is shared by the whole process and is put back at the end. The checks in
    // between are EXPECT, not ASSERT, so a failing one still reaches the restore.
    const int saved = core::format::UILanguageID();
    core::format::SwitchUILanguage(2052);
    EXPECT_EQ(ExtNameOf(8), "百分比");
    EXPECT_EQ(ExtNameOf(41), "百分比");
    EXPECT_EQ(ExtNameOf(50), "累计平均值");
    core::format::SwitchUILanguage(1033);
    EXPECT_EQ(ExtNameOf(36), "Mean,Std deviation");
    EXPECT_EQ(ExtNameOf(51), "");
    core::format::SwitchUILanguage(saved);
}

TEST(CalcTest, ReplaceExprMacro) {
    auto ref = MakeSeries("M0001", F::ftMonthly);
    SetFieldText(ref->SeriesInfo().Description, "\xB9\xA4\xD2\xB5");  // "工业" in code page 936
    auto d = Derive(*ref, 11, F::ftMonthly);
    EXPECT_EQ(d->ReplaceExprMacro(7, "&I_&N"), "M0001_7");
    // &O names the series' own operation, 11, not the number passed in; &D is the reference's
    // description, converted from code page 936.
    EXPECT_EQ(d->ReplaceExprMacro(1, "&D(&O)"), "工业(" + ExtNameOf(11) + ")");
    d->RefSeries = nullptr;
    // Without a reference the text comes back whole: even &N stays, though it needs only the
    // argument.
    EXPECT_EQ(d->ReplaceExprMacro(7, "&I_&N"), "&I_&N");
}

TEST(CalcTest, RelatedSeriesListEachOnceAndEnd) {
    WorkFile w;
    auto* a = w.add(MakeSeries("A", F::ftMonthly));
    auto* b = w.add(Derive(*a, 47, F::ftMonthly, "B"));
    a->RefSeries = b;  // refers back
    TZrKovraSeriesList related;
    b->GetRelatedSeries(related);
    // The search goes from B to A and back to B, so B is in its own result, and it ends there
    // because A is already listed.
    EXPECT_EQ(related, (TZrKovraSeriesList{a, b}));

    auto* x = w.add(MakeSeries("X", F::ftMonthly));
    auto* y = w.add(MakeSeries("LONGIDENTITY1", F::ftMonthly));
    auto* avg = w.add(Derive(*x, 49, F::ftMonthly, "AVG"));
    // Both kinds of line break separate names. X is the reference as well as a selected line but
    // is listed once, and the unknown name is skipped.
    avg->ParamsData.SetSelectedSeries("X\r\nLONGIDENTITY1\nnone");
    related.clear();
    avg->GetRelatedSeries(related);
    EXPECT_EQ(related, (TZrKovraSeriesList{x, y}));

    // Operands: ADD names up to 30 bytes at 8; UPDATE the whole identity at
    // 264 when the short field begins it.
    auto* add = w.add(Derive(*x, 37, F::ftMonthly, "ADD"));
    add->ParamsData.SetText(8, 31, "LONGIDENTITY1");
    related.clear();
    add->GetRelatedSeries(related);
    EXPECT_EQ(related, (TZrKovraSeriesList{x, y}));
    auto* upd = w.add(Derive(*x, 33, F::ftMonthly, "UPD"));
    upd->ParamsData.SetAYSeriesIdentity("LONGIDENTITY1");
    upd->ParamsData.SetText(264, 256, "LONGIDENTITY1");
    // The short field keeps 10 of the 13 characters, since the first date sits at byte 19. Finding
    // y therefore depends on the whole identity at 264.
    EXPECT_EQ(upd->ParamsData.AYSeriesIdentity(), "LONGIDENTI");
    related.clear();
    upd->GetRelatedSeries(related);
    EXPECT_EQ(related, (TZrKovraSeriesList{x, y}));
}

TEST(CalcTest, CalcWithNothingToProduceKeepsTheRange) {
    testkit::TempDir tmp;
    TestLog log(tmp.path());
    auto ref = MakeSeries("R", F::ftMonthly, Months(2001, 1, {-1, -2}));
    auto d = Derive(*ref, 20, F::ftMonthly);  // LN of negative values
    d->SeriesInfo().Props.BeginDate = 100;
    d->SeriesInfo().Props.EndDate = 200;
    d->Calc(true);
    EXPECT_TRUE(d->Values.empty());
    // EXPECT_EQ binds its arguments to references, which a packed field does not allow, so the
    // dates are passed as copies.
    EXPECT_EQ(testkit::byCopy(d->Props()->BeginDate), 100);
    EXPECT_EQ(testkit::byCopy(d->Props()->EndDate), 200);
    EXPECT_EQ(d->Props()->HasData, 1);

    // No bound reference: nothing, HasData 1, and a line in the log.
    d->RefSeries = nullptr;
    d->Log = &log;
    // A leftover value, so that the empty result below shows that Calc clears Values even when it
    // cannot calculate.
    d->Values = Months(2001, 1, {1});
    d->Calc(true);
    EXPECT_TRUE(d->Values.empty());
    EXPECT_NE(log.Text().find("no bound reference"), std::string::npos);

    // A result sets the range from its observations.
    d->RefSeries = ref.get();
    d->FuncIndex = 47;
    d->Calc(true);
    EXPECT_EQ(testkit::byCopy(d->Props()->BeginDate), D(2001, 1, 1));
    EXPECT_EQ(testkit::byCopy(d->Props()->EndDate), D(2001, 2, 28));
}

TEST(CalcTest, OperandSeries) {
    WorkFile w;
    auto* r = w.add(MakeSeries("R", F::ftMonthly, Months(2001, 1, {10, 20, 30, 40})));
    TKovraObsList yv = Months(2001, 2, {2, 0, 8});  // February to April
    auto* y = w.add(MakeSeries("Y", F::ftMonthly, yv));
    const struct {
        int op;
        std::vector<double> want;
    } cases[] = {{37, {22, 30, 48}}, {38, {18, 30, 32}}, {39, {40, 0, 320}}, {40, {10, 5}}, {41, {1000, 500}}};
    for (const auto& c : cases) {
        auto* d = w.add(Derive(*r, c.op, F::ftMonthly, OperNameOf(c.op)));
        d->ParamsData.SetAYSeriesIdentity("Y");
        d->Calc(true);
        EXPECT_EQ(ValuesOf(d->Values), c.want) << OperNameOf(c.op);
    }
    auto* missing = w.add(Derive(*r, 37, F::ftMonthly, "M"));
    missing->ParamsData.SetAYSeriesIdentity("NOPE");
    missing->Calc(true);
    EXPECT_TRUE(missing->Values.empty());

    // UPDATE from March: earlier reference observations are dropped, the
    // operand's values replace the reference's where it has them.
    auto* upd = w.add(Derive(*r, 33, F::ftMonthly, "U"));
    upd->ParamsData.SetAYSeriesIdentity("Y");
    upd->ParamsData.SetAYSeriesObsFrom(static_cast<std::uint16_t>(D(2001, 3, 31)));
    upd->Calc(true);
    // March is 0, not 30: a zero in the operand is a value like any other and replaces the
    // reference's.
    EXPECT_EQ(ValuesOf(upd->Values), (std::vector<double>{0, 8}));
    EXPECT_EQ(testkit::byCopy(upd->Values[0].VEndDate), D(2001, 3, 31));

    // SPLICE from March: the operand from March on; before it the reference
    // scaled by the first common nonzero pair from March: April 8 / 40 = 0.2
    // is not reached because March's operand is 0, so nothing.
    auto* sp = w.add(Derive(*r, 34, F::ftMonthly, "S"));
    sp->ParamsData.SetAYSeriesIdentity("Y");
    sp->ParamsData.SetAYSeriesObsFrom(static_cast<std::uint16_t>(D(2001, 3, 31)));
    sp->Calc(true);
    EXPECT_TRUE(sp->Values.empty());
    // From April: scale 8 / 40 = 0.2, so January to March become 2, 4, 6, then April 8.
    sp->ParamsData.SetAYSeriesObsFrom(static_cast<std::uint16_t>(D(2001, 4, 30)));
    sp->Calc(true);
    // Y's own February value, 2, is not used: before the start date the result comes from the
    // scaled reference alone, here 20 * 0.2 = 4.
    EXPECT_EQ(ValuesOf(sp->Values), (std::vector<double>{2, 4, 6, 8}));
    EXPECT_EQ(EndsOf(sp->Values), EndsOf(r->Values));
    (void)y;
}

TEST(CalcTest, SelectedSeriesSumsAndAverages) {
    WorkFile w;
    TKovraObsList a = Months(2001, 1, {1, 2, 3});
    TKovraObsList b = Months(2001, 1, {10, 0, 30});
    b.erase(b.begin() + 1);  // B has no February
    auto* sa = w.add(MakeSeries("A", F::ftMonthly, a));
    w.add(MakeSeries("B", F::ftMonthly, b));
    const struct {
        int op;
        // calcNull keeps a period in which a selected series has no observation; omitNull then
        // leaves that series out of the divisor. For February, with only A's 2, the average is 2/1
        // = 2 with omitNull and 2/2 = 1 without; with calcNull off the period is dropped.
        bool calcNull, omitNull;
        std::vector<double> want;
    } cases[] = {
        {48, false, false, {11, 33}},      {48, true, false, {11, 2, 33}},  {49, true, true, {5.5, 2, 16.5}},
        {49, true, false, {5.5, 1, 16.5}}, {49, false, false, {5.5, 16.5}},
    };
    for (const auto& c : cases) {
        auto* d = w.add(Derive(*sa, c.op, F::ftMonthly, "S"));
        d->ParamsData.SetSelectedSeries("A\r\nB");
        d->ParamsData.SetIsCalcNull(c.calcNull);
        d->ParamsData.SetIsOmitNull(c.omitNull);
        d->Calc(true);
        EXPECT_EQ(ValuesOf(d->Values), c.want) << c.op << c.calcNull << c.omitNull;
    }
    // A line naming no series still counts as a line of the average.
    auto* d = w.add(Derive(*sa, 49, F::ftMonthly, "S2"));
    d->ParamsData.SetSelectedSeries("A\nNONE");
    d->ParamsData.SetIsCalcNull(true);
    d->Calc(true);
    // The divisor is 2 although only A is found: 1/2, 2/2 and 3/2.
    EXPECT_EQ(ValuesOf(d->Values), (std::vector<double>{0.5, 1, 1.5}));
    EXPECT_EQ(testkit::byCopy(d->Values[1].VBeginDate), D(2001, 2, 1));
    // The first found series is undated: no steps, nothing.
    w.add(MakeSeries("U", F::ftUndated, {Ob(1, 5, 5), Ob(2, 6, 6)}));
    d->ParamsData.SetSelectedSeries("U\nA");
    // d still holds the three averages from the previous run, so the empty result also shows that
    // they are cleared.
    d->Calc(true);
    EXPECT_TRUE(d->Values.empty());
}

TEST(CalcTest, RecalculationRunsByDerivedLevelAndComputesOperandsFirst) {
    WorkFile w;
    auto* base = w.add(MakeSeries("B", F::ftMonthly, Months(2001, 1, {1, 2, 3})));
    auto* level1 = w.add(Derive(*base, 44, F::ftMonthly, "L1"));  // x 10
    level1->ParamsData.SetAKConstant(10);
    auto* level2 = w.add(Derive(*level1, 42, F::ftMonthly, "L2"));  // + 1
    level2->ParamsData.SetAKConstant(1);
    // A level-1 series adding an operand of a higher level: the operand is
    // computed first.
    auto* operand = w.add(Derive(*base, 42, F::ftMonthly, "OP"));
    operand->ParamsData.SetAKConstant(1);
    operand->DerivedLevel = 3;
    auto* sum = w.add(Derive(*base, 37, F::ftMonthly, "SUM"));
    sum->ParamsData.SetAYSeriesIdentity("OP");
    // A user observation on L1 carries into L2.
    level1->UserObss.push_back({0, Months(2001, 2, {100})[0]});
    // L2 stands before L1 in the request although it is computed from it. Running by level gives
    // L1 10, 100, 30 with the user's observation in place, and then L2 101 for February; the other
    // order would miss it. SUM needs OP, whose level is higher, so OP is calculated on demand:
    // 1+2, 2+3, 3+4.
    RecalculateWorkfileSeries({level2, operand, sum, level1}, &w.list, &w.list);
    EXPECT_EQ(ValuesOf(level1->Values), (std::vector<double>{10, 100, 30}));
    EXPECT_EQ(ValuesOf(level2->Values), (std::vector<double>{11, 101, 31}));
    EXPECT_EQ(ValuesOf(operand->Values), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(ValuesOf(sum->Values), (std::vector<double>{3, 5, 7}));
    EXPECT_TRUE(level2->IsCalced && operand->IsCalced);

    // Two series that add each other end: each is calculated once.
    auto* p = w.add(Derive(*base, 37, F::ftMonthly, "P"));
    auto* q = w.add(Derive(*base, 37, F::ftMonthly, "Q"));
    p->ParamsData.SetAYSeriesIdentity("Q");
    q->ParamsData.SetAYSeriesIdentity("P");
    // P clears its values and then asks for Q, which finds P empty and so has no common periods. P
    // in turn finds Q empty, and both end without values although the base has three.
    RecalculateWorkfileSeries({p, q}, &w.list, &w.list);
    EXPECT_EQ(ValuesOf(p->Values).size(), 0u) << "Q was computed inside P against P's cleared values";
    EXPECT_EQ(ValuesOf(q->Values).size(), 0u);
}

TEST(CalcTest, WeeklySeriesKeepTheirPeriodsForAWeeklyRequest) {
    WorkFile w;
    TKovraObsList days;
    for (int d = D(2001, 1, 1); d <= D(2001, 1, 31); ++d)
        days.push_back(Ob(1, d, d));
    auto* daily = w.add(MakeSeries("DY", F::ftEveryday, days));
    auto* weekly = w.add(Derive(*daily, 5, F::ftWeekly, "WK"));
    weekly->ParamsData.SetADay(4);
    RecalculateWorkfileSeries({weekly}, &w.list, &w.list, weekly);
    // The last argument is the series the run is made for. When it is the weekly series, one
    // period group is kept for each value; the second run, made for the daily series, leaves the
    // list empty.
    EXPECT_EQ(weekly->PeriodGroupList.size(), weekly->Values.size());
    EXPECT_FALSE(weekly->PeriodGroupList.empty());
    RecalculateWorkfileSeries({weekly}, &w.list, &w.list, daily);
    EXPECT_TRUE(weekly->PeriodGroupList.empty());
}
