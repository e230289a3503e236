// The drawing objects on the QImage back end: XOR pictures that drawing
// twice removes, the handles, rubber bands, and a picture of a two-pane
// chart with objects in the build folder.
#include <gtest/gtest.h>

#include <QImage>

#include "core/format/UILanguage.h"
#include "kovra/chart/tests/ChartControlFixture.h"
#include "platform/gfx/ImageCanvas.h"
#include "testkit/Paths.h"

using namespace kovra;

namespace {

// Sets up an 800 x 500 chart with two series, painted into a bitmap whose pixels the tests read
// back. The control and its chart draw on the same canvas, so anything an object draws shows up in
// `screen`.
class UserObjectPixels : public ::testing::Test {
protected:
    void SetUp() override {
        core::format::SwitchUILanguage(core::format::kLanguageEnglish);
        // Restarting the colour index gives the series the same colours in each test, however many
        // were handed out before.
        SeriesColorIndex = 0;
        control.Host = &host;
        control.CanvasMaker = [](gfx::Bitmap& b) -> std::unique_ptr<gfx::Canvas> {
            return std::make_unique<gfx::ImageCanvas>(b);
        };
        control.SetBounds(0, 0, 800, 500);
        control.Canvas = &canvas;
        control.Chart->Canvas = &canvas;
        FixtureAddSeries(*control.Chart, 0, FixtureMonthly({1, 3, 2, 5, 4, 6, 5, 7, 6, 8, 9, 7}), "GDP",
                         TZrKovraSeriesType::stBar);
        FixtureAddSeries(*control.Chart, 1, FixtureMonthly({2, 2.5, 2.1, 2.8, 3, 2.7, 2.9, 3.4, 3.1, 3.3, 3.6, 3.2}),
                         "CPI");
        control.Chart->LegendInfo->Visible = true;
        control.Chart->PrepareSeries();
        // Painting comes last, once bounds, canvas, series and legend are in place, so every test
        // starts from a finished picture.
        control.RepaintAll(canvas, 0, 0, 800, 500);
    }
    // Leaves Chinese set, so that the English chosen in SetUp does not carry over into later
    // tests.
    void TearDown() override { core::format::SwitchUILanguage(core::format::kLanguageChinese); }

    // Creates an object tied to the chart and the control and hands its ownership to ChartObjects.
    // The returned reference is good until that entry is removed, for instance by
    // ChartObjects.clear().
    template <class O>
    O& add(int sx, int sy, int ex, int ey) {
        auto o = std::make_unique<O>();
        o->Chart = control.Chart.get();
        o->Parent = &control;
        o->StartX = sx, o->StartY = sy, o->EndX = ex, o->EndY = ey;
        // Taken before the move, because `o` is empty after it.
        O& ref = *o;
        control.ChartObjects.push_back(std::move(o));
        return ref;
    }
    // Compares over the size of `a`, so `b` must be at least as large; the callers pass snapshots
    // of one bitmap.
    bool same(const gfx::Bitmap& a, const gfx::Bitmap& b) const {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
        return true;
    }

    // The order of these members matters: the canvas is built on `screen`, and the control, which
    // points to host and canvas, comes last and so is destroyed first.
    TRecordingHost host;
    gfx::Bitmap screen{800, 500, 0xFFFFFF};
    gfx::ImageCanvas canvas{screen};
    TZrKovraChartControl control;
};

TEST_F(UserObjectPixels, EveryKindDrawnTwiceLeavesTheImageAsItWas) {
    for (std::uint8_t type : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}) {
        SCOPED_TRACE(int(type));
        // The object stays out of ChartObjects and is drawn by hand, so nothing but the two Draw
        // calls touches the picture.
        auto o = MakeKovraUserObject(type);
        o->Chart = control.Chart.get();
        o->Parent = &control;
        o->StartX = 120, o->StartY = 90, o->EndX = 260, o->EndY = 170;
        if (auto* b = dynamic_cast<TZrKovraChartBox*>(o.get()))
            b->IsFilled = type == 5 || type == 13 || type == 8 || type == 9;
        if (auto* t = dynamic_cast<TZrKovraChartText*>(o.get()))
            t->GetInternalEdit()->SetLines({"注释", "GDP"});
        // The tip at (300, 260) lies well outside the box, which ends at (260, 170), so the second
        // drawing must clear the arrow as well as the box.
        if (auto* a = dynamic_cast<TZrKovraChartArrowBox*>(o.get()))
            a->ArrowEndX = 300, a->ArrowEndY = 260;
        for (bool selected : {false, true}) {
            o->Selected = selected;
            // A copy, taken again for each selection state, to compare with after both drawings.
            const gfx::Bitmap before = screen;
            o->Draw();
            // Without this check an object that draws nothing would pass the removal check below.
            EXPECT_FALSE(same(before, screen)) << "drawn";
            o->Draw();
            EXPECT_TRUE(same(before, screen)) << "removed";
        }
    }
}

