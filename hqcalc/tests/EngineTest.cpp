/*
 * Checks the store of indicator parameters, the engine that leads an indicator name to its
 * computation, and the indicator object that joins the two to a set of bars. A set must exist
 * before its values can be changed, so the tests look a name up first, then set values, then
 * compute. One table pairs every name with parameters and a direct call of its computation, and
 * the engine's lines must equal the results of those calls, both in fresh outputs and over the
 * storage of earlier ones. Pseudo-random small parameters on very short histories check sizes and
 * finite values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

#include "hqcalc/tests/Fixture.h"
#include "hqcalc/uZrBaseIndica.h"
#include "hqcalc/uZrIndicaCalcEngine.h"
#include "hqcalc/uZrIndicaParams.h"

namespace hqcalc {
namespace {

using test::walk;

TEST(IndicaParams, SetsAreCreatedOnFirstLookupWithFiveZeroParameters) {
    TZrIndicaParams store;
    const TIndicaParamData kdj = store.FindParamData("KDJ");
    EXPECT_EQ(kdj.IndicaName, "KDJ");
    ASSERT_EQ(kdj.Data.size(), 5u);
    ASSERT_EQ(kdj.Labels.size(), 5u);
    for (const auto& d : kdj.Data)
        EXPECT_EQ(d.Value, 0);
    // LookUp ignores case and gives the position of the set, or -1 without creating one, unlike
    // FindParamData.
    EXPECT_EQ(store.LookUp("kdj"), 0);
    EXPECT_EQ(store.LookUp("RSI"), -1);
    // Creating a set by looking it up does not count as a modification; a value that is set does.
    EXPECT_FALSE(store.Modified());

    // A copy: changing it leaves the store alone.
    TIndicaParamData copy = store.FindParamData("KDJ");
    copy.Data[0].Value = 99;
    EXPECT_EQ(store.FindParamData("KDJ").Data[0].Value, 0);

    store.SetValue("kdj", 0, 9);
    EXPECT_TRUE(store.Modified());
    EXPECT_EQ(store.FindParamData("KDJ").Data[0].Value, 9);
}

TEST(IndicaParams, NamesInAnotherCaseReachTheSameSet) {
    TZrIndicaParams store;
    store.FindParamData("Macd");
    // Repeated lookups, in the same case or another, must find the existing set and not append a
    // second one.
    store.FindParamData("Macd");
    store.FindParamData("macd");
    EXPECT_EQ(store.LookUp("MACD"), 0);
    // The set was first asked for as Macd, yet its name reads MACD.
    EXPECT_EQ(store.FindParamData("MACD").IndicaName, "MACD");
    store.FindParamData("RSI");
    EXPECT_EQ(store.LookUp("rsi"), 1);  // no blank sets were appended between
    store.SetValue("Macd", 1, 26);
    EXPECT_EQ(store.FindParamData("MACD").Data[1].Value, 26);
}

TEST(IndicaParams, UnknownNamesAndIndexesChangeNothing) {
    TZrIndicaParams store;
    // SetValue does not create a set, so a value for a name never looked up is dropped.
    store.SetValue("CCI", 0, 14);
    EXPECT_FALSE(store.Modified());
    EXPECT_EQ(store.LookUp("CCI"), -1);

    store.FindParamData("CCI");
    // The five parameters have indexes 0 to 4, so 5 and -1 fall just outside on either side and
    // are ignored.
    store.SetValue("CCI", 5, 1);
    store.SetValue("CCI", -1, 1);
    EXPECT_FALSE(store.Modified());
    for (const auto& d : store.FindParamData("CCI").Data)
        EXPECT_EQ(d.Value, 0);

    // The empty name gives an unnamed set.
    EXPECT_TRUE(store.FindParamData("").IndicaName.empty());
}

// Makes a set by hand, apart from any store, with exactly the given values and not padded to five.
TIndicaParamData setOf(std::initializer_list<int32_t> values, std::string coor = "") {
    TIndicaParamData s;
    s.CoorAttr = std::move(coor);
    for (int32_t v : values)
        s.Data.push_back({"", v});
    s.Labels.resize(5);
    return s;
}

TEST(IndicaEngine, ValidStartsFollowEachIndicatorsRule) {
    // MACD adds its second and third periods, 26 + 9 = 35, and DMA does the same with 50 + 10 =
    // 60.
    EXPECT_EQ(IndicaValidStart("MACD", setOf({12, 26, 9, 0, 0})), 35);
    EXPECT_EQ(IndicaValidStart("DMA", setOf({10, 50, 10, 0, 0})), 60);
    // The start is 26 * 2 = 52.
    EXPECT_EQ(IndicaValidStart("BOLL", setOf({26, 2, 0, 0, 0})), 52);
    // From here on the result is the largest parameter. Lower-case macd misses the rule for MACD
    // and so gives 26 instead of 35, and the negative values of OBV lose to 0.
    EXPECT_EQ(IndicaValidStart("KDJ", setOf({9, 3, 3, 0, 0})), 9);
    EXPECT_EQ(IndicaValidStart("macd", setOf({12, 26, 9, 0, 0})), 26);  // exact names
    EXPECT_EQ(IndicaValidStart("OBV", setOf({-4, -2, 0, 0, 0})), 0);
    EXPECT_EQ(IndicaValidStart("CR", setOf({26, 10, 20, 40, 62})), 62);
}

using Computation = std::function<void(const TZrStockHistoryData&, TArrayArrayDouble&)>;

// The 29 indicators with a parameter set each and the computation it binds.
const std::vector<std::tuple<std::string, std::vector<int32_t>, Computation>>& everyIndicator() {
    // The table is built once and shared by reference. Each computation repeats the numbers beside
    // it, so both must change together. A computation may take fewer than are stored: KDJ stores
    // 9, 3, 3 and takes only the 9.
    static const std::vector<std::tuple<std::string, std::vector<int32_t>, Computation>> table = {
        {"MACD", {12, 26, 9}, [](auto& h, auto& r) { ComputeMACD(h, 12, 26, 9, r); }},
        {"MTM", {12, 6}, [](auto& h, auto& r) { ComputeMTM(h, 12, 6, r); }},
        {"KDJ", {9, 3, 3}, [](auto& h, auto& r) { ComputeKDJ(h, 9, r); }},
        {"RSI", {6, 12}, [](auto& h, auto& r) { ComputeRSI(h, 6, 12, r); }},
        {"ROC", {12, 6}, [](auto& h, auto& r) { ComputeROC(h, 12, 6, r); }},
        {"OBV", {}, [](auto& h, auto& r) { ComputeOBV(h, r); }},
        {"CCI", {14}, [](auto& h, auto& r) { ComputeCCI(h, 14, r); }},
        {"PSY", {12}, [](auto& h, auto& r) { ComputePSY(h, 12, r); }},
        {"WR", {10}, [](auto& h, auto& r) { ComputeWR(h, 10, r); }},
        {"BRAR", {26}, [](auto& h, auto& r) { ComputeBRAR(h, 26, r); }},
        {"BIAS", {6, 12, 24}, [](auto& h, auto& r) { ComputeBIAS(h, 6, 12, 24, r); }},
        {"CR", {26, 10, 20, 40, 62}, [](auto& h, auto& r) { ComputeCR(h, 26, 10, 20, 40, 62, r); }},
        {"B3612", {}, [](auto& h, auto& r) { ComputeB3612(h, r); }},
        {"OSC", {10, 6}, [](auto& h, auto& r) { ComputeOSC(h, 10, 6, r); }},
        {"DMI", {14}, [](auto& h, auto& r) { ComputeDMI(h, 14, r); }},
        {"EMV", {14, 9}, [](auto& h, auto& r) { ComputeEMV(h, 14, 9, r); }},
        {"TAPI", {6}, [](auto& h, auto& r) { ComputeTAPI(h, 6, r); }},
        {"DMA", {10, 50}, [](auto& h, auto& r) { ComputeDMA(h, 10, 50, r); }},
        {"ASI", {}, [](auto& h, auto& r) { ComputeASI(h, r); }},
        {"TRIX", {12, 9}, [](auto& h, auto& r) { ComputeTRIX(h, 12, 9, r); }},
        {"WVAD", {24}, [](auto& h, auto& r) { ComputeWVAD(h, 24, r); }},
        {"VR", {26, 6}, [](auto& h, auto& r) { ComputeVR(h, 26, 6, r); }},
        {"SAR", {10}, [](auto& h, auto& r) { ComputeSAR(h, 10, r); }},
        {"BOLL", {26, 2}, [](auto& h, auto& r) { ComputeBOLL(h, 26, 2, r); }},
        {"TREND", {20, 5, 3}, [](auto& h, auto& r) { ComputeTREND(h, 20, 5, 3, r); }},
        {"SLOWKD", {9, 3, 3, 5}, [](auto& h, auto& r) { ComputeSLOWKD(h, 9, 3, 3, 5, r); }},
        {"MASS", {9, 25}, [](auto& h, auto& r) { ComputeMASS(h, 9, 25, r); }},
        {"CHAIKIN", {3, 10}, [](auto& h, auto& r) { ComputeCHAIKIN(h, 3, 10, r); }},
        {"TWR", {10}, [](auto& h, auto& r) { ComputeTWR(h, 10, r); }},
    };
    return table;
}

// The engine reaches every indicator by its exact name with the store's
// parameters, each giving the same lines as its computation.
TEST(IndicaEngine, DispatchesEveryNameWithTheStoredParameters) {
    // The engine and the direct computations read the same bars, so any difference between the
    // lines comes from the dispatch or the parameters.
    const auto his = std::make_shared<const TZrStockHistoryData>(walk(300));
    const auto& table = everyIndicator();
    ASSERT_EQ(table.size(), 29u);
    TZrIndicaParams store;
    TZrStaticIndicaCalcEngine engine;
    engine.SetIndicaParam(&store);
    engine.SetHisData(his);
    for (const auto& [name, params, fn] : table) {
        // The lookup creates the set; without it SetValue would change nothing and the engine
        // would compute with zeros.
        store.FindParamData(name);
        // Parameters that the table does not give keep their initial zero.
        for (std::size_t k = 0; k < params.size(); ++k)
            store.SetValue(name, static_cast<int32_t>(k), params[k]);
        TArrayArrayDouble got, want;
        engine.CalcIndica(name, got);
        fn(*his, want);
        // Two empty outputs would also be equal, so a name that the engine does not know is caught
        // here.
        EXPECT_FALSE(got.empty()) << name;
        EXPECT_EQ(got, want) << name;
    }
}

// An output recomputed over the storage of an earlier one (as an indicator
// object recomputes its lines) holds exactly what a fresh output holds,
// whatever the earlier lines held: the same indicator over more bars,
// another indicator's lines, or fewer bars.
TEST(IndicaEngine, RecomputedOutputsKeepNothingStale) {
    const auto his = walk(300), longer = walk(500, 9), shorter = walk(100, 4);
    // The lines are longer than the 300 bars and hold one striking value, so an element left over
    // from them breaks the comparison.
    const TArrayArrayDouble junk(7, std::vector<double>(350, -12345.0));
    for (const auto& entry : everyIndicator()) {
        const std::string& name = std::get<0>(entry);
        TIndicaParamData set;
        for (const int32_t v : std::get<1>(entry))
            set.Data.push_back({"", v});
        // A set without parameters makes the computation leave its output alone, so indicators
        // that take none get a single zero to make them run.
        if (set.Data.empty())
            set.Data.push_back({"", 0});
        TArrayArrayDouble fresh;
        CalcIndica(name, his, set, fresh);
        ASSERT_FALSE(fresh.empty()) << name;
        // Going from 500 bars to 300 the lines must shrink, and from 100 to 300 they must grow,
        // with the old elements overwritten in both cases.
        for (const auto* earlier : {&longer, &shorter}) {
            TArrayArrayDouble r;
            CalcIndica(name, *earlier, set, r);
            CalcIndica(name, his, set, r);
            EXPECT_EQ(r, fresh) << name << " over its lines of " << earlier->DateTime.size() << " bars";
        }
        // Works on a copy, so that each indicator meets the same old lines.
        TArrayArrayDouble r = junk;
        CalcIndica(name, his, set, r);
        EXPECT_EQ(r, fresh) << name << " over other lines";
    }
}

TEST(IndicaEngine, NamesMatchExactlyAndUnknownNamesGiveNoLines) {
    TZrIndicaParams store;
    TZrStaticIndicaCalcEngine engine;
    engine.SetIndicaParam(&store);
    engine.SetHisData(std::make_shared<const TZrStockHistoryData>(walk(100)));
    store.FindParamData("WR");
    store.SetValue("WR", 0, 10);
    // The output starts with a line in it, so an empty result proves that the engine cleared it.
    TArrayArrayDouble r{{1.0}};
    engine.CalcIndica("macd", r);
    EXPECT_TRUE(r.empty());
    r = {{1.0}};
    engine.CalcIndica("W&R", r);
    EXPECT_TRUE(r.empty());
    engine.CalcIndica("WR", r);
    EXPECT_EQ(r.size(), 1u);

    // A set without parameters leaves the output alone, except PSY (N = 12).
    TArrayArrayDouble keep{{7.0}};
    CalcIndica("KDJ", walk(100), TIndicaParamData{}, keep);
    EXPECT_EQ(keep, (TArrayArrayDouble{{7.0}}));
    TArrayArrayDouble psy, want;
    CalcIndica("PSY", walk(100), TIndicaParamData{}, psy);
    // The expected lines come from a second call of walk, which must give the same bars for the
    // same argument.
    ComputePSY(walk(100), 12, want);
    EXPECT_EQ(psy, want);

    // Without a parameter store the engine asserts; a build without
    // assertions computes nothing.
    TZrStaticIndicaCalcEngine bare;
    bare.SetHisData(std::make_shared<const TZrStockHistoryData>(walk(100)));
    r = {{1.0}};
#ifdef NDEBUG
    bare.CalcIndica("WR", r);
    EXPECT_TRUE(r.empty());
#else
    // The death test runs the call in a child process and looks for this text in its error output,
    // so the assertion message must keep these words.
    EXPECT_DEATH(bare.CalcIndica("WR", r), "parameter store");
#endif
}

// Every indicator with every small, zero, negative or oversized parameter
// on histories of 0 to 14 bars: the lines either are absent or have one
// value per bar, and are finite on finite prices. (Run under the sanitizers
// this also proves that nothing reads or writes outside the arrays.)
TEST(IndicaEngine, AnyParametersOnShortHistoriesStayInBounds) {
    static const char* const kNames[] = {"MACD",  "MTM",    "KDJ",  "RSI",     "ROC",   "OBV", "CCI", "PSY",
                                         "WR",    "BRAR",   "BIAS", "CR",      "B3612", "OSC", "DMI", "EMV",
                                         "TAPI",  "DMA",    "ASI",  "TRIX",    "WVAD",  "VR",  "SAR", "BOLL",
                                         "TREND", "SLOWKD", "MASS", "CHAIKIN", "TWR"};
    // The seed is fixed, so a failing round comes back with the same parameters on the next run.
    uint32_t seed = 7;
    const auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after few steps, so they are shifted out
        // first. The result lies between lo and hi, both included.
        return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
    };
    for (std::size_t n = 0; n <= 14; ++n) {
        const auto his = walk(n, static_cast<uint32_t>(n + 1));
        for (const char* name : kNames) {
            for (int round = 0; round < 40; ++round) {
                TIndicaParamData set;
                // With n bars the values run from -3 to n + 3: for 5 bars from -3 to 8, which
                // covers negative, zero, fitting and too long periods. All five parameters are
                // filled, even for indicators that use fewer.
                for (int k = 0; k < 5; ++k)
                    set.Data.push_back({"", next(-3, static_cast<int>(n) + 3)});
                TArrayArrayDouble r;
                CalcIndica(name, his, set, r);
                for (const auto& line : r) {
                    if (line.empty())
                        continue;  // RSI and BIAS lines whose period does not fit
                    ASSERT_EQ(line.size(), n) << name;
                    for (double v : line)
                        ASSERT_TRUE(std::isfinite(v)) << name;
                }
            }
        }
    }
}

// The store and the engine belong to the fixture, so they outlive the indicator objects that a
// test makes and that point to them.
struct BaseIndica : ::testing::Test {
    TZrIndicaParams store;
    TZrStaticIndicaCalcEngine engine;
    BaseIndica() { engine.SetIndicaParam(&store); }
    // Gives the object its engine and store at once, because SetHisData already computes the
    // lines.
    std::unique_ptr<TBaseIndica> make(const std::string& name) {
        auto ind = std::make_unique<TBaseIndica>(name);
        ind->SetIndicaCalcEngine(&engine);
        ind->SetIndicaParam(&store);
        return ind;
    }
};

TEST_F(BaseIndica, NoBarsGiveNoLinesAndTheEngineHoldsTheEmptyRecord) {
    auto ind = make("OBV");
    EXPECT_TRUE(ind->Enabled());
    EXPECT_FALSE(ind->Focused());
    ind->SetHisData(std::make_shared<const TZrStockHistoryData>(walk(20)));
    ASSERT_EQ(ind->Data().size(), 1u);
    EXPECT_EQ(ind->Data()[0].size(), 20u);
    // Recomputed lines follow the new bars, however many.
    const auto five = walk(5);
    ind->SetHisData(std::make_shared<const TZrStockHistoryData>(five));
    TArrayArrayDouble want;
    ComputeOBV(five, want);
    EXPECT_EQ(ind->Data(), want);
    auto none = std::make_shared<const TZrStockHistoryData>();
    // An empty record clears the lines but still reaches the engine: the last check compares
    // pointers, so it must be this very record and not the five bars before it.
    ind->SetHisData(none);
    EXPECT_TRUE(ind->Data().empty());
    EXPECT_EQ(engine.HisData(), none);
}

TEST_F(BaseIndica, MaxMinSkipTheBarsBeforeTheValidStart) {
    // TWR with N = 2 on closes 10, 12, 11, 9, 10, 13 (towers by hand in the
    // TWR test): bars 2..5 hold MA 11.5, 10, 9.5, 11.5, T1 12, 12, 10, 13,
    // T2 11, 11, 10, 10 and T3 11, 9, 9, 9, so their range is 9 to 13; bar 2
    // alone ranges 11 to 12.
    auto ind = make("TWR");
    store.FindParamData("TWR");
    // The period is stored before the bars arrive, since the lines are computed when SetHisData is
    // called.
    store.SetValue("TWR", 0, 2);
    ind->SetHisData(std::make_shared<const TZrStockHistoryData>(test::closesOnly({10, 12, 11, 9, 10, 13})));
    // The four lines are MA, T1, T2 and T3.
    ASSERT_EQ(ind->Data().size(), 4u);
    ind->GetMaxMinValue(0, 5);  // valid start 2: bars 0 and 1 are skipped
    EXPECT_EQ(ind->MaxValue(), 13);
    EXPECT_EQ(ind->MinValue(), 9);
    // Only bar 2 counts here, so a range kept from the call before would still show 13 and 9.
    ind->GetMaxMinValue(0, 2);
    EXPECT_EQ(ind->MaxValue(), 12);
    EXPECT_EQ(ind->MinValue(), 11);

    // f beyond the last bar leaves the start values.
    ind->GetMaxMinValue(6, 10);
    // The start values are reversed, the maximum far below the minimum, so a caller can tell that
    // no bar was looked at.
    EXPECT_EQ(ind->MaxValue(), -1000000000.0f);
    EXPECT_EQ(ind->MinValue(), 1000000000.0f);
}

TEST_F(BaseIndica, NameChangesNeedANamedSet) {
    auto ind = make("KDJ");
    // A lookup of the empty name gives a set without a name, and the indicator then keeps the name
    // it has. RSI is accepted although this test never looked it up in the store.
    ind->SetIndicaName("");
    EXPECT_EQ(ind->IndicaName(), "KDJ");
    ind->SetIndicaName("RSI");
    EXPECT_EQ(ind->IndicaName(), "RSI");
}

}  // namespace
}  // namespace hqcalc
