// The chart widget offscreen: exports read back by Qt's image readers and
// the metafile reader, the watermark layer, the tool bar, and real mouse
// and wheel events.
#include "Components/tzmchart/uZrEmfWriter.h"
#include "Components/tzmchart/ui/TZMChart.h"
#include "Components/tzmchart/ui/ZrWater.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <cstdlib>
#include <fstream>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tzmchart {
namespace {

using TS = TSeriesStyle;

struct Widget {
    TZMChart w;
    std::vector<std::string> said;
    Widget(TS style = TS::ssLine) {
        w.SetNotifier([this](const std::string& m) { said.push_back(m); });
        w.resize(500, 350);
        for (const char* n : {"a", "b"}) {
            w.AddSeries(n, TImgPosition::ipTop, TAxisPosition::apLeft, style, n[0] == 'a' ? 0xFF0000 : 0x00AA00,
                        0x8080FF, false);
            for (int i = 0; i < 6; ++i)
                w.AddSeriesData(n, i, (i * 7) % 5 + (n[0] == 'b' ? 3 : 1), std::to_string(i), false);
        }
        w.Draw();
    }
};

QImage layer(const gfx::Bitmap& b) {
    return QImage(reinterpret_cast<const uchar*>(b.bits()), b.width(), b.height(), b.width() * 4, QImage::Format_RGB32)
        .copy();
}

void writePicture(const std::filesystem::path& path, const QImage& img) {
    ASSERT_TRUE(img.save(QString::fromStdString(path.string())));
}

TEST(ChartExportWidget, FilesByNameAndFilter) {
    Widget c;
    testkit::TempDir dir;
    const std::string odd = (dir / "a.jpg.bmp").string();
    c.w.SaveToPictureFile(odd);
    EXPECT_EQ(QImageReader(QString::fromStdString(odd)).format(), "bmp");
    // Without a watermark the file is the chart layer, pixel for pixel.
    const QImage back(QString::fromStdString(odd));
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), layer(c.w.ChartLayer()));

    // The dialog's filter gives the extension.
    c.w.AskSaveName = [&] { return std::optional{std::pair{(dir / "report").string(), 2}}; };
    c.w.SaveToFile();
    EXPECT_EQ(QImageReader(QString::fromStdString((dir / "report.jpg").string())).format(), "jpeg");
    // A name with an extension only at its start saves nothing.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    c.w.SaveToPictureFile(".bmp");
    std::filesystem::current_path(before);
    EXPECT_FALSE(std::filesystem::exists(dir / ".bmp"));
    // A folder that is missing is the caller's error.
    EXPECT_THROW(c.w.SaveToPictureFile((dir / "missing" / "x.bmp").string()), std::exception);
}

TEST(ChartExportWidget, MetafileFileAndClipboard) {
    Widget c;
    c.w.SetTitle("Chart title");
    c.w.Draw();
    testkit::TempDir dir;
    const auto path = dir / "chart.emf";
    c.w.SaveToPictureFile(path.string());
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto recs = ReadEmfRecords(bytes);
    ASSERT_FALSE(recs.empty());
    bool title = false;
    int lines = 0;
    for (const auto& r : recs) {
        title |= EmfRecordText(r) == "Chart title";
        lines += r.type == std::uint32_t(EmrType::Polyline);
    }
    EXPECT_TRUE(title);
    EXPECT_GT(lines, 2);

    // The menu copies a metafile (beside a bitmap); the method a bitmap.
    QApplication::clipboard()->clear();
    c.w.MenuExport()->actions().at(1)->trigger();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("image/x-emf")));
    c.w.SaveToClipboard();
    mime = QApplication::clipboard()->mimeData();
    EXPECT_FALSE(mime->hasFormat(QStringLiteral("image/x-emf")));
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

TEST(ChartExportWidget, WatermarkUnderTheChart) {
    Widget c;
    testkit::TempDir dir;
    // A picture half pure green, half dark blue.
    QImage pic(60, 40, QImage::Format_RGB32);
    pic.fill(QColor(0, 255, 0));
    for (int y = 0; y < 40; ++y)
        for (int x = 30; x < 60; ++x)
            pic.setPixel(x, y, qRgb(0, 0, 128));
    writePicture(dir / "mark.png", pic);
    c.w.ShowWater = true;
    ASSERT_TRUE(c.w.SetWaterFile((dir / "mark.png").string()));
    c.w.Draw();
    const gfx::Bitmap& water = c.w.WaterLayer();
    // Green is keyed out: the white layer shows; blue at 30 % over white.
    EXPECT_EQ(water.pixel(10 + 5, 10 + 5), 0xFFFFFFu);
    const gfx::Color blue = water.pixel(10 + 45, 10 + 5);
    EXPECT_NE(blue, 0xFFFFFFu);
    // The export ANDs the chart over it: white chart pixels take the mark.
    const gfx::Bitmap out = c.w.CompositeBitmap();
    ASSERT_EQ(c.w.ChartLayer().pixel(55, 15), 0xFFFFFFu);
    EXPECT_EQ(out.pixel(55, 15), blue);

    // A missing file: the message, and the name is cleared.
    EXPECT_FALSE(c.w.SetWaterFile((dir / "none.png").string()));
    EXPECT_EQ(c.said.back(), "文件不存在");
    EXPECT_TRUE(c.w.WaterFile.empty());
    // An empty name clears without a message.
    const std::size_t n = c.said.size();
    EXPECT_TRUE(c.w.SetWaterFile(""));
    EXPECT_EQ(c.said.size(), n);
    // ShowWater off hides the layer even with a file.
    ASSERT_TRUE(c.w.SetWaterFile((dir / "mark.png").string()));
    c.w.ShowWater = false;
    c.w.Draw();
    EXPECT_FALSE(c.w.Water().Shown);
}