TEST_F(UserObjectPixels, HandlesAreRedSquaresFramedInWhite) {
    // On a black picture an XOR leaves the drawn colour itself, so the handle's own colours can be
    // read directly.
    gfx::Bitmap picture(40, 40, 0);
    gfx::ImageCanvas c(picture);
    TZrKovraChartUserObject::DrawHandle(c, 20, 20);
    // A handle at 20 covers 16 to 23 in both directions: the frame on 16 and 23, red from 17 to
    // 22, and 15 and 24 untouched.
    EXPECT_EQ(picture.pixel(16, 16), 0xFFFFFFu);  // the frame
    EXPECT_EQ(picture.pixel(23, 23), 0xFFFFFFu);
    EXPECT_EQ(picture.pixel(17, 17), 0x0000FFu);  // red inside
    EXPECT_EQ(picture.pixel(22, 20), 0x0000FFu);
    EXPECT_EQ(picture.pixel(15, 20), 0u);
    EXPECT_EQ(picture.pixel(24, 20), 0u);
}

TEST_F(UserObjectPixels, RubberBandsGoAwayWhenDrawnAgain) {
    const gfx::Bitmap before = screen;
    // The end lies left of and above the start, as when a band is pulled towards the top left.
    TZrKovraChartUserObject::DrawDashRect(&canvas, control, 300, 100, 250, 50);
    EXPECT_FALSE(same(before, screen));
    TZrKovraChartUserObject::DrawDashRect(&canvas, control, 300, 100, 250, 50);
    EXPECT_TRUE(same(before, screen));
    TZrKovraChartUserObject::DrawDashLine(&canvas, control, 100, 300, 250, 50);
    // The ellipse is drawn and removed while the line is still there. XOR does not depend on
    // order, so the overlap must cancel too.
    TZrKovraChartUserObject::DrawDashEllipse(&canvas, control, 100, 300, 250, 50);
    TZrKovraChartUserObject::DrawDashEllipse(&canvas, control, 100, 300, 250, 50);
    TZrKovraChartUserObject::DrawDashLine(&canvas, control, 100, 300, 250, 50);
    EXPECT_TRUE(same(before, screen));
}

TEST_F(UserObjectPixels, ADragStepErasesItsGhostAndDrawsTheNext) {
    auto& box = add<TZrKovraChartBox>(100, 100, 200, 160);
    box.IsFilled = true;
    control.PaintUserObjects(canvas, true);
    const gfx::Bitmap withBox = screen;
    control.MouseMove(150, 130);
    control.MouseDown(TZrKovraMouseButton::mbLeft, 150, 130);
    control.MouseMove(170, 140);
    // The second step has to remove the ghost left at the first one before it draws its own.
    control.MouseMove(250, 200);
    // The old place shows the chart again, the new one the box.
    EXPECT_NE(screen.pixel(110, 110), withBox.pixel(110, 110));
    control.MouseUp(TZrKovraMouseButton::mbLeft, 250, 200);
    // The mouse went from (150, 130) to (250, 200), a shift of 100 and 70: 100 + 100 = 200 and 160
    // + 70 = 230.
    EXPECT_EQ(box.StartX, 200);
    EXPECT_EQ(box.EndY, 230);
}

