// The grid's format dialogs, its column width rule and the locate history
// kept in the user's profile.
#include <gtest/gtest.h>
#include <QPointer>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include "core/format/UILanguage.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraDataLocateDlg.h"
#include "kovra/ui/ZrKovraGraphDialogs.h"
#include "kovra/ui/tests/KovraTestFrame.h"
#include "testkit/TempDir.h"
#include "testkit/WhenModal.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

class KovraGridDialogsTest : public ::testing::Test {
protected:
    // Puts CPI and PPI in grid columns 2 and 3, twelve months each. The language is switched
    // first, because the tests compare English texts.
    void SetUp() override {
        FSaved = core::format::UILanguageID();
        core::format::SwitchUILanguage(1033);
        for (const char* id : {"CPI", "PPI"}) {
            // With two decimals this value shows as 1,234.57, which the width and locate tests
            // look for.
            Series.push_back(MakeSeries(id, F::ftMonthly, Months(2010, 1, std::vector<double>(12, 1234.5678))));
            Series.back()->SeriesInfo().Props.Decimals = 2;
            Grid.Model().SeriesList.push_back(Series.back().get());
        }
        // The settings, the frame and the series are all in place before the bind, which builds
        // the grid from them.
        Grid.Model().State = &Frame.Settings;
        Grid.MainFrame = &Frame;
        Grid.resize(600, 400);
        Grid.Bind(true);
    }
    void TearDown() override { core::format::SwitchUILanguage(FSaved); }

    int FSaved = 0;
    TKovraTestFrame Frame;
    TZrKovraDataGrid Grid;
    std::vector<std::unique_ptr<TZrKovraWorkfileSeries>> Series;
};

}  // namespace

TEST_F(KovraGridDialogsTest, TheNumberFormatGoesToTheCurrentSeriesOrToAll) {
    // The column comes first, then the row.
    Grid.SetCurrentCell(3, 1);  // PPI
    // The frame's statistics panel follows the current series.
    EXPECT_NE(Frame.Labels.find("PPI series"), std::string::npos) << Frame.Labels;
    // ExecDialog runs in place of the modal loop. The function works the controls as a user would
    // and returns the button pressed, so the test does not block.
    Grid.ExecDialog = [](QDialog& ADialog) {
        auto& d = static_cast<TfrmKovraDataFormat&>(ADialog);
        d.show();
        // The rows of the list follow the format types: 0 general, 1 fixed, 2 scientific.
        EXPECT_EQ(d.LBType->currentRow(), 1);
        EXPECT_EQ(d.SEDecimals->value(), 2);
        d.LBType->setCurrentRow(2);
        d.SEDecimals->setValue(3);
        return int(QDialog::Accepted);
    };
    Grid.ShowDataFormat();
    EXPECT_EQ(Series[1]->SeriesInfo().Props.DataFormat, std::uint8_t(TZrKovraDataFormatType::dftScientific));
    EXPECT_EQ(Series[0]->SeriesInfo().Props.DataFormat, std::uint8_t(TZrKovraDataFormatType::dftFixed));
    // 1234.5678 with the three decimals chosen in the dialog.
    EXPECT_EQ(Grid.CellText(3, 1), "1.235E+03");
    Grid.ExecDialog = [](QDialog& ADialog) {
        auto& d = static_cast<TfrmKovraDataFormat&>(ADialog);
        d.show();
        d.LBType->setCurrentRow(0);
        // Applies the choice to all the series and not only to the current one.
        d.CBUFA->setChecked(true);
        return int(QDialog::Accepted);
    };
    Grid.ShowDataFormat();
    for (const auto& s : Series) {
        EXPECT_EQ(s->SeriesInfo().Props.DataFormat, std::uint8_t(TZrKovraDataFormatType::dftGeneral));
        // The general format also sets the decimals to 0, for CPI, which had 2, as well as for
        // PPI, which had 3.
        EXPECT_EQ(s->SeriesInfo().Props.Decimals, 0);
    }
}

