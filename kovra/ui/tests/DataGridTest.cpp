/*
 * Drives a real grid widget over one monthly and one quarterly series and checks what a user would
 * get from it: cell text, painted brackets, statistics, copied text, menu actions and number
 * search. The fixture owns the series and the state, while the grid's model holds plain pointers
 * to them, so an edit made through the grid can be read back from the series. Changes to the
 * series list take effect through Bind. The last test needs no grid and checks the date picker's
 * stepping and parsing. Expected texts depend on the interface language, which is switched before
 * anything is shown and put back afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/format/UILanguage.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraDataLocateDlg.h"
#include "kovra/ui/ZrKovraSpinDP.h"
#include "testkit/Paths.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

// Gives each value the end date of a successive quarter, starting with the first quarter of y. The
// index carries over into years: a fifth value (i = 4) falls in quarter 1 of y + 1.
TKovraObsList gridQuarters(int y, const std::vector<double>& values) {
    std::vector<int> ends;
    for (std::size_t i = 0; i < values.size(); ++i)
        ends.push_back(QuarterEndDate(y + static_cast<int>(i) / 4, static_cast<int>(i) % 4 + 1));
    return Periods(F::ftQuarterly, ends, values);
}

// FGrid is declared last so that it is destroyed first, while the state and the series its model
// points to still exist.
class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSaved = core::format::UILanguageID();
        core::format::SwitchUILanguage(1033);
        FMonthly = MakeSeries("CPI", F::ftMonthly, Months(2009, 1, std::vector<double>(12, 100)));
        // Half steps make each month distinct and exercise the decimals: January is 100, February
        // 100.5, December 105.5.
        for (std::size_t i = 0; i < 12; ++i)
            FMonthly->Values[i].Value = 100 + static_cast<double>(i) / 2;
        FQuarterly = Derive(*FMonthly, 1, F::ftQuarterly, "GDP");
        FMonthly->SeriesInfo().Props.Decimals = 2;
        FQuarterly->SeriesInfo().Props.Decimals = 2;
        // Replaces the derived values with four short ones whose statistics can be worked out by
        // hand. The begin and end dates below are read from this list, so they must be set after
        // it.
        FQuarterly->Values = gridQuarters(2009, {1.5, 2.5, 3.5, 4.5});
        FQuarterly->SeriesInfo().Props.BeginDate = FQuarterly->Values.front().VBeginDate;
        FQuarterly->SeriesInfo().Props.EndDate = FQuarterly->Values.back().VEndDate;
        // The state and the series list have to be in place before Bind, which lays the grid out
        // from them.
        FGrid.Model().State = &FState;
        FGrid.Model().SeriesList = {FMonthly.get(), FQuarterly.get()};
        FGrid.resize(460, 420);
        FGrid.Bind(true);
    }
    void TearDown() override { core::format::SwitchUILanguage(FSaved); }

    // The darkest pixel's grey level down the bracket's column of a cell.
    int bracketInk(int ACol, int ARow, int ATopOffset, int ABottomOffset) {
        const QImage image = FGrid.viewport()->grab().toImage();
        // The helper takes the column first, as CellText does, but a Qt model index takes the row
        // first.
        const QRect r = FGrid.visualRect(FGrid.model()->index(ARow, ACol));
        int darkest = 255;
        // The offsets trim the span at both ends, so a test can look at just the upper or lower
        // part of a cell. One dark pixel is enough to lower the result; an untouched white column
        // stays at 255.
        for (int y = r.top() + ATopOffset; y <= r.bottom() - ABottomOffset; ++y)
            darkest = std::min(darkest, qGray(image.pixel(r.left() + 10, y)));
        return darkest;
    }

    int FSaved = 0;
    TZrKovraState FState;
    std::unique_ptr<TZrKovraWorkfileSeries> FMonthly, FQuarterly;
    TZrKovraDataGrid FGrid;
};

}  // namespace

TEST_F(DataGridTest, ShowsBothFrequenciesWithBracketsPainted) {
    // Twelve months and a header row make 13; the dates stand in column 1 and the two series in
    // columns 2 and 3.
    EXPECT_EQ(FGrid.model()->rowCount(), 13);
    EXPECT_EQ(FGrid.model()->columnCount(), 4);
    EXPECT_EQ(FGrid.CellText(1, 3), "Mar-2009");
    // A quarter's value stands in the row of its last month, so 1.5 shows in March (row 3) and
    // February's cell stays empty.
    EXPECT_EQ(FGrid.CellText(3, 3), "1.50");
    EXPECT_EQ(FGrid.CellText(3, 2), "");
    EXPECT_EQ(FGrid.CellText(2, 2), "100.50");
    // February (row 2) is the middle of the first quarter: ink from top to
    // bottom; January (row 1, the first date) as well; April's begins at the
    // middle, so its upper part is clear.
    EXPECT_LT(bracketInk(3, 2, 0, 0), 64);
    EXPECT_LT(bracketInk(3, 4, 10, 0), 64);
    EXPECT_GT(bracketInk(3, 4, 0, 11), 192) << "above the middle of the quarter's first row";
    EXPECT_GT(bracketInk(2, 2, 0, 0), 192) << "the monthly series has no bracket";
}

TEST_F(DataGridTest, EditingDeletingCopyingLocatingAndTheStatisticsLine) {
    FGrid.setCurrentIndex(FGrid.model()->index(1, 2));
    // The statistics follow the series of the current cell, here the monthly one with its twelve
    // values.
    EXPECT_EQ(FGrid.StatisticsText().substr(0, 9), "Sample:12");
    ASSERT_TRUE(FGrid.NewObservation());
    ASSERT_EQ(FGrid.model()->rowCount(), 14) << "January 2010 is added";
    ASSERT_TRUE(FGrid.model()->setData(FGrid.model()->index(13, 2), QStringLiteral("99.25"), Qt::EditRole));
    EXPECT_EQ(FGrid.CellText(2, 13), "99.25");
    // The edit reaches the series itself, not only the grid's text, and marks the observation as
    // entered by the user.
    EXPECT_EQ(FMonthly->Values.back().IsUserObs, 1);

    FGrid.setCurrentIndex(FGrid.model()->index(6, 3));
    ASSERT_TRUE(FGrid.DeleteCell());
    EXPECT_EQ(FGrid.CellText(3, 6), "");
    // The restored value is needed further down: the search for 2.5 and the statistics over four
    // values both count on it.
    ASSERT_TRUE(FGrid.RestoreData());
    EXPECT_EQ(FGrid.CellText(3, 6), "2.50");

    FGrid.setCurrentIndex(FGrid.model()->index(1, 2));
    // The search starts in the monthly column, where no cell shows 2.50, and has to cross into the
    // quarterly one to reach June (row 6).
    ASSERT_TRUE(FGrid.LocateNext(2.5));
    EXPECT_EQ(FGrid.currentIndex(), FGrid.model()->index(6, 3));
    EXPECT_EQ(FGrid.StatisticsDescription(), "Description:GDP series Idenitifier:GDP");
    // For 1.5, 2.5, 3.5 and 4.5 the mean is 3 and the squared deviations add up to 5. Dividing by
    // n - 1 = 3 gives 1.67, whose root is 1.29; dividing by 4 would give 1.25.
    EXPECT_EQ(FGrid.StatisticsText(),
              "Sample:4 Minimum:1.50 Maximum:4.50 Median:3.00 Mean:3.00 Variance:1.67 Std Deviation:1.29");

    FGrid.Model().SelectedSeriesList = {FQuarterly.get()};
    ASSERT_TRUE(FGrid.CopySelected());
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied.substr(0, 14), "GDP series\r\n\r\n") << copied;
    EXPECT_NE(copied.find("\r\n1.50\r\n"), std::string::npos);
    EXPECT_EQ(copied.substr(copied.size() - GetSourceCaption().size()), GetSourceCaption());

    // The picture: brackets, the user value and the statistics line.
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    FGrid.setParent(&page);
    layout->addWidget(&FGrid);
    auto* stats = new QLabel(QString::fromStdString(FGrid.StatisticsDescription() + "\n" + FGrid.StatisticsText()));
    layout->addWidget(stats);
    page.resize(520, 520);
    page.grab().save(QString::fromStdString((testkit::binDir().parent_path() / "kovra-grid-widget.png").string()));
    // The page deletes its remaining children when it goes out of scope. The grid is a member of
    // the fixture, not a heap object, so it must be taken out first.
    FGrid.setParent(nullptr);
}

TEST_F(DataGridTest, ActionsFollowTheGridAndThePopupKeepsItsOrder) {
    FGrid.UpdateUILanguage();
    std::vector<std::string> popup;
    for (QAction* a : FGrid.PopupMenu()->actions())
        popup.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    // The whole list is compared, so a moved separator or a changed ampersand fails as much as a
    // missing entry.
    EXPECT_EQ(popup, (std::vector<std::string>{"Transpose",
                                               "Hide Blank",
                                               "Show Properties",
                                               "-",
                                               "Timeframe",
                                               "Date Format",
                                               "-",
                                               "Collapse Column Width...",
                                               "Data &Format",
                                               "Statistics",
                                               "-",
                                               "&View Graph...",
                                               "Export...",
                                               "Copy Selected...",
                                               "-",
                                               "New &Observation",
                                               "&Edit Cell...",
                                               "&Delete Cell...",
                                               "&Restore Data...",
                                               "-",
                                               "D&elete Column...",
                                               "Locate Data"}));
    EXPECT_EQ(FGrid.Action(16)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_TRUE(FGrid.Action(2)->isEnabled());
    EXPECT_FALSE(FGrid.Action(15)->isVisible()) << "properties belong to the dates layout";

    // Transposing twice returns to series across with the properties kept on.
    FGrid.Action(2)->trigger();
    EXPECT_EQ(FGrid.Model().DisplayMode, TZrKovraDGDisplayMode::dmDates);
    EXPECT_TRUE(FGrid.Action(15)->isVisible());
    EXPECT_EQ(FGrid.Action(15)->text().toStdString(), "Hide Properties");
    // The twelve months have become columns, next to ten others while the properties are shown.
    EXPECT_EQ(FGrid.model()->columnCount(), 10 + 12);
    FGrid.Action(2)->trigger();
    EXPECT_EQ(FGrid.Model().DisplayMode, TZrKovraDGDisplayMode::dmIndication);
    EXPECT_TRUE(FGrid.Model().ReserveSeriesInfo);

    FGrid.Action(11)->trigger();
    EXPECT_EQ(FGrid.Action(11)->text().toStdString(), "Show Blank");
    // Starts at -1, so a 9 afterwards proves that the callback ran and was handed the action's own
    // index.
    int asked = -1;
    FGrid.OnHostAction = [&asked](int AIndex) { asked = AIndex; };
    FGrid.Action(9)->trigger();
    EXPECT_EQ(asked, 9) << "the graph page is the host's";

    // The menu opened over the monthly column removes that series.
    FGrid.resize(460, 420);
    const QRect cell = FGrid.visualRect(FGrid.model()->index(2, 2));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, cell.center(), FGrid.viewport()->mapToGlobal(cell.center()));
    // sendEvent delivers the event before it returns, so the click's column is known by the time
    // the delete action is triggered.
    QApplication::sendEvent(FGrid.viewport(), &menu);
    FGrid.PopupMenu()->hide();
    ASSERT_TRUE(FGrid.Action(8)->isEnabled());
    FGrid.Action(8)->trigger();
    ASSERT_EQ(FGrid.Model().SeriesList.size(), 1u);
    EXPECT_EQ(FGrid.Model().SeriesList[0], FQuarterly.get());

    FGrid.Model().SeriesList.clear();
    FGrid.Bind(true);
    EXPECT_FALSE(FGrid.Action(2)->isEnabled()) << "no data";
    EXPECT_TRUE(FGrid.Action(0)->isEnabled());
}

TEST_F(DataGridTest, CtrlGShowsOneLocateDialogThatFindsWrapsAndTellsWhenNothingShowsTheNumber) {
    FGrid.show();
    FGrid.setCurrentIndex(FGrid.model()->index(1, 2));
    FGrid.setFocus();
    QTest::keyClick(&FGrid, Qt::Key_G, Qt::ControlModifier);
    TfrmKovraDataLocateDlg* dialog = FGrid.LocateDialog();
    ASSERT_TRUE(dialog->isVisible());
    QTest::keyClick(&FGrid, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(FGrid.LocateDialog(), dialog) << "the same dialog again";
    // What it looks for is read as the grid reads a typed value.
    for (const char* none : {"abc", "inf", "nan", "+-5", "1,5"}) {
        dialog->Key()->setEditText(QString::fromUtf8(none));
        EXPECT_FALSE(dialog->NextButton()->isEnabled()) << none;
    }
    // Spaces around the number are accepted and dropped: the list of past searches holds "2.5"
    // below.
    dialog->Key()->setEditText(QStringLiteral(" 2.5 "));
    ASSERT_TRUE(dialog->NextButton()->isEnabled());
    ASSERT_TRUE(dialog->FindNext());
    EXPECT_EQ(FGrid.currentIndex(), FGrid.model()->index(6, 3));
    // Only one cell shows 2.50, so the second search runs past the end and comes back to the same
    // cell. Searching twice for one number also leaves a single entry in the list.
    ASSERT_TRUE(dialog->FindNext()) << "wraps to the top";
    EXPECT_EQ(FGrid.currentIndex(), FGrid.model()->index(6, 3));
    EXPECT_EQ(dialog->Key()->itemText(0).toStdString(), "2.5");
    EXPECT_EQ(dialog->Key()->count(), 1);
    std::string told;
    SetMessageNotifier([&told](const std::string& AText, const std::string&, int) {
        told = AText;
        return kMsgOk;
    });
    dialog->Key()->setEditText(QStringLiteral("7"));
    EXPECT_FALSE(dialog->FindNext());
    EXPECT_EQ(told, "No results found!");
    // A number that was not found still joins the list, ahead of the earlier one.
    EXPECT_EQ(dialog->Key()->itemText(0).toStdString(), "7");
    // The notifier holds a reference to the local string, so it is removed before that string goes
    // away.
    SetMessageNotifier(nullptr);
    dialog->hide();
}

TEST(SpinDatePickerTest, StepsNormalisesAndRestoresTheValueAfterBadText) {
    const int saved = core::format::UILanguageID();
    core::format::SwitchUILanguage(1033);
    TSpinDatePicker picker;
    picker.SetValue(D(2010, 5, 5));
    picker.SetFrequency(F::ftQuarterly);
    // The date moves to the end of its own month, not to the calendar quarter's end in June. A
    // step then adds three months, from 31 May to 31 August.
    EXPECT_EQ(picker.Value(), D(2010, 5, 31));
    EXPECT_EQ(picker.text().toStdString(), "May-2010");
    picker.stepBy(1);
    EXPECT_EQ(picker.Value(), D(2010, 8, 31));
    picker.SetFrequency(F::ftAnnual);
    EXPECT_EQ(picker.text().toStdString(), "2010");
    EXPECT_EQ(picker.Value(), D(2010, 12, 31));
    picker.SetFrequency(F::ftWeekly);
    // The slash makes the text unreadable as a date: Commit fails, the value stays and the editor
    // shows it again. The same date with a hyphen is accepted below, even with the month in lower
    // case.
    picker.Editor()->setText(QStringLiteral("07/mar 2010"));
    EXPECT_FALSE(picker.Commit());
    EXPECT_EQ(picker.text().toStdString(), "31-Dec 2010") << "the old value again";
    picker.Editor()->setText(QStringLiteral("07-mar 2010"));
    EXPECT_TRUE(picker.Commit());
    EXPECT_EQ(picker.Value(), D(2010, 3, 7));
    picker.setReadOnly(true);
    // A read-only picker ignores steps, so the date must not move.
    picker.stepBy(1);
    EXPECT_EQ(picker.Value(), D(2010, 3, 7));
    core::format::SwitchUILanguage(saved);
}