TEST_F(UserObjectPixels, APictureOfATwoPaneChartWithObjects) {
    auto& arrow = add<TZrKovraChartArrowBox>(160, 60, 260, 90);
    arrow.ArrowEndX = 330, arrow.ArrowEndY = 150;
    arrow.GetInternalEdit()->SetLines({"Peak"});
    arrow.IsBorder = true;
    // Both y values are passed as 0; the checks at the end expect the plot's own top and bottom in
    // their place.
    auto& band = add<TZrKovraChartVerArea>(420, 0, 500, 0);
    band.FilledColor = 0xE0E0E0;
    band.IsBorder = false;
    add<TZrKovraChartEllipse>(550, 260, 680, 330);
    auto& box = add<TZrKovraChartBox>(200, 280, 320, 340);
    // Clears what SetUp painted, so the picture holds one repaint with the objects in it.
    screen.fill(0xFFFFFF);
    control.RepaintAll(canvas, 0, 0, 800, 500);
    // Selected after the repaint, so the handles are put on top of a finished picture.
    box.DoSelect();
    // QImage wraps the bitmap's memory without copying it, so `screen` has to stay alive and
    // unchanged until the image is saved.
    const QImage image(reinterpret_cast<const uchar*>(screen.bits()), screen.width(), screen.height(),
                       screen.bytesPerLine(), QImage::Format_RGB32);
    ASSERT_TRUE(image.save(QString::fromStdString((testkit::binDir().parent_path() / "kovra-objects.png").string())));
    // The band spans the plot from top to bottom.
    EXPECT_EQ(band.StartY, control.GetPlotTop());
    EXPECT_EQ(band.EndY, control.GetPlotBottom());
    // The selected box shows its left-top handle: red xor white on the chart's white.
    EXPECT_EQ(screen.pixel(200, 280), 0xFFFF00u);
}

}  // namespace

// A box keeps all four sides on its corners (its right and bottom ones were
// once left outside the copied picture), a text arrow's box wherever its tip is.
TEST_F(UserObjectPixels, ABoxKeepsItsFourSidesAndATextArrowsWhereverItsTipIs) {
    {
        // Hides the fixture's members of the same name. A plain white bitmap without a chart lets
        // each pixel be compared with an exact colour.
        gfx::Bitmap screen(800, 500, 0xFFFFFF);
        gfx::ImageCanvas canvas(screen);
        // SetUp aimed the control and the chart at the fixture's canvas, so both have to be
        // pointed at the local one.
        control.Canvas = &canvas;
        control.Chart->Canvas = &canvas;
        auto& b = add<TZrKovraChartBox>(520, 60, 640, 100);
        b.IsBorder = true;
        b.BorderColor = clBlack;
        b.Draw();
        EXPECT_EQ(screen.pixel(520, 80), 0u);
        EXPECT_EQ(screen.pixel(640, 80), 0u);
        // The right side lies on x = 640 itself; one pixel further must still be white.
        EXPECT_EQ(screen.pixel(641, 80), 0xFFFFFFu);
        EXPECT_EQ(screen.pixel(580, 60), 0u);
        EXPECT_EQ(screen.pixel(580, 100), 0u);
        control.ChartObjects.clear();
    }
    // One tip to the lower left, one to the lower right and one straight above, so the arrow
    // leaves the box in different directions.
    for (const auto& [tipX, tipY] : {std::pair{460, 150}, std::pair{700, 150}, std::pair{580, 10}}) {
        SCOPED_TRACE(std::to_string(tipX) + "," + std::to_string(tipY));
        gfx::Bitmap screen(800, 500, 0xFFFFFF);
        gfx::ImageCanvas canvas(screen);
        control.Canvas = &canvas;
        control.Chart->Canvas = &canvas;
        auto& a = add<TZrKovraChartArrowBox>(520, 60, 640, 100);
        a.IsFilled = true;
        a.FilledColor = clWhite;
        a.IsBorder = true;
        a.BorderColor = clBlack;
        a.BorderWidth = 1;
        a.GetInternalEdit()->SetLines({"GDP"});
        a.ArrowEndX = tipX, a.ArrowEndY = tipY;
        a.Draw();
        for (const int y : {70, 80, 90}) {
            EXPECT_EQ(screen.pixel(520, y), 0u) << "left " << y;
            EXPECT_EQ(screen.pixel(640, y), 0u) << "right " << y;
        }
        for (const int x : {540, 580, 620}) {
            EXPECT_EQ(screen.pixel(x, 60), 0u) << "top " << x;
            EXPECT_EQ(screen.pixel(x, 100), 0u) << "bottom " << x;
        }
        EXPECT_EQ(screen.pixel(580, 80), 0xFFFFFFu);  // the fill
        // Destroys the arrow box, so `a` must not be used after this and the next round starts
        // with no objects.
        control.ChartObjects.clear();
    }
}
