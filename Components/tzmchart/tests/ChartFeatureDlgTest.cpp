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
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace tzmchart {
namespace {

using K = TFeatureDlg::TKind;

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

TEST(ChartFeatureDlg, OkWritesBackCancelChangesNothingButTheFont) {
    TFeature rect;
    rect.FType = TFeatureType::ftRect;
    rect.LineColor = 0x0000FF;
    rect.LineWidth = 2;
    // Cancelled after changes: the feature stays as it was.
    EXPECT_FALSE(EditFeature(rect, TLanguage::Chinese, nullptr, [](QDialog& d) {
        d.findChild<QSpinBox*>(QStringLiteral("edtlinewidth"))->setValue(3);
        d.findChild<QComboBox*>(QStringLiteral("edtareastyle"))->setCurrentIndex(0);
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(rect.LineWidth, 2);
    EXPECT_EQ(rect.AreaStyle, TBrushStyle::bsClear);
    // OK writes every control.
    EXPECT_TRUE(EditFeature(rect, TLanguage::Chinese, nullptr, [](QDialog& d) {
        d.findChild<QSpinBox*>(QStringLiteral("edtlinewidth"))->setValue(3);
        auto* c = d.findChild<QComboBox*>(QStringLiteral("edtareacolor"));
        c->setCurrentIndex(c->findText(QStringLiteral("Yellow")));
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(rect.LineWidth, 3);
    EXPECT_EQ(rect.AreaColor, 0x00FFFFu);
    EXPECT_EQ(rect.LineColor, 0x0000FFu);

    // A note: the font picked before Cancel stays; a frame width of 0 is kept.
    TFeature note;
    note.FType = TFeatureType::ftText;
    note.LineWidth = 0;
    note.SetFont({});
    EXPECT_FALSE(EditFeature(
        note, TLanguage::Chinese, nullptr,
        [](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
            return int(QDialog::Rejected);
        },
        [](TFont& f) { f.Size = 20; }));
    EXPECT_EQ(note.Font().Size, 20);
    EXPECT_TRUE(EditFeature(note, TLanguage::Chinese, nullptr, [](QDialog&) { return int(QDialog::Accepted); }));
    EXPECT_EQ(note.LineWidth, 0);
}

TEST(ChartTitleLegendDlg, OkAppliesCancelKeepsAllButPickedFonts) {
    TZMChart chart;
    chart.SetTitle("old");
    const auto setTitle = [](const QString& t, int result) {
        return [t, result](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edttitle"))->setText(t);
            d.findChild<QPushButton*>(QStringLiteral("btntitlefont"))->click();
            return result;
        };
    };
    const auto bigger = [](TFont& f) { f.Size = 18; };
    EXPECT_FALSE(EditTitles(chart, nullptr, setTitle(QStringLiteral("new"), QDialog::Rejected), bigger));
    EXPECT_EQ(chart.Title(), "old");
    EXPECT_EQ(chart.TitleFont().Size, 18);  // the chart's own font, at once
    EXPECT_TRUE(EditTitles(chart, nullptr, setTitle(QStringLiteral("new"), QDialog::Accepted), bigger));
    EXPECT_EQ(chart.Title(), "new");

    // The legend dialog works on a copy of the font.
    chart.AllSe().LegendVisible = false;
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
            d.findChildren<QRadioButton*>().at(1)->setChecked(true);
            return int(QDialog::Accepted);
        },
        [](TFont& f) { f.Size = 12; }));
    EXPECT_TRUE(chart.AllSe().LegendVisible);
    EXPECT_EQ(chart.AllSe().LegendPosition, TlegendPosition::lpBottom);
    EXPECT_EQ(chart.AllSe().LegendFont.Size, 12);
}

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
        QTest::keyClick(name, Qt::Key_Backspace);     // "" : refused, edit stays empty
        QTest::keyClicks(name, QStringLiteral("b"));  // repeated: refused, old name shown
        shown = name->text();
        d.findChild<QLineEdit*>(QStringLiteral("edtsetext"))->setText(QString(40, QLatin1Char('t')));
        d.findChild<QPushButton*>(QStringLiteral("btn3"))->click();  // line colour
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(EditSeries(chart, 0, nullptr, sv));
    EXPECT_EQ(said, (std::vector<std::string>{"曲线名称不得为空", "曲线名称不得重复"}));
    EXPECT_EQ(shown, QStringLiteral("a"));
    EXPECT_EQ(chart.AllSe()[0].Name, "a");
    EXPECT_EQ(chart.AllSe()[0].Text, std::string(30, 't'));
    EXPECT_EQ(chart.AllSe()[0].LineColor, 0x0000FFu);  // kept after Cancel
    sv.Run = [](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("edtsename"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("c"));
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(EditSeries(chart, 0, nullptr, sv));
    EXPECT_EQ(chart.AllSe()[0].Name, "c");
}

TEST(ChartLeftAxisDlg, LogarithmAndNumberStyleRulesAndWriteBack) {
    TZMChart chart;
    chart.resize(500, 350);
    chart.AddSeries("a", TImgPosition::ipTop, TAxisPosition::apLeft, TSeriesStyle::ssLine, 0, 0, false);
    for (int i = 0; i < 5; ++i)
        chart.AddSeriesData("a", i, i + 1, std::to_string(i), false);
    chart.Draw();
    ASSERT_FALSE(chart.AllAx().Axis.empty());
    std::vector<std::string> said;
    const bool ok = EditLeftAxis(
        chart, 0, nullptr,
        [](QDialog& d) {
            d.findChild<QRadioButton*>(QStringLiteral("rbManualStep"))->setChecked(true);
            auto* step = d.findChild<QLineEdit*>(QStringLiteral("edtstep"));
            EXPECT_TRUE(step->isEnabled());
            d.findChild<QCheckBox*>(QStringLiteral("chklog"))->setChecked(true);
            EXPECT_FALSE(step->isEnabled());
            EXPECT_FALSE(d.findChild<QRadioButton*>(QStringLiteral("rbAutoStep"))->isEnabled());
            d.findChild<QListWidget*>(QStringLiteral("listNumber"))->setCurrentRow(2);
            EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("pandecimal"))->isHidden());
            EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("pankilobit"))->isHidden());
            d.findChild<QLineEdit*>(QStringLiteral("edtunit"))->setText(QStringLiteral("kg"));
            return int(QDialog::Accepted);
        },
        [&](const std::string& m) { said.push_back(m); });
    EXPECT_TRUE(ok);
    const TAxisLeft& setting = chart.AllAx().Data(TAxisPosition::apLeft, TImgPosition::ipTop);
    EXPECT_TRUE(setting.Log);
    EXPECT_EQ(setting.UnitStr, "kg");
    EXPECT_EQ(setting.NumberStyle, TNumberStyle::nsPercent);
}

TEST(ChartBottomAxisDlg, EnglishKeepsTheBaseUnitLabelAndOkWritesBack) {
    TZMChart chart;
    chart.resize(500, 350);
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
        d.findChild<QComboBox*>(QStringLiteral("edtLabelAngle"))->setCurrentIndex(2);
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(base, QStringLiteral("基本单位"));
    EXPECT_EQ(title, QStringLiteral("Set X-coordinate Format"));
    EXPECT_EQ(chart.AxBottom().Title, "Days");
    EXPECT_EQ(chart.AxBottom().XLabelAngle, 90);
    EXPECT_EQ(DateFormats(TLanguage::Chinese).size(), 18u);
    EXPECT_EQ(DateFormats(TLanguage::Chinese)[8], "yy-\"Q\"");
}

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
    EXPECT_EQ(shown, QSize(348, 69));
    EXPECT_EQ(dates, QStringList{QStringLiteral("03-15")});
    ASSERT_EQ(asked.size(), 2u);
    int y, m, dd;
    core::format::DecodeDate(asked[1], y, m, dd);
    EXPECT_EQ(y * 10000 + m * 100 + dd, 20090315);  // the entry opens in 2009
    EXPECT_EQ(chart.MarginLeft, 12);
    EXPECT_EQ(chart.WaterFile, path);
    ASSERT_EQ(chart.BtnEnabled.size(), 19u);
    EXPECT_EQ(chart.BtnEnabled[5], "0");
}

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
        QTreeWidgetItem* node = d.Tree()->currentItem();
        EXPECT_EQ(node->text(0), QStringLiteral("a"));
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("edtsename"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("b"));  // the other series' name
        EXPECT_EQ(name->text(), QStringLiteral("a"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("z"));
        EXPECT_EQ(node->text(0), QStringLiteral("z"));
        d.findChild<QPushButton*>(QStringLiteral("Button13"))->click();
        // The grid: fixed bounds 20 > 10 are reported; auto disables the edits.
        auto* autoBox = d.findChild<QCheckBox*>(QStringLiteral("chkauto0"));
        autoBox->setChecked(false);
        d.findChild<QLineEdit*>(QStringLiteral("edtmin0"))->setText(QStringLiteral("20"));
        d.findChild<QLineEdit*>(QStringLiteral("edtmax0"))->setText(QStringLiteral("10"));
        autoBox->click();
        autoBox->click();
        EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("edtmin0"))->isEnabled());
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(chart.AllSe()[0].Name, "z");
    EXPECT_EQ(chart.AllSe()[0].LineColor, 0x00FF00u);  // kept after Cancel
    EXPECT_NE(std::find(said.begin(), said.end(), "曲线名称不得重复"), said.end());
    EXPECT_NE(std::find(said.begin(), said.end(), "边界数据不合法"), said.end());
}

}  // namespace
}  // namespace tzmchart
