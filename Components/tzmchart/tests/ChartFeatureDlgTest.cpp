// The drawing-feature dialogs offscreen, answered without modal windows.
#include "Components/tzmchart/ui/TZMChart.h"
#include "Components/tzmchart/ui/ZrBottomAxisDlg.h"
#include "Components/tzmchart/ui/ZrChartDlg.h"
#include "Components/tzmchart/ui/ZrFeatureDlg.h"
#include "Components/tzmchart/ui/ZrLeftAxisDlg.h"
#include "Components/tzmchart/ui/ZrSelectChartDlg.h"
#include "Components/tzmchart/ui/ZrSeriesDlg.h"
#include "Components/tzmchart/ui/ZrTitleLegendDlg.h"
#include "core/format/ZrFormat.h"
#include "testkit/TempDir.h"

#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>

namespace tzmchart {
namespace {

using K = TFeatureDlg::TKind;

// The dialogs are built but not run, and their controls are fetched by object name with findChild,
// so renaming a control in a dialog breaks these tests. The two text kinds accept a width of 0,
// while lines and rectangles start at 1.
TEST(ChartFeatureDlg, WidthRangesAndCaptions) {
    for (const auto& [kind, low] :
         std::vector<std::pair<K, int>>{{K::Text, 0}, {K::TextArrow, 0}, {K::Line, 1}, {K::Rect, 1}}) {
        TFeatureDlg dlg(kind, TLanguage::Chinese);
        auto* width = dlg.findChild<QSpinBox*>(QStringLiteral("edtlinewidth"));
        ASSERT_NE(width, nullptr);
        EXPECT_EQ(width->minimum(), low);
        EXPECT_EQ(width->maximum(), 3);
    }
    TFeatureDlg arrow(K::TextArrow, TLanguage::English);
    EXPECT_EQ(arrow.windowTitle(), QStringLiteral("Set Letter Cursor"));
    EXPECT_EQ(arrow.findChild<QPushButton*>(QStringLiteral("Button2"))->text(), QStringLiteral("&Canncel"));
    EXPECT_EQ(arrow.findChild<QComboBox*>(QStringLiteral("edtarrowstyle"))->count(), 7);
    EXPECT_EQ(arrow.findChild<QComboBox*>(QStringLiteral("edtarrowwidth"))->count(), 5);
    EXPECT_EQ(arrow.findChild<QComboBox*>(QStringLiteral("edtarrowheight"))->count(), 3);
    TFeatureDlg text(K::Text, TLanguage::Chinese);
    EXPECT_EQ(text.windowTitle(), QStringLiteral("设置文字"));
}

// EditFeature hands the finished dialog to the callback in place of a modal loop, and the
// callback's return value stands for the button pressed: Accepted makes EditFeature return true,
// Rejected makes it return false.
TEST(ChartFeatureDlg, OkWritesBackCancelChangesNothingButTheFont) {
    TFeature rect;
    rect.FType = TFeatureType::ftRect;
    rect.LineColor = 0x0000FF;
    rect.LineWidth = 2;
    // Cancelled after changes: the feature stays as it was.
    EXPECT_FALSE(EditFeature(rect, TLanguage::Chinese, nullptr, [](QDialog& d) {
        // The new width 3 differs from the 2 set above, so a write-back on the rejected path would
        // show in the check below.
        d.findChild<QSpinBox*>(QStringLiteral("edtlinewidth"))->setValue(3);
        d.findChild<QComboBox*>(QStringLiteral("edtareastyle"))->setCurrentIndex(0);
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(rect.LineWidth, 2);
    // AreaStyle was not set in this test, so this also pins bsClear as the style of a freshly made
    // TFeature.
    EXPECT_EQ(rect.AreaStyle, TBrushStyle::bsClear);
    // OK writes every control.
    EXPECT_TRUE(EditFeature(rect, TLanguage::Chinese, nullptr, [](QDialog& d) {
        d.findChild<QSpinBox*>(QStringLiteral("edtlinewidth"))->setValue(3);
        auto* c = d.findChild<QComboBox*>(QStringLiteral("edtareacolor"));
        // The colour is looked up by caption, so the order of the list may change, but the caption
        // may not: findText would return -1 and the combo would lose its selection.
        c->setCurrentIndex(c->findText(QStringLiteral("Yellow")));
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(rect.LineWidth, 3);
    // Colours carry red in the low byte: yellow is red 0x0000FF plus green 0x00FF00, which gives
    // 0x00FFFF.
    EXPECT_EQ(rect.AreaColor, 0x00FFFFu);
    // The callback left the line colour alone, yet OK wrote it back too, so the value has to
    // survive the trip from feature to control and back.
    EXPECT_EQ(rect.LineColor, 0x0000FFu);

    // A note: the font picked before Cancel stays; a frame width of 0 is kept.
    TFeature note;
    note.FType = TFeatureType::ftText;
    note.LineWidth = 0;
    note.SetFont({});
    EXPECT_FALSE(EditFeature(
        note, TLanguage::Chinese, nullptr,
        [](QDialog& d) {
            // click() runs the button's handler before it returns, so the font callback passed as
            // the last argument has already set size 20 when the dialog is rejected.
            d.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
            return int(QDialog::Rejected);
        },
        [](TFont& f) { f.Size = 20; }));
    EXPECT_EQ(note.Font().Size, 20);
    // A QSpinBox clamps what it is given to its range. With a minimum of 1 the stored 0 would come
    // back as 1 on OK, which is why the text kinds need a minimum of 0.
    EXPECT_TRUE(EditFeature(note, TLanguage::Chinese, nullptr, [](QDialog&) { return int(QDialog::Accepted); }));
    EXPECT_EQ(note.LineWidth, 0);
}

TEST(ChartTitleLegendDlg, OkAppliesCancelKeepsAllButPickedFonts) {
    TZMChart chart;
    chart.SetTitle("old");
    // Builds a dialog callback for a given title and result. Both are captured by value because
    // the callback runs after setTitle has returned, when a reference to its parameter result
    // would dangle.
    const auto setTitle = [](const QString& t, int result) {
        return [t, result](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edttitle"))->setText(t);
            d.findChild<QPushButton*>(QStringLiteral("btntitlefont"))->click();
            return result;
        };
    };
    // Stands in for the font picker: it receives the font by reference and changes it in place.
    // Which font is passed, the chart's own or a copy, decides whether the change outlives Cancel.
    const auto bigger = [](TFont& f) { f.Size = 18; };
    EXPECT_FALSE(EditTitles(chart, nullptr, setTitle(QStringLiteral("new"), QDialog::Rejected), bigger));
    EXPECT_EQ(chart.Title(), "old");
    EXPECT_EQ(chart.TitleFont().Size, 18);  // the chart's own font, at once
    EXPECT_TRUE(EditTitles(chart, nullptr, setTitle(QStringLiteral("new"), QDialog::Accepted), bigger));
    EXPECT_EQ(chart.Title(), "new");

    // The legend dialog works on a copy of the font.
    chart.AllSe().LegendVisible = false;
    // Read before the dialog opens, as the default size is not fixed here; the check after Cancel
    // means something only while it differs from the 30 that the picker sets.
    const int size = chart.AllSe().LegendFont.Size;
    EXPECT_FALSE(EditLegend(
        chart, nullptr,
        [](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("btn3"))->click();
            return int(QDialog::Rejected);
        },
        [](TFont& f) { f.Size = 30; }));
    EXPECT_EQ(chart.AllSe().LegendFont.Size, size);
    EXPECT_TRUE(EditLegend(
        chart, nullptr,
        [](QDialog& d) {
            d.findChild<QCheckBox*>(QStringLiteral("chkLegendVisible"))->setChecked(true);
            d.findChild<QPushButton*>(QStringLiteral("btn3"))->click();
            // Radio buttons are taken by position: index 1 is the second one found in the dialog
            // and has to stand for lpBottom. A radio button placed ahead of it would shift the
            // index.
            d.findChildren<QRadioButton*>().at(1)->setChecked(true);
            return int(QDialog::Accepted);
        },
        [](TFont& f) { f.Size = 12; }));
    EXPECT_TRUE(chart.AllSe().LegendVisible);
    EXPECT_EQ(chart.AllSe().LegendPosition, TlegendPosition::lpBottom);
    EXPECT_EQ(chart.AllSe().LegendFont.Size, 12);
}

// This dialog writes to the series while it is open, so Cancel undoes nothing. Two series are
// needed because the refusal of a repeated name can be seen only when another series already has
// it.
TEST(ChartSeriesDlg, NamesTitlesAndColoursInPlace) {
    TZMChart chart;
    for (const char* n : {"a", "b"}) {
        chart.AddSeries(n, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssLine, 0x111111, 0, false);
        chart.AddSeriesData(n, 0, 1, "0", false);
    }
    std::vector<std::string> said;
    TSeriesDlgServices sv;
    sv.Say = [&](const std::string& m) { said.push_back(m); };
    sv.PickColor = [](std::uint32_t) { return 0x0000FFu; };
    QString shown;
    sv.Run = [&](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("edtsename"));
        // Key events make QLineEdit emit textEdited as well as textChanged, whereas setText emits
        // only textChanged, so typing takes the path a user would.
        QTest::keyClick(name, Qt::Key_Backspace);     // "" : refused, edit stays empty
        QTest::keyClicks(name, QStringLiteral("b"));  // repeated: refused, old name shown
        // Copied inside the callback because the dialog belongs to EditSeries and is not at hand
        // after the call.
        shown = name->text();
        d.findChild<QLineEdit*>(QStringLiteral("edtsetext"))->setText(QString(40, QLatin1Char('t')));
        d.findChild<QPushButton*>(QStringLiteral("btn3"))->click();  // line colour
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(EditSeries(chart, 0, nullptr, sv));
    // The whole list is compared, so each refusal reports once, in this order, and neither the
    // long title nor the colour change adds a message.
    EXPECT_EQ(said, (std::vector<std::string>{"曲线名称不得为空", "曲线名称不得重复"}));
    EXPECT_EQ(shown, QStringLiteral("a"));
    EXPECT_EQ(chart.AllSe()[0].Name, "a");
    // Forty letters went in and thirty are kept. As they are all alike, this proves the length
    // limit but not which end is cut.
    EXPECT_EQ(chart.AllSe()[0].Text, std::string(30, 't'));
    EXPECT_EQ(chart.AllSe()[0].LineColor, 0x0000FFu);  // kept after Cancel
    sv.Run = [](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("edtsename"));
        // Selecting the text first makes the key replace it in one edit, from "a" straight to "c".
        // Deleting it first would pass through the empty name, which is refused.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("c"));
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(EditSeries(chart, 0, nullptr, sv));
    EXPECT_EQ(chart.AllSe()[0].Name, "c");
}

// Covers which controls the logarithm and the number style switch, then what OK stores. The second
// dialog starts from the settings the first one left behind, so the order of the two runs matters.
TEST(ChartLeftAxisDlg, LogarithmAndNumberStyleRulesAndWriteBack) {
    TZMChart chart;
    chart.resize(500, 350);
    chart.AddSeries("a", TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssLine, 0, 0, false);
    for (int i = 0; i < 5; ++i)
        chart.AddSeriesData("a", i, i + 1, std::to_string(i), false);
    chart.Draw();
    // The dialog is opened for axis index 0 below, so the test stops here if drawing produced no
    // axis.
    ASSERT_FALSE(chart.AllAx().Axis.empty());
    std::vector<std::string> said;
    const bool ok = EditLeftAxis(
        chart, 0, nullptr,
        [](QDialog& d) {
            // The manual step is chosen before the logarithm, so the edit is known to be enabled
            // and its later disabling can be put down to the logarithm box alone.
            d.findChild<QRadioButton*>(QStringLiteral("rbManualStep"))->setChecked(true);
            auto* step = d.findChild<QLineEdit*>(QStringLiteral("edtstep"));
            EXPECT_TRUE(step->isEnabled());
            d.findChild<QCheckBox*>(QStringLiteral("chklog"))->setChecked(true);
            EXPECT_FALSE(step->isEnabled());
            EXPECT_FALSE(d.findChild<QRadioButton*>(QStringLiteral("rbAutoStep"))->isEnabled());
            // Row 2 of the list is the percent style, as the stored nsPercent shows; it needs the
            // decimals panel but not the kilobit one.
            d.findChild<QListWidget*>(QStringLiteral("listNumber"))->setCurrentRow(2);
            // isHidden is asked rather than isVisible, because a child of a dialog that is not on
            // screen counts as invisible even when nobody has hidden it.
            EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("pandecimal"))->isHidden());
            EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("pankilobit"))->isHidden());
            d.findChild<QLineEdit*>(QStringLiteral("edtunit"))->setText(QStringLiteral("kg"));
            return int(QDialog::Accepted);
        },
        [&](const std::string& m) { said.push_back(m); });
    EXPECT_TRUE(ok);
    // The result is read from the settings kept by axis side and picture position, not from the
    // working axis whose index was passed to the dialog.
    const TAxisLeft& setting = chart.AllAx().Data(TAxisPosition::apLeft, TImgPosition::ipTop);
    EXPECT_TRUE(setting.Log);
    EXPECT_EQ(setting.UnitStr, "kg");
    EXPECT_EQ(setting.NumberStyle, TNumberStyle::nsPercent);

    // A step that is no number keeps the working axis's: "inf" is none.
    ASSERT_TRUE(EditLeftAxis(
        chart, 0, nullptr,
        [](QDialog& d) {
            // The first run left the logarithm on, which disables the step controls, so it has to
            // go off before a manual step can be entered.
            d.findChild<QCheckBox*>(QStringLiteral("chklog"))->setChecked(false);
            d.findChild<QRadioButton*>(QStringLiteral("rbManualStep"))->setChecked(true);
            // Common number parsers accept "inf" as a valid double, so a check for a failed
            // conversion alone would let it through as a step.
            d.findChild<QLineEdit*>(QStringLiteral("edtstep"))->setText(QStringLiteral("inf"));
            return int(QDialog::Accepted);
        },
        [&](const std::string& m) { said.push_back(m); }));
    EXPECT_TRUE(std::isfinite(chart.AllAx().Data(TAxisPosition::apLeft, TImgPosition::ipTop).Step));
}

TEST(ChartBottomAxisDlg, EnglishKeepsTheBaseUnitLabelAndOkWritesBack) {
    TZMChart chart;
    chart.resize(500, 350);
    // The language is set before the dialog opens, since the captions read in the callback depend
    // on it.
    chart.SetLanguage(TLanguage::English);
    chart.AddSeries("a", TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssLine, 0, 0, false);
    for (int i = 0; i < 20; ++i)
        chart.AddSeriesData("a", i, i + 1, std::to_string(i), false);
    chart.Draw();
    QString base, title;
    EXPECT_TRUE(EditBottomAxis(chart, nullptr, [&](QDialog& d) {
        base = d.findChild<QLabel*>(QStringLiteral("lblbaseunit"))->text();
        title = d.windowTitle();
        d.findChild<QLineEdit*>(QStringLiteral("edtTitle"))->setText(QStringLiteral("Days"));
        // The combo's index is not the angle: index 2 is stored as 90.
        d.findChild<QComboBox*>(QStringLiteral("edtLabelAngle"))->setCurrentIndex(2);
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(base, QStringLiteral("基本单位"));
    EXPECT_EQ(title, QStringLiteral("Set X-coordinate Format"));
    EXPECT_EQ(chart.AxBottom().Title, "Days");
    EXPECT_EQ(chart.AxBottom().XLabelAngle, 90);
    EXPECT_EQ(DateFormats(TLanguage::Chinese).size(), 18u);
    // Formats are addressed by position, so a format inserted before index 8 fails here even if
    // the count above is adjusted.
    EXPECT_EQ(DateFormats(TLanguage::Chinese)[8], "yy-\"Q\"");
}

// Runs the settings dialog with the file picker, the date picker and the modal loop replaced by
// callbacks. Null dates are kept as month and day without a year, which shapes both the duplicate
// rule and the date the picker opens with.
TEST(ChartSettingsDlg, WatermarkPreviewNullDatesToolButtonsAndOk) {
    TZMChart chart;
    chart.resize(500, 350);
    chart.AllSe().NullDateList = {"03-15"};
    testkit::TempDir dir;
    QImage big(1000, 200, QImage::Format_RGB32);
    big.fill(Qt::blue);
    const std::string path = (dir / "big.png").string();
    ASSERT_TRUE(big.save(QString::fromStdString(path)));
    std::vector<double> asked;
    TChartDlgServices sv;
    sv.PickPictureFile = [&] { return path; };
    sv.PickDate = [&](double initial) -> std::optional<double> {
        // Each request is recorded, so the test can see which date the dialog proposed: the first
        // entry comes from adding, the second from editing.
        asked.push_back(initial);
        return core::format::EncodeDate(2020, 3, 15);  // already listed as 03-15
    };
    QSize shown;
    QStringList dates;
    sv.Run = [&](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("bbb1"))->click();
        shown = d.findChild<QLabel*>(QStringLiteral("imgwater"))->size();
        d.findChild<QPushButton*>(QStringLiteral("btnaddnulldate"))->click();
        auto* list = d.findChild<QListWidget*>(QStringLiteral("listnulldate"));
        // Adding a date that is already listed selects no row, so editing is still disabled; the
        // next line picks the row, without which the click on a disabled button would do nothing.
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("btneditnulldate"))->isEnabled());
        list->setCurrentRow(0);
        d.findChild<QPushButton*>(QStringLiteral("btneditnulldate"))->click();
        for (int i = 0; i < list->count(); ++i)
            dates << list->item(i)->text();
        d.findChild<QRadioButton*>(QStringLiteral("rbselectnull"))->setChecked(true);
        d.findChild<QSpinBox*>(QStringLiteral("edtmarginleft"))->setValue(12);
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(EditChartSettings(chart, nullptr, sv));
    // The 1000 by 200 picture is scaled to a width of 348 with its proportions kept: 348 * 200 /
    // 1000 = 69.6, cut to 69.
    EXPECT_EQ(shown, QSize(348, 69));
    EXPECT_EQ(dates, QStringList{QStringLiteral("03-15")});
    ASSERT_EQ(asked.size(), 2u);
    int y, m, dd;
    core::format::DecodeDate(asked[1], y, m, dd);
    // The entry "03-15" has no year, so 2009 is filled in: 2009 * 10000 + 3 * 100 + 15 = 20090315.
    EXPECT_EQ(y * 10000 + m * 100 + dd, 20090315);  // the entry opens in 2009
    EXPECT_EQ(chart.MarginLeft, 12);
    EXPECT_EQ(chart.WaterFile, path);
    // The flags are strings, one per tool button; "0" at an index disables that button. The size
    // is asserted first because index 5 is read next.
    ASSERT_EQ(chart.BtnEnabled.size(), 19u);
    EXPECT_EQ(chart.BtnEnabled[5], "0");
}

// The property dialog changes a series as soon as its controls change, so the new name and colour
// stay after Cancel. Messages go through the chart's notifier here, not through a callback given
// to the dialog.
TEST(ChartPropertyDlg, TreeRenamesColoursAndTheAxisGrid) {
    {
        TZMChart empty;
        TChartDlg d(empty);
        EXPECT_EQ(d.Tree()->topLevelItemCount(), 1);  // only the chart branch
        EXPECT_EQ(d.Tree()->currentItem(), d.Tree()->topLevelItem(0));
    }
    TZMChart chart;
    chart.Chart().UseTemplate = false;  // the series keep their own colours
    std::vector<std::string> said;
    chart.SetNotifier([&](const std::string& m) { said.push_back(m); });
    for (const char* n : {"a", "b"}) {
        chart.AddSeries(n, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssLine, 0x111111, 0, false);
        chart.AddSeriesData(n, 0, 1, "0", false);
    }
    const bool ok = ChartEdit(chart, nullptr, [&](TChartDlg& d) {
        d.PickColor = [](std::uint32_t) { return 0x00FF00u; };
        // With series present the dialog opens on the first series rather than on the chart
        // branch, so the edits below act on "a" without a click in the tree.
        QTreeWidgetItem* node = d.Tree()->currentItem();
        EXPECT_EQ(node->text(0), QStringLiteral("a"));
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("edtsename"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("b"));  // the other series' name
        EXPECT_EQ(name->text(), QStringLiteral("a"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("z"));
        // An accepted name reaches the tree node while the dialog is still open; the refused "b"
        // before it put "a" back into the edit.
        EXPECT_EQ(node->text(0), QStringLiteral("z"));
        d.findChild<QPushButton*>(QStringLiteral("Button13"))->click();
        // The grid: fixed bounds 20 > 10 are reported; auto disables the edits.
        auto* autoBox = d.findChild<QCheckBox*>(QStringLiteral("chkauto0"));
        autoBox->setChecked(false);
        d.findChild<QLineEdit*>(QStringLiteral("edtmin0"))->setText(QStringLiteral("20"));
        d.findChild<QLineEdit*>(QStringLiteral("edtmax0"))->setText(QStringLiteral("10"));
        // click() emits clicked besides toggling, which setChecked does not. The box goes from off
        // to on and back to off, so it ends off and the bounds are editable again.
        autoBox->click();
        autoBox->click();
        EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("edtmin0"))->isEnabled());
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(chart.AllSe()[0].Name, "z");
    EXPECT_EQ(chart.AllSe()[0].LineColor, 0x00FF00u);  // kept after Cancel
    // Only the presence of the messages is checked, so their order and number are free to change.
    EXPECT_NE(std::find(said.begin(), said.end(), "曲线名称不得重复"), said.end());
    EXPECT_NE(std::find(said.begin(), said.end(), "边界数据不合法"), said.end());
}

// The series pages of the property dialog act at once: the style rule, the
// style pictures, the axis and mark pages; chart fonts change at once too,
// while the null dates and the template flag wait for OK.
TEST(ChartPropertyDlg, SeriesPagesFontsAndNullDates) {
    TZMChart chart;
    chart.AllSe().NullDateList = {"03-15"};
    for (const char* n : {"a", "b"}) {
        chart.AddSeries(n, TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssLine, 0x111111, 0, false);
        chart.AddSeriesData(n, 0, 1, "0", false);
    }
    // The two widths differ on purpose: the line style panel is offered at width 1 and hidden at
    // width 3, which shows whether the page follows the selected series.
    chart.AllSe()[0].LineWidth = 1;
    chart.AllSe()[1].LineWidth = 3;
    // A widget that is not found fails the test here, even where a hidden one is expected; the
    // returned true merely avoids reading through a null pointer.
    auto hidden = [](QDialog& d, const char* name) {
        auto* w = d.findChild<QWidget*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w ? w->isHidden() : true;
    };
    auto pickFont = [](TFont& f) { f.Size = 21; };
    bool ok = ChartEdit(chart, nullptr, [&](TChartDlg& d) {
        d.PickFont = pickFont;
        auto* style = d.findChild<QComboBox*>(QStringLiteral("edtsestyle"));
        EXPECT_EQ(style->count(), 8);
        EXPECT_EQ(style->currentIndex(), int(TSeriesStyle::ssLine));
        // A line: width, colour, line style (width 1), show-point and point style.
        EXPECT_FALSE(hidden(d, "panLinestyle"));
        EXPECT_FALSE(hidden(d, "chkshowPoint"));
        EXPECT_TRUE(hidden(d, "panAreastyle"));
        EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("edtPointstyle"))->count(), int(PointSymbols().size()));
        EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("edtLinestyle"))->count(), 5);
        EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("edtAreastyle"))->count(), 8);
        // The combo's items follow the order of TSeriesStyle, so an enum value serves as the
        // index; reordering either one breaks this.
        style->setCurrentIndex(int(TSeriesStyle::ssBar));
        EXPECT_EQ(chart.AllSe()[0].Style, TSeriesStyle::ssBar);  // at once
        EXPECT_FALSE(hidden(d, "panAreastyle"));
        EXPECT_TRUE(hidden(d, "panPointstyle"));
        style->setCurrentIndex(int(TSeriesStyle::ssPie));
        EXPECT_FALSE(hidden(d, "panpercent"));
        EXPECT_TRUE(hidden(d, "panLinecolor"));
        d.findChild<QComboBox*>(QStringLiteral("edtAreastyle"))->setCurrentIndex(int(TBrushStyle::bsCross));
        EXPECT_EQ(chart.AllSe()[0].AreaStyle, TBrushStyle::bsCross);
        d.findChild<QCheckBox*>(QStringLiteral("chkusetemplate"))->setChecked(true);
        EXPECT_TRUE(hidden(d, "panse"));
        // The series' own flag has to be set while the dialog is still open, without waiting for
        // OK.
        EXPECT_TRUE(chart.AllSe()[0].UseTemplate);
        // Axis and mark pages.
        auto* positions = d.findChild<QGroupBox*>(QStringLiteral("rdoimgposition"));
        // The search is limited to this group box, so index 2 counts only its radio buttons; the
        // third one stands for ipBottom.
        positions->findChildren<QRadioButton*>().at(2)->click();
        EXPECT_EQ(chart.AllSe()[0].ImgPosition, TImgPosition::ipBottom);
        d.findChild<QPushButton*>(QStringLiteral("Button11"))->click();
        EXPECT_EQ(chart.AllSe()[0].MarkFont.Size, 21);
        // Another series shows its own values: width 3 hides the line style.
        QTreeWidgetItem* b = d.Tree()->currentItem()->parent()->child(1);
        d.TreeClick(b);
        EXPECT_EQ(d.findChild<QSpinBox*>(QStringLiteral("edtLinewidth"))->value(), 3);
        EXPECT_TRUE(hidden(d, "panLinestyle"));
        // Chart fonts are the chart's own.
        d.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        d.findChild<QPushButton*>(QStringLiteral("btntitlefont"))->click();
        // A null date already listed is ignored.
        d.PickDate = [](double) -> std::optional<double> { return core::format::EncodeDate(2021, 3, 15); };
        // Only month and day count: 15 March 2021 becomes "03-15", which is already there, so the
        // list keeps one entry.
        d.findChild<QPushButton*>(QStringLiteral("btnaddnulldate"))->click();
        EXPECT_EQ(d.findChild<QListWidget*>(QStringLiteral("listnulldate"))->count(), 1);
        d.PickDate = [](double) -> std::optional<double> { return core::format::EncodeDate(2021, 10, 1); };
        d.findChild<QPushButton*>(QStringLiteral("btnaddnulldate"))->click();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(chart.AllAx().LeftAxisFont.Size, 21);
    EXPECT_EQ(chart.TitleFont().Size, 21);
    // This has to be checked before the second run. Had Cancel kept "10-01", adding it again would
    // be ignored as a duplicate and the final list would look the same.
    EXPECT_EQ(chart.AllSe().NullDateList, std::vector<std::string>{"03-15"});  // Cancel: not written
    ok = ChartEdit(chart, nullptr, [&](TChartDlg& d) {
        d.PickDate = [](double) -> std::optional<double> { return core::format::EncodeDate(2021, 10, 1); };
        d.findChild<QPushButton*>(QStringLiteral("btnaddnulldate"))->click();
        d.findChild<QCheckBox*>(QStringLiteral("chkusetemplate"))->setChecked(true);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(ok);
    // The new date goes after the existing one, and its year 2021 is dropped.
    EXPECT_EQ(chart.AllSe().NullDateList, (std::vector<std::string>{"03-15", "10-01"}));
    EXPECT_TRUE(chart.Chart().UseTemplate);
}

// The series dialog in horizontal-bar mode: one style item, the bar panels,
// and the style stays whatever is picked.
TEST(ChartSeriesDlg, HorizontalBarsShowTheBarPanels) {
    TZMChart chart;
    chart.AddSeries("h", TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssHBar, 0x111111, 0, false);
    chart.AddSeriesData("h", 0, 1, "0", false);
    chart.Redraw();
    // The single style item and the set of panels checked below hold only in horizontal-bar mode,
    // so the test stops if the chart is not in it.
    ASSERT_TRUE(chart.Chart().IsHBar);
    TSeriesDlgServices sv;
    sv.Run = [&](QDialog& d) {
        auto* style = d.findChild<QComboBox*>(QStringLiteral("edtsestyle"));
        EXPECT_EQ(style->count(), 1);
        for (const char* shown : {"panLinewidth", "panLinecolor", "panAreastyle", "panAreacolor"})
            EXPECT_FALSE(d.findChild<QWidget*>(QString::fromUtf8(shown))->isHidden()) << shown;
        EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("panPointstyle"))->isHidden());
        // The percent panel is not created at all in this dialog, whereas the point style panel
        // exists and is merely hidden.
        EXPECT_EQ(d.findChild<QWidget*>(QStringLiteral("panpercent")), nullptr);
        d.findChild<QComboBox*>(QStringLiteral("edtLinestyle"))->setCurrentIndex(int(TPenStyle::psDot));
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(EditSeries(chart, 0, nullptr, sv));
    // The lone item sits at index 0, so the style must not be derived from the combo's index
    // alone; the series has to stay ssHBar.
    EXPECT_EQ(chart.AllSe()[0].Style, TSeriesStyle::ssHBar);
    // The line style was written as soon as it was picked, so it stays although the dialog was
    // rejected.
    EXPECT_EQ(chart.AllSe()[0].LineStyle, TPenStyle::psDot);
}

}  // namespace
}  // namespace tzmchart
