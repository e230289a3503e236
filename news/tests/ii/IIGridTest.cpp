// The information grid's rows and paint step, on recorded calls and pixels.
#include <gtest/gtest.h>

#include "core/format/ZrFormat.h"
#include "news/ii/uZrIITheme.h"
#include "news/ii/ui/uZrIIGrid.h"
#include "platform/gfx/ImageCanvas.h"

namespace news::ii {
namespace {

std::unique_ptr<TZrIINewsInfo> item(const std::string& id, const std::string& title) {
    auto i = std::make_unique<TZrIINewsInfo>();
    i->FID = id;
    i->FTitle = title;
    return i;
}

// Pixels of a colour inside a rectangle.
int countColour(const gfx::Bitmap& b, const gfx::Rect& r, gfx::Color c) {
    // Pixels must match exactly, so blended edges of letters do not count. The right and bottom
    // edges are outside the rectangle.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += b.pixel(x, y) == c;
    return n;
}

class IIGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        config.LoadFromText(R"(<c><fields>
            <f id="1" displayname="标题" cid="2007" width="100" wtype="percent"/>
            <f id="2" displayname="时间" cid="2008" drawt="date" width="80" wtype="pixel"/>
            </fields><subjects><s type="news" fields="1,2"/></subjects></c>)");
        grid = std::make_unique<TZrIIGrid>(&config);
        grid->SetClientSize(400, 200);
        grid->BuildColumns(config.GetSubject("news")->ColumnLst);
        // The page count has to be set before rows are shown, since a model with a page count of 0
        // drops them.
        grid->Model().PageCount = 3;
    }
    // Each call paints on a new bitmap, so no colour from an earlier fade step can be left in the
    // picture.
    gfx::Bitmap paint() {
        gfx::Bitmap b(400, 200);
        gfx::ImageCanvas c(b);
        grid->Paint(c);
        return b;
    }
    // The grid keeps a pointer to config, so config is declared first and destroyed last.
    TZrIIConfigManager config;
    std::unique_ptr<TZrIIGrid> grid;
};

TEST_F(IIGridTest, PushedRowFadesThroughFourColours) {
    grid->Model().ShowPushed(grid->Model().PushGeneration(), item("p", "WWWWWW"));
    ASSERT_EQ(grid->VisibleNodeCount(), 1);
    const gfx::Rect title = grid->CellRect(0, 1);
    std::vector<gfx::Color> seen;
    // Painting comes before the tick, so the first picture shows the untouched push in FRolling1.
    // The fourth tick follows the FRolling4 picture and ends the highlight, which the paint after
    // the loop checks.
    for (gfx::Color c : {IIGridTheme.FRolling1, IIGridTheme.FRolling2, IIGridTheme.FRolling3, IIGridTheme.FRolling4}) {
        const gfx::Bitmap b = paint();
        EXPECT_GT(countColour(b, title, c), 0) << std::hex << c;
        grid->RollingTimer();
    }
    const gfx::Bitmap after = paint();
    EXPECT_EQ(countColour(after, title, IIGridTheme.FRolling4), 0);
    EXPECT_GT(countColour(after, title, IIGridTheme.FFontColor), 0);
}

TEST_F(IIGridTest, PulledPageReplacesRowsUnhighlighted) {
    grid->Model().ShowPushed(grid->Model().PushGeneration(), item("p", "WWW"));
    TZrIINewsList page;
    page.push_back(item("a", "WWW"));
    page.push_back(item("b", "WWW"));
    // The pulled page replaces the highlighted row, and its own rows start without a fade although
    // no tick has run.
    grid->Model().ShowPulled(grid->Model().NewPullToken(), std::move(page));
    ASSERT_EQ(grid->VisibleNodeCount(), 2);
    EXPECT_EQ(grid->ItemAt(0)->FID, "a");
    const gfx::Bitmap b = paint();
    EXPECT_EQ(countColour(b, grid->CellRect(0, 1), IIGridTheme.FRolling1), 0);
    EXPECT_GT(countColour(b, grid->CellRect(0, 1), IIGridTheme.FFontColor), 0);
}

TEST(IIGridText, DatesAndAttachmentIcons) {
    // The current time is passed in, so the result does not depend on the day of the run. A date
    // on the same day shows the time only; one from the day before also shows month and day.
    const TDateTime now = core::format::EncodeDate(2026, 12, 19) + core::format::EncodeTime(15, 0, 0, 0);
    EXPECT_EQ(IIGridDateText(core::format::EncodeDate(2026, 12, 19) + core::format::EncodeTime(9, 5, 0, 0), now),
              "09:05");
    EXPECT_EQ(IIGridDateText(core::format::EncodeDate(2026, 12, 18) + core::format::EncodeTime(9, 5, 0, 0), now),
              "12-18 09:05");
    // The boxes start at the cell's left edge, 10, and follow every 16 pixels: 10, 26, 42. Their
    // top is 4 below the cell's top of 20.
    const auto boxes = IIAttachmentIconRects({10, 20, 100, 45}, 3);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].left, 10);
    EXPECT_EQ(boxes[1].left, 26);
    EXPECT_EQ(boxes[2].left, 42);
    EXPECT_EQ(boxes[0].top, 24);
}

TEST(IIGridLife, FreedDuringPushesTouchesNothingFreed) {
    auto grid = std::make_unique<TZrIIGrid>();
    grid->Model().PageCount = 5;
    // The handle and the weak reference are taken while the grid lives and are still used after it
    // is gone.
    platform::MsgTarget::Handle target = grid->Model().Target();
    platform::WeakRef<TZrIIGridModel> ref = grid->Model().Ref();
    for (int i = 0; i < 3; ++i)
        target.post(ref, [gen = grid->Model().PushGeneration(), it = item(std::to_string(i), "x")](
                             TZrIIGridModel& m) mutable { m.ShowPushed(gen, std::move(it)); });
    // The three posts have not been pumped, so the grid dies with them waiting. Their items belong
    // to the lambdas, not to the model.
    grid.reset();
    EXPECT_FALSE(ref);
    // Posting to the dead model is refused with false, and the function must not run.
    EXPECT_FALSE(target.post(ref, [](TZrIIGridModel&) { FAIL(); }));
}

}  // namespace
}  // namespace news::ii