TEST(ChartExportWidget, ToolBarButtonsHintsAndDropDowns) {
    Widget c;
    QToolBar* bar = c.w.ToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->findChildren<QToolButton*>().size() >= 19, true);
    EXPECT_EQ(c.w.Button(14)->toolTip(), QStringLiteral("显示水平栅格线"));
    EXPECT_EQ(c.w.Button(0)->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(c.w.Button(16)->menu(), c.w.MenuBtnFeature());
    c.w.SetBtnEnabledList({"1", "1", "1", "0"});
    c.w.Draw();
    EXPECT_FALSE(c.w.Button(3)->isEnabled());
    // The style button repaints the chart in its style.
    c.w.Button(3)->click();
    EXPECT_EQ(c.w.AllSe()[0].Style, TS::ssLine);  // disabled: nothing
    c.w.Button(2)->click();
    EXPECT_EQ(c.w.MenuBtnFeature()->actions().size(), 13);
    EXPECT_EQ(c.w.MenuBtnFeature()->actions().at(2)->text(), QStringLiteral("文字箭头"));
}

TEST(ChartExportWidget, MouseClickAndWheelThroughQt) {
    Widget c;
    c.w.show();
    std::vector<std::string> clicks;
    c.w.OnPtInSeriesClick = [&](const std::string& n, double x, double, const std::string&, TClickType t) {
        clicks.push_back(n + ":" + FloatToStr(x) + (t == TClickType::ctClick ? ":click" : ":right"));
    };
    c.w.SetTool(TTool::Select);
    const gfx::Point p = c.w.AllSe()[0].Pts.at(2);
    const QPoint at(p.x, p.y + c.w.PanelHeight());
    QTest::mouseClick(&c.w, Qt::LeftButton, {}, at);
    EXPECT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return !clicks.empty();
    }));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], "a:2:click");

    const double span = c.w.AxBottom().CurrentMaxx - c.w.AxBottom().CurrentMinx;
    // More points so that a wheel step zooms.
    for (int i = 6; i < 40; ++i) {
        c.w.AddSeriesData("a", i, i % 7, std::to_string(i), false);
        c.w.AddSeriesData("b", i, i % 5, std::to_string(i), false);
    }
    c.w.Draw();
    const double full = c.w.AxBottom().CurrentMaxx - c.w.AxBottom().CurrentMinx;
    EXPECT_GT(full, span);
    QWheelEvent wheel(QPointF(250, 150), c.w.mapToGlobal(QPointF(250, 150)), {}, QPoint(0, 120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&c.w, &wheel);
    EXPECT_LT(c.w.AxBottom().CurrentMaxx - c.w.AxBottom().CurrentMinx, full);

    // A right click offers the series menu.
    QTest::mouseClick(&c.w, Qt::RightButton, {}, at);
    ASSERT_NE(c.w.LastPopup(), nullptr);
    EXPECT_EQ(c.w.LastPopup(), c.w.MenuSelectImg());
    EXPECT_EQ(c.w.MenuSelectImg()->actions().front()->text(), QStringLiteral("曲线设置"));
    c.w.LastPopup()->hide();
}

// Pictures of the two side-laid charts, left in the build folder for a look.
TEST(ChartExportWidget, PicturesOfSideLaidCharts) {
    // The build folder, wherever the test runs from: never the source tree.
    const std::filesystem::path out = testkit::binDir().parent_path();
    {
        TZMChart w;
        w.resize(640, 420);
        w.SetTitle("Horizontal bars");
        for (const char* n : {"east", "west"}) {
            w.AddSeries(n, TImgPosition::ipTop, TAxisPosition::apLeft, TS::ssHBar, n[0] == 'e' ? 0x804000 : 0x0060C0,
                        n[0] == 'e' ? 0xFFA060 : 0x60C0FF, false);
            for (int i = 0; i < 8; ++i)
                w.AddSeriesData(n, i, 10 + (i * 13) % 40 - (n[0] == 'w' ? 15 : 0), "cat" + std::to_string(i), false);
        }
        w.Draw();
        // A band and a note over the bars.
        TAllImg& body = w.AllImg();
        const TImg& img = body.Img.at(0);
        for (auto [tool, x1, y1, x2, y2] :
             {std::tuple{TTool::AddHRect, img.Left, img.Top() + 60, img.Left, img.Top() + 110},
              std::tuple{TTool::AddRect, img.Left + 80, img.Top() + 150, img.Left + 200, img.Top() + 200}}) {
            w.SetTool(tool);
            QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(x1 + 1, y1 + w.PanelHeight()));
            QTest::mouseMove(&w, QPoint(x2 + 120, y2 + w.PanelHeight()));
            QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(x2 + 120, y2 + w.PanelHeight()));
        }
        EXPECT_EQ(body.AllFeature.Feature.size(), 2u);
        w.Repaint();
        EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString((out / "tzmchart-hbar.png").string())));
    }
    {
        TZMChart w;
        w.resize(640, 420);
        w.AddSeriesylBar("flows", "Total", "Part 1", "Part 2", "Part 3");
        for (int i = 0; i < 6; ++i)
            w.AddSeriesDataylBar("flows", i, 5 + i, 3 + i % 3, 2 + i % 2, 4 + i, "row" + std::to_string(i));
        w.Draw();
        EXPECT_FALSE(w.ShowWater);
        EXPECT_TRUE(w.grab().toImage().save(QString::fromStdString((out / "tzmchart-ylbar.png").string())));
    }
}

}  // namespace
}  // namespace tzmchart