TEST_F(KovraGridDialogsTest, TheDateFormatSetsTheLabelStyleAndCancelKeepsIt) {
    Grid.ExecDialog = [](QDialog& ADialog) {
        auto& d = static_cast<TfrmKovraGraphDate&>(ADialog);
        d.show();
        EXPECT_FALSE(d.FrequencyComboBox->isEnabled());
        EXPECT_FALSE(d.CBTwoLine->isVisibleTo(&d));
        EXPECT_EQ(d.LBDFormats->currentRow(), 0);
        // The row is changed before the dialog is cancelled, so the index staying 0 shows that
        // nothing is taken over without an acceptance.
        d.LBDFormats->setCurrentRow(5);
        return int(QDialog::Rejected);
    };
    Grid.ShowDateFormat();
    EXPECT_EQ(Grid.Model().DateFormatIndex, 0);
    Grid.ExecDialog = [](QDialog& ADialog) {
        auto& d = static_cast<TfrmKovraGraphDate&>(ADialog);
        d.show();
        d.LBDFormats->setCurrentRow(5);
        return int(QDialog::Accepted);
    };
    Grid.ShowDateFormat();
    EXPECT_EQ(Grid.Model().DateFormatIndex, 5);
    // Column 1 holds the dates, and row 1 is the first month.
    EXPECT_EQ(Grid.CellText(1, 1), FormatDateLabel(5, D(2010, 1, 31)));
}

TEST_F(KovraGridDialogsTest, SeriesColumnsFitTheirDescriptionOrTheirWidestValue) {
    EXPECT_EQ(Grid.FitColumnWidthMode, TZrKovraFitColumnWidthMode::fmFitDesc);
    EXPECT_EQ(Grid.Action(13)->text().toStdString(), "Collapse Column Width...");
    const QFontMetrics metrics(Grid.font());
    const int sample = metrics.horizontalAdvance(QStringLiteral("Jan-2010:Dec-2010"));
    // The description mode gives a series column at least 120 pixels, or the width of the sample
    // range if that is more, plus a margin of 5. Measuring with the grid's own font keeps the test
    // independent of the fonts installed.
    EXPECT_EQ(Grid.columnWidth(2), std::max(120, sample) + 5);
    Grid.ToggleColumnWidth();
    EXPECT_EQ(Grid.Action(13)->text().toStdString(), "Expand Column Width...");
    const int value = metrics.horizontalAdvance(QStringLiteral("1,234.57"));
    // The value mode goes down to 50 pixels, or the widest value, plus 15.
    EXPECT_EQ(Grid.columnWidth(2), std::max(50, value) + 15);
    // The dates layout has no series columns to fit.
    Grid.Transpose();
    // Here the toggle has no effect and the mode stays as it was before the turn.
    Grid.ToggleColumnWidth();
    EXPECT_EQ(Grid.FitColumnWidthMode, TZrKovraFitColumnWidthMode::fmFitValue);
}

TEST_F(KovraGridDialogsTest, TheLocateHistoryLivesInTheUsersProfile) {
    testkit::TempDir dir("kovralocate");
    TZrKovraProfile profile(dir / "kovra.ini", dir / "FullChart.ini", {});
    // One search per line, the latest first.
    profile.CustomLocate = "7\r\n1234.57\r\n";
    Frame.Profile = &profile;
    TfrmKovraDataLocateDlg* dlg = Grid.LocateDialog();
    dlg->show();
    ASSERT_EQ(dlg->Key()->count(), 2);
    EXPECT_EQ(dlg->Key()->itemText(0).toStdString(), "7");
    dlg->Key()->setEditText(QStringLiteral("1234.57"));
    // The text searched for was already second in the list. It moves to the front instead of being
    // added again, so the history still has two lines.
    EXPECT_TRUE(dlg->FindNext());
    EXPECT_EQ(profile.CustomLocate, "1234.57\r\n7\r\n");
    profile.SaveToFile(dir / "kovra.ini");
    // A second profile reads the saved file, which shows that the line breaks and the order
    // survive the ini format.
    TZrKovraProfile again(dir / "kovra.ini", dir / "FullChart.ini", {});
    EXPECT_EQ(again.CustomLocate, "1234.57\r\n7\r\n");
    dlg->hide();
}

