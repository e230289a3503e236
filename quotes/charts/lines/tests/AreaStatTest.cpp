/*
 * Checks the statistics of a bar range, the panel that paints them and the panel's close box. Bars
 * serves as the data source: SetArea turns two dates into bar numbers, has Prepare fill items 111
 * to 123, and the tests read the formatted values, colours and title back. The expected numbers
 * follow from the five bars, so changing a bar means working them out again.
 */
#include "quotes/charts/lines/AreaStat.h"

#include "platform/gfx/RecordingCanvas.h"
#include "quotes/charts/KLineDataSource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace quotes::charts;
using namespace quotes::charts::lines;

namespace {

// Five day bars; the range items are the test's own computation over them.
class Bars : public IKLineDataSource {
public:
    std::vector<int> dates = {20240102, 20240103, 20240104, 20240105, 20240108};
    std::vector<double> open = {10.0, 10.2, 10.1, 10.4, 10.3};
    std::vector<double> high = {10.5, 10.6, 10.3, 10.8, 10.5};
    std::vector<double> low = {9.8, 10.0, 9.9, 10.2, 10.0};
    std::vector<double> close = {10.2, 10.1, 10.2, 10.3, 10.2};
    std::vector<double> volume = {100, 200, 300, 400, 500};
    std::map<int, std::vector<double>> items;
    std::vector<double> prepared;

    std::string SecurityID() override { return "600000.SH"; }
    std::string SecurityName() override { return "X"; }
    void SetCycleType(std::int32_t) override {}
    void Prepare(std::int32_t item, const std::vector<double>& params) override {
        ASSERT_EQ(item, 110);
        prepared = params;
        const int f = static_cast<int>(params[0]), l = static_cast<int>(params[1]);
        // The close before the range is the base of the changes; bar 0 has none before it and uses
        // its own open. For bars 1 to 3 the base is close[0] = 10.2.
        const double pc = f > 0 ? close[f - 1] : open[f];
        double hi = high[f], lo = low[f], vol = 0;
        int up = 0, down = 0;
        // A bar that closes at its open counts as up. Of bars 1 to 3 just bar 2 (10.1 to 10.2)
        // rises, giving 1 up and 2 down.
        for (int i = f; i <= l; ++i) {
            hi = std::max(hi, high[i]);
            lo = std::min(lo, low[i]);
            vol += volume[i];
            (close[i] >= open[i] ? up : down)++;
        }
        // The order sets the item numbers: v[0], the open, becomes item 111 and v[12], the down
        // count, item 123. Items 120 and 121 are constants, not worked out from the bars.
        const double v[13] = {open[f],
                              hi,
                              lo,
                              close[l],
                              vol,
                              vol * 10,
                              (close[l] - pc) / pc * 100,
                              close[l] - pc,
                              (hi - lo) / pc * 100,
                              10.15,
                              1.5,
                              double(up),
                              double(down)};
        for (int k = 0; k < 13; ++k)
            items[111 + k] = {v[k], 0};
    }
    std::span<const double> Series(std::int32_t item) override {
        auto it = items.find(item);
        return it == items.end() ? std::span<const double>{} : std::span<const double>(it->second);
    }
    std::int32_t DataStartCycle(std::int32_t) override { return 0; }
    std::int32_t BarDate(std::int32_t bar) override { return bar >= 0 && bar < int(dates.size()) ? dates[bar] : 0; }
    std::int32_t BarTime(std::int32_t) override { return 0; }
    // Wants an exact match: a date without a bar, such as 20230101, gives -1.
    std::int32_t CycleByDate(std::int32_t date, bool) override {
        for (int i = 0; i < int(dates.size()); ++i)
            if (dates[i] == date)
                return i;
        return -1;
    }
    std::string HistoryDataStartDate() override { return {}; }
    std::string HistoryDataEndDate() override { return {}; }
    bool HisLocalDataNew() override { return true; }
    bool HisLocalDataOld() override { return true; }
};

}  // namespace

TEST(AreaStat, RefusedRangesHoldNoItems) {
    Bars b;
    TAreaStat s;
    ASSERT_TRUE(s.SetArea(b, 20240103, 20240105, 1120));
    EXPECT_FALSE(s.SetArea(b, 20240103, 20240103, 1120));  // one day
    // The range accepted above had filled the items, so this shows that a refused call drops the
    // earlier result.
    EXPECT_TRUE(s.Items().empty());
    EXPECT_FALSE(s.SetArea(b, 20240105, 20240103, 1120));
    EXPECT_FALSE(s.SetArea(b, 20230101, 20240103, 1120));  // outside the data
    EXPECT_TRUE(s.Title().empty());
}

