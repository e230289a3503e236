// The grid's cells by the pixel: progress bars, the memo and no-rights
// marks, the row colours; and the picture of a configured grid.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>

#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/ufrmB1DM.h"
#include "outside/tools/Tools.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/ImageList.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/BondService.h"
#include "testkit/standin/Universe.h"

namespace {

using namespace bond::base::ui;
namespace pelmo = testkit::pelmo;

constexpr gfx::Color kSilver = 0xC0C0C0;

// A progress cell of 100 x 24 pixels (the bar from y 4 to 20) at a value.
gfx::Bitmap progress(double AValue, bool ABalance = false) {
    gfx::Bitmap b(100, 24, 0xFFFFFF);
    gfx::ImageCanvas c(b);
    const TZrB1GridTheme& t = B1GridTheme();
    if (ABalance)
        TZrB1Grid::DrawProgress(c, {0, 0, 100, 24}, AValue, t.BadColor, t.MiddleColor, t.GoodColor, 55);
    else
        TZrB1Grid::DrawProgress(c, {0, 0, 100, 24}, AValue, t.GoodColor, t.MiddleColor, t.BadColor, 65);
    return b;
}

TEST(B1GridPaint, ProgressBarsByTheirValue) {
    const TZrB1GridTheme& t = B1GridTheme();
    // 120 counts as 100: the whole bar in colour, good to bad.
    gfx::Bitmap full = progress(120);
    EXPECT_EQ(full.pixel(0, 5), t.GoodColor);
    EXPECT_EQ(full.pixel(99, 5), t.BadColor);
    EXPECT_NE(full.pixel(98, 5), kSilver);
    // 40: silver from 40 % of the width on, the inset rows untouched.
    gfx::Bitmap forty = progress(40);
    EXPECT_NE(forty.pixel(39, 5), kSilver);
    EXPECT_EQ(forty.pixel(40, 5), kSilver);
    EXPECT_EQ(forty.pixel(99, 19), kSilver);
    EXPECT_EQ(forty.pixel(50, 2), 0xFFFFFFu);
    EXPECT_EQ(forty.pixel(50, 21), 0xFFFFFFu);
    // Nothing converted: all silver.
    gfx::Bitmap none = progress(0);
    EXPECT_EQ(none.pixel(0, 5), kSilver);
    EXPECT_EQ(none.pixel(99, 5), kSilver);
    // The balance runs bad to good.
    gfx::Bitmap balance = progress(100, true);
    EXPECT_EQ(balance.pixel(0, 5), t.BadColor);
    EXPECT_EQ(balance.pixel(99, 5), t.GoodColor);
}

TEST(B1GridPaint, TheBarsTextIsTheRoundedValue) {
    gfx::Bitmap::setTextLayerEnabled(true);
    gfx::Bitmap full = progress(120), part = progress(39.5);
    gfx::Bitmap::setTextLayerEnabled(false);
    ASSERT_EQ(full.paintedTexts().size(), 1u);
    EXPECT_EQ(full.paintedTexts()[0].text, "100%");
    ASSERT_EQ(part.paintedTexts().size(), 1u);
    EXPECT_EQ(part.paintedTexts()[0].text, "40%");
}

// The stand-in's convertible progress grid, filled from its report, on an
// offscreen view: bands, serial numbers, progress bars, check boxes, memo
// and no-rights marks. The picture lands in the build folder.
TEST(B1GridPaint, AConfiguredGridOnScreen) {
    testkit::standin::BondService service(testkit::standin::makeUniverse(1), 1, {});
    TZrB1GridView view;
    view.resize(900, 360);
    TZrB1Grid& grid = view.b1Grid();
    for (const auto& [name, xml] : testkit::standin::BondGridConfigs())
        if (name == "CBAUI.CBAProgress")
            grid.LoadFromStream(xml);
    // The service's answer for the report, as the client would decode it.
    std::string body = std::string("\x03\x00\x00\x00", 4) + "CBA" + std::string("\x01\x00\x00\x00\x03\x01\x01", 7);
    const std::string command = "report name=CBA.Progress";
    const std::int32_t n = static_cast<std::int32_t>(command.size());
    std::string tail(1, '\x01');
    tail.append(reinterpret_cast<const char*>(&n), 4).append(command);
    const std::int32_t length = static_cast<std::int32_t>(tail.size());
    body.append(reinterpret_cast<const char*>(&length), 4).append(tail);
    std::string answer;
    ASSERT_TRUE(tools::UnZipToStream(service.answer(body).body, answer));
    std::int32_t names = 0;
    std::memcpy(&names, answer.data() + 8, 4);
    screener::broker::TPelmoResponse response;
    response.Deserialize(std::string_view(answer).substr(16 + static_cast<std::size_t>(names)));
    grid.DecodeResponse(platform::text::splitDelimited(answer.substr(12, static_cast<std::size_t>(names))), response);
    ASSERT_GT(grid.Nodes().Count(), 10);
    // A ticked row and a picked one.
    grid.ChangeNodeChecked(grid.GetColumn("watch"), grid.Nodes().GetNode(1), b1nsChecked);
    grid.SelectOneNode(grid.Nodes().GetNode(2));
    view.show();
    view.refresh();
    view.paintNow();
    const gfx::Bitmap& surface = view.surface();
    QImage picture(reinterpret_cast<const uchar*>(surface.bits()), surface.width(), surface.height(),
                   surface.bytesPerLine(), QImage::Format_RGB32);
    ASSERT_TRUE(
        picture.copy().save(QString::fromStdString((testkit::binDir().parent_path() / "bond-grid.png").string())));
    // Some row is not the user's to see: its no-rights mark's blue shows.
    bool lock = false;
    const gfx::Bitmap* mark = B1GridImages().image(kB1NoRightsImage);
    ASSERT_TRUE(mark);
    for (int y = 0; y < surface.height() && !lock; ++y)
        for (int x = 0; x < surface.width() && !lock; ++x)
            lock = surface.pixel(x, y) == 0x1E69D2;
    EXPECT_TRUE(lock);
}

}  // namespace