TEST_F(KovraGridDialogsTest, DropArrowsDrawnTwiceLeaveTheGridAsItWas) {
    using A = TZrKovraDataGrid::TDropArrow;
    // A fixed pixel format makes the images comparable bit by bit with those drawn on below.
    const QImage before = Grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const A arrow : {A::Left, A::Right, A::Up, A::Down}) {
        const QImage bitmap = KovraDropArrowImage(arrow);
        const bool across = arrow == A::Left || arrow == A::Right;
        EXPECT_EQ(bitmap.size(), across ? QSize(11, 9) : QSize(9, 11));
        // The mask leaves the alpha byte out. XOR with a black pixel changes nothing, so the area
        // round the arrow stays as it is.
        EXPECT_EQ(bitmap.pixel(1, 1) & 0xFFFFFF, 0u);  // the ground keeps what is under it
        QImage image = before;
        // The first call draws the arrow and the second takes it away, since XOR with the same
        // bits twice gives the old pixel.
        KovraXorDropArrow(image, arrow, {40, 30});
        EXPECT_NE(image, before);
        KovraXorDropArrow(image, arrow, {40, 30});
        EXPECT_EQ(image, before);
    }
}

TEST_F(KovraGridDialogsTest, DraggingASeriesHeaderMovesTheSeries) {
    Grid.show();
    // Takes the column first, while the model's index takes the row first.
    const auto centre = [&](int ACol, int ARow) { return Grid.visualRect(Grid.model()->index(ARow, ACol)).center(); };
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, centre(2, 0));
    QTest::mouseMove(Grid.viewport(), centre(3, 0));
    // The arrow points the way the series will move, here from column 2 to column 3.
    EXPECT_EQ(Grid.DropArrow(), TZrKovraDataGrid::TDropArrow::Right);
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, centre(3, 0));
    EXPECT_EQ(Grid.DropArrow(), TZrKovraDataGrid::TDropArrow::None);
    ASSERT_EQ(Grid.Model().SeriesList.size(), 2u);
    EXPECT_EQ(Grid.Model().SeriesList[0], Series[1].get());
    // The order of the series matters to the chart too, so the frame is told to redraw it.
    EXPECT_TRUE(Frame.GraphDirty);
    // The dates layout drags rows.
    Grid.Transpose();
    // PPI was moved to the front and is row 1 now, so row 2 is CPI; dragging it up restores the
    // first order.
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, centre(1, 2));
    QTest::mouseMove(Grid.viewport(), centre(1, 1));
    EXPECT_EQ(Grid.DropArrow(), TZrKovraDataGrid::TDropArrow::Up);
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, centre(1, 1));
    EXPECT_EQ(Grid.Model().SeriesList[0], Series[0].get());
    // Ctrl picks a series; the date header flips the order.
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(3, 2));
    // After the drag PPI is back in row 2. A click with Ctrl anywhere in that row picks its
    // series.
    EXPECT_EQ(Grid.Model().SelectedSeriesList, TZrKovraSeriesList{Series[1].get()});
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, centre(1, 0));
    EXPECT_EQ(Grid.Model().SortMode, TZrKovraSortMode::smDesc);
    // Turning the order also drops the selection made just before.
    EXPECT_TRUE(Grid.Model().SelectedSeriesList.empty());
}

// The grid freed while its number format dialog is up (its page closed
// meanwhile) frees the dialog once and touches no series after it.
TEST_F(KovraGridDialogsTest, TheGridFreedWhileItsFormatDialogIsUpIsNotTouchedAfter) {
    // The grid is deleted from inside its own dialog below, so it lives on the heap, and QPointer
    // turns null once it is gone.
    QPointer<TZrKovraDataGrid> grid = new TZrKovraDataGrid;
    grid->Model().SeriesList.push_back(Series[0].get());
    grid->Model().State = &Frame.Settings;
    grid->MainFrame = &Frame;
    grid->Bind(true);
    grid->show();
    const std::uint8_t before = Series[0]->SeriesInfo().Props.DataFormat;
    bool asked = false;
    // Has to be set up before ShowDataFormat, which does not return until the dialog closes.
    testkit::whenModal([&](QWidget* AModal) {
        asked = dynamic_cast<TfrmKovraDataFormat*>(AModal) != nullptr;
        // Deleted while ShowDataFormat is still running on this grid, so the code after the dialog
        // must not use its members.
        delete grid.data();
    });
    grid->ShowDataFormat();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(grid);
    // The series belongs to the fixture and outlives the grid, so it can still be read, and its
    // format is unchanged.
    EXPECT_EQ(Series[0]->SeriesInfo().Props.DataFormat, before);
}