TEST(AreaStat, ItemsColoursAndTitle) {
    Bars b;
    TAreaStat s;
    // Bars 1-3: previous close 10.2, last close 10.3: +0.98 %; one bar up, two down.
    ASSERT_TRUE(s.SetArea(b, 20240103, 20240105, 1120));
    EXPECT_EQ(b.prepared, (std::vector<double>{1, 3}));
    struct Want {
        const char* name;
        const char* value;
        const char* color;
    } want[] = {
        {"open", "10.20", kAreaRiseKey},        {"high", "10.80", kAreaRiseKey},
        {"low", "9.90", kAreaRiseKey},          {"close", "10.30", kAreaRiseKey},
        {"volume", "900", kAreaYellowKey},      {"amount", "9000.00", kAreaYellowKey},
        {"changerange", "0.98%", kAreaRiseKey}, {"change", "0.10", kAreaRiseKey},
        {"fluc", "8.82%", kAreaRiseKey},        {"upline", "1", kAreaRiseKey},
        {"downline", "2", kAreaDropKey},
    };
    // The 9.90 low is under the base of 10.2 and still has the rise colour: here the price colours
    // follow the range's change of +0.98 %, not each price. The fluctuation is (10.8 - 9.9) / 10.2
    // = 8.82 %.
    for (const Want& w : want) {
        const TGPShowItem* i = s.Item(w.name);
        ASSERT_TRUE(i) << w.name;
        EXPECT_EQ(i->Value, w.value) << w.name;
        EXPECT_EQ(i->ColorKey, w.color) << w.name;
    }
    EXPECT_EQ(s.Title(), "2024/01/03-2024/01/05  (3日)");

    // Bars 3-4: previous close 10.2, last close 10.2: a 0 % range.
    ASSERT_TRUE(s.SetArea(b, 20240105, 20240108, 1125));
    // close[4] and close[2] are the same literal 10.2, so the change is exactly 0 and no rounding
    // can tip the colour.
    EXPECT_EQ(s.Item("close")->ColorKey, kAreaYellowKey);
    EXPECT_EQ(s.Item("avgprice")->ColorKey, kAreaYellowKey);
    EXPECT_EQ(s.Item("fluc")->ColorKey, kAreaRiseKey);
    EXPECT_EQ(s.Title(), "2024/01/05-2024/01/08  (2M5)");

    // A market column wins over the fallback; a missing one falls back.
    ASSERT_TRUE(
        s.SetArea(b, 20240103, 20240105, 1120, [](std::string_view col, double v) -> std::optional<std::string> {
            if (col == "VolumeByHand")
                return std::to_string(static_cast<int>(v / 100)) + "手";
            return std::nullopt;
        }));
    // The column function gets the raw 900 and answers 900 / 100 = 9; for other columns it returns
    // nullopt, and open keeps its usual text.
    EXPECT_EQ(s.Item("volume")->Value, "9手");
    EXPECT_EQ(s.Item("open")->Value, "10.20");
}

TEST(AreaStat, PanelPicture) {
    Bars b;
    TAreaStat s;
    ASSERT_TRUE(s.SetArea(b, 20240103, 20240105, 1120));
    gfx::RecordingCanvas dc(400, 300);
    PaintAreaStat(dc, {10, 10, 240, 190}, s,
                  [](const char* key) -> gfx::Color { return std::string(key) == kAreaRiseKey ? 0x5252FF : 0xD0D0D0; });
    const auto texts = dc.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "2024/01/03-2024/01/05  (3日)");
    int values = 0;
    for (const auto& op : dc.opsOf(gfx::OpKind::TextOut)) {
        if (op.text == "8.82%") {
            EXPECT_EQ(op.state.textColor, 0x5252FFu);
            ASSERT_EQ(op.points.size(), 1u);
            // The recorded point is the text's left edge, so adding the width gives the right
            // edge: 121, the panel's left 10 plus 111.
            EXPECT_EQ(op.points[0].x + dc.textExtent(op.text).cx, 10 + 111);  // right-aligned in the left column
            ++values;
        }
    }
    // Without the count the test would also pass if the text were not drawn at all.
    EXPECT_EQ(values, 1);
}

TEST(AreaStat, CloseBoxNeedsPressAndReleaseInside) {
    const gfx::Rect rc = AreaStatRectAt({200, 150});
    // The panel is 230 by 180 and centred on the point: 200 - 115 = 85 and 150 - 90 = 60.
    EXPECT_EQ(rc, (gfx::Rect{85, 60, 315, 240}));
    TAreaStatCloseBox box;
    EXPECT_TRUE(box.OnLButtonDown(rc, {300, 65}));
    EXPECT_TRUE(box.OnButtonUp(rc, {310, 70}));
    EXPECT_TRUE(box.OnLButtonDown(rc, {300, 65}));
    EXPECT_FALSE(box.OnButtonUp(rc, {200, 150}));  // released outside
    EXPECT_FALSE(box.Pressed());
    // The press misses the box, so the release inside it on the next line must not close the
    // panel.
    EXPECT_FALSE(box.OnLButtonDown(rc, {200, 65}));  // a drag of the panel
    EXPECT_FALSE(box.OnButtonUp(rc, {300, 65}));
    EXPECT_FALSE(box.OnLButtonDown(rc, {300, 78}));  // below the box
}
