#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

#include "Components/tzmchart/ui/TZMChart.h"
#include "core/rtti/PublishedClass.h"
#include "reportcentre/layout/DfmReader.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCLayoutFactory.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::tests {
namespace {

using layout::EDfmError;
using ui::TURCLayoutFrame;

constexpr const char* kFactoryLayout = R"(object frmCalc: TfrmCalc
  Width = 400
  Height = 300
  Ctl3D = False
  OnCreate = FormCreate
  object pnlTop: TPanel
    Align = alTop
    Height = 40
    ParentFont = False
    Font.Name = 'Tahoma'
    object lblTitle: TLabel
      Left = 4
      Top = 4
      Caption = #25910#30410#29575
    end
    object edtCode: TEdit
      Left = 100
      Text = '600000'
      OnExit = edtCodeExit
    end
    object chkAll: TCheckBox
      Checked = True
      Visible = False
    end
  end
  object gridData: TZrURCF9Grid
    Align = alClient
    Command = 'URC_MAEVENTS'
  end
  object chtMain: TZMChart
    Align = alBottom
    Height = 100
    object Series1: TLineSeries
      SeriesColor = 255
      Title = 'A'
    end
    object Series2: TBarSeries
      Marks.Visible = False
    end
  end
  object pcPages: TPageControl
    object tsOne: TTabSheet
      Caption = 'One'
      object cbKind: TComboBox
        Items.Strings = (
          'x'
          'y')
        ItemIndex = 1
      end
    end
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><a n="gridData"/></components>'
      '<script>begin end.</script></root>')
  end
end
)";

std::unique_ptr<TURCLayoutFrame> BuildFrame(const char* AText) {
    auto frame = std::make_unique<TURCLayoutFrame>();
    ui::BuildLayoutInto(*frame, layout::ReadDfmText(*layout::PrepareLayoutText(AText)));
    return frame;
}

TEST(URCLayoutFactory, BuildsTheControlsWithTheirProperties) {
    auto frame = BuildFrame(kFactoryLayout);
    EXPECT_EQ(frame->width(), 400);
    EXPECT_EQ(frame->objectName(), "frmCalc");
    auto* label = dynamic_cast<QLabel*>(frame->FindComponent("lbltitle"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("收益率"));
    EXPECT_EQ(label->pos(), QPoint(4, 4));
    EXPECT_EQ(dynamic_cast<QLineEdit*>(frame->FindComponent("edtCode"))->text(), "600000");
    EXPECT_TRUE(dynamic_cast<QCheckBox*>(frame->FindComponent("chkAll"))->isChecked());
    EXPECT_TRUE(dynamic_cast<QWidget*>(frame->FindComponent("chkAll"))->isHidden());

    auto* view = dynamic_cast<widgets::TZrF9DataGridView*>(frame->FindComponent("gridData"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(static_cast<ui::TZrURCF9Grid&>(view->grid()).Command, "URC_MAEVENTS");
    EXPECT_EQ(frame->ComponentClass("gridData"), "TZrURCF9Grid");

    // The aligned panels: top 40, chart at the bottom, grid in between.
    auto* top = dynamic_cast<QWidget*>(frame->FindComponent("pnlTop"));
    auto* chart = dynamic_cast<tzmchart::TZMChart*>(frame->FindComponent("chtMain"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 40));
    EXPECT_EQ(chart->geometry(), QRect(0, 200, 400, 100));
    EXPECT_EQ(view->geometry(), QRect(0, 40, 400, 160));
    frame->show();
    frame->resize(500, 400);
    EXPECT_EQ(view->geometry(), QRect(0, 40, 500, 260));

    ASSERT_EQ(chart->AllSe().Series.size(), 2u);
    EXPECT_EQ(chart->AllSe().Series[0]->Name, "Series1");
    EXPECT_EQ(frame->ComponentClass("Series2"), "TBarSeries");

    auto* combo = dynamic_cast<QComboBox*>(frame->FindComponent("cbKind"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "y");
    EXPECT_EQ(dynamic_cast<QTabWidget*>(frame->FindComponent("pcPages"))->tabText(0), "One");

    auto* script = dynamic_cast<ui::TURCScript*>(frame->FindComponent("cscript"));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->Lines, "<root><components><a n=\"gridData\"/></components>\n<script>begin end.</script></root>");
}

// The look and manners a layout gives its controls: fonts, colours, text
// placement, frames, cursors, limits, hints, the Tab order, the anchors to
// the parent's edges as it is resized, and its timers.
TEST(URCLayoutFactory, ControlsTakeTheirLookAnchorsTabOrderAndTimers) {
    auto frame = BuildFrame(R"(object f: TFrame
  Width = 300
  Height = 200
  object lbl: TLabel
    Left = 8
    Width = 60
    Caption = 'a long caption that wraps'
    Font.Name = 'Sans'
    Font.Height = -15
    Font.Style = [fsBold, fsItalic]
    Font.Color = clRed
    Alignment = taRightJustify
    Layout = tlCenter
    WordWrap = True
    AutoSize = True
    Transparent = False
    Color = 16777215
    Hint = 'tip'
    ShowHint = False
  end
  object pnl: TPanel
    Left = 10
    Top = 40
    Width = 100
    Height = 50
    BevelOuter = bvLowered
    BorderWidth = 3
    Cursor = crHandPoint
    Constraints.MinWidth = 80
    object edtA: TEdit
      Left = 4
      Width = 80
      Anchors = [akLeft, akTop, akRight]
      TabOrder = 2
    end
    object edtB: TEdit
      Top = 20
      TabOrder = 0
      BorderStyle = bsNone
      Alignment = taCenter
    end
    object edtC: TEdit
      Top = 30
      TabStop = False
    end
  end
  object btn: TButton
    Left = 200
    Top = 150
    Width = 90
    Height = 40
    Anchors = [akRight, akBottom]
    TabOrder = 1
  end
  object tmrOn: TTimer
    Interval = 10
  end
  object tmrOff: TTimer
    Enabled = False
  end
end
)");
    auto* label = dynamic_cast<QLabel*>(frame->FindComponent("lbl"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font().family(), "Sans");
    EXPECT_EQ(label->font().pixelSize(), 15);
    EXPECT_TRUE(label->font().bold() && label->font().italic());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->width(), 60);  // wrapped: its width kept, its height the text's
    EXPECT_EQ(label->height(), label->heightForWidth(60));
    EXPECT_TRUE(label->toolTip().isEmpty());

    auto* panel = dynamic_cast<QFrame*>(frame->FindComponent("pnl"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->frameShape(), QFrame::Panel);
    EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(panel->contentsMargins().left(), 3 + panel->frameWidth());
    EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(panel->minimumWidth(), 80);

    auto* a = dynamic_cast<QLineEdit*>(frame->FindComponent("edtA"));
    auto* b = dynamic_cast<QLineEdit*>(frame->FindComponent("edtB"));
    auto* button = dynamic_cast<QPushButton*>(frame->FindComponent("btn"));
    ASSERT_TRUE(a && b && button);
    EXPECT_FALSE(b->hasFrame());
    EXPECT_EQ(b->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(dynamic_cast<QWidget*>(frame->FindComponent("edtC"))->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(b->nextInFocusChain(), a);  // TabOrder 0 before 2

    // Anchors: the button keeps its distance to the right and bottom edges,
    // the edit stretches with its panel.
    frame->show();
    frame->resize(400, 260);
    EXPECT_EQ(button->geometry(), QRect(300, 210, 90, 40));
    panel->resize(150, 50);
    EXPECT_EQ(a->geometry(), QRect(4, 0, 130, a->height()));

    auto* on = dynamic_cast<QTimer*>(frame->FindComponent("tmrOn"));
    auto* off = dynamic_cast<QTimer*>(frame->FindComponent("tmrOff"));
    ASSERT_TRUE(on && off);
    EXPECT_TRUE(on->isActive());
    EXPECT_EQ(on->interval(), 50);  // no faster than 50 ms
    EXPECT_FALSE(off->isActive());
    EXPECT_EQ(off->interval(), 1000);
}

// A chart's settings as layouts write them, each read back through the
// chart's published property it reaches.
TEST(URCLayoutFactory, TheChartTakesTheLayoutsSettings) {
    using core::rtti::TPropValue;
    using I = std::int64_t;
    struct Case {
        const char* line;
        const char* property;
        TPropValue value;
    };
    const Case cases[] = {
        {"MarginLeft = 2", "MarginLeft", I{2}},
        {"MarginBottom = 3", "MarginBottom", I{3}},
        {"ShowToolbar = False", "ShowToolbar", I{0}},
        {"ShowGrid = True", "ShowGrid", I{1}},
        {"ShowWater = false", "ShowWater", I{0}},
        {"UseTemplate = False", "UseTemplate", I{0}},
        {"LegendVisible = True", "LegendVisible", I{1}},
        {"LegendPosition = lpBottom", "LegendPosition", I{1}},
        {"DatasourcePosition = dpLeftTop", "DatasourcePosition", I{0}},
        {"Tool = Select", "Tool", I{2}},
        {"DateFormat = 'yyyy/mm/dd'", "DateFormat", std::string("yyyy/mm/dd")},
        {"DataSource = #25968#25454", "DataSource", std::string("数据")},
        {"BottomAxisTitle = 'x (%)'", "BottomAxisTitle", std::string("x (%)")},
        {"AxisUnitString = 'y(%),,,,,'", "AxisUnitString", std::string("y(%),,,,,")},
        {"BackColor = clSilver", "BackColor", I{0xC0C0C0}},
        {"XLabelByOrder = False", "XLabelByOrder", I{0}},
        {"MaxMarkLength = 6", "MaxMarkLength", I{6}},
        {"NullDateList.Strings = (\n'20100101'\n'20100104')", "NullDateList", std::string("20100101\r\n20100104\r\n")},
        {"LegendFont.Height = -16", "LegendFont", std::string("新宋体,12,134,255,1")},
        {"LegendFont.Color = clRed", "LegendFont", std::string("新宋体,12,134,255,1")},
        {"LegendFont.Style = [fsBold]", "LegendFont", std::string("新宋体,12,134,255,1")},
        {"aa = <>", "MarginLeft", I{2}},
    };
    std::string text = "object f: TFrame\n  object cht: TZMChart\n    Width = 300\n    Height = 200\n";
    for (const Case& c : cases)
        text += std::string("    ") + c.line + "\n";
    text += "  end\nend\n";
    auto frame = BuildFrame(text.c_str());
    auto* chart = dynamic_cast<tzmchart::TZMChart*>(frame->FindComponent("cht"));
    ASSERT_NE(chart, nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(core::rtti::PublishedClasses().GetProp(*chart, c.property), c.value) << c.line;
    // The settings reach what the chart draws with.
    EXPECT_EQ(chart->MarginLeft, 2);
    EXPECT_FALSE(chart->Chart().ShowToolbar);
    EXPECT_EQ(chart->PanelHeight(), 0);
    EXPECT_EQ(chart->AxBottom().Title, "x (%)");
    EXPECT_EQ(chart->AllImg().AllAx.AxisData[0][0].UnitStr, "y(%)");
    EXPECT_EQ(chart->AllSe().LegendFont.Size, 12);
    EXPECT_TRUE(chart->AllSe().LegendFont.Bold);
    frame->show();
    EXPECT_FALSE(chart->ToolBar()->isVisible());
}

// A chart whose layout hides its tool bar and colours its series: the
// picture starts at the top and the line is drawn red (255 has red in the
// low byte), not in a template colour; a series without a colour takes the
// chart's template.
TEST(URCLayoutFactory, TheLayoutsSeriesColourAndHiddenToolBarReachThePicture) {
    auto frame = BuildFrame(R"(object f: TFrame
  Width = 400
  Height = 300
  object cht: TZMChart
    Align = alClient
    ShowToolbar = False
    object Beta: TLineSeries
      SeriesColor = 255
      Title = 'Beta (%)'
    end
    object Other: TLineSeries
    end
  end
end
)");
    frame->show();
    auto* chart = dynamic_cast<tzmchart::TZMChart*>(frame->FindComponent("cht"));
    ASSERT_NE(chart, nullptr);
    for (int i = 0; i < 8; ++i) {
        chart->AddSeriesData("Beta", i, (i % 3) * 2.0 + i, std::to_string(i), false);
        chart->AddSeriesData("Other", i, 20.0 - i, std::to_string(i), false);
    }
    chart->Draw();
    EXPECT_FALSE(chart->ToolBar()->isVisible());
    EXPECT_EQ(chart->ChartLayer().height(), chart->height());
    ASSERT_EQ(chart->AllSe().Series.size(), 2u);
    const tzmchart::TZrSeries& beta = *chart->AllSe().Series[0];
    EXPECT_EQ(beta.LineColor, 0x0000FFu);
    EXPECT_EQ(beta.Text, "Beta (%)");
    EXPECT_EQ(chart->AllSe().Series[1]->LineColor, tzmchart::TemplateColors[1]);

    const gfx::Bitmap& layer = chart->ChartLayer();
    int red = 0, templateBlue = 0;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            red += layer.pixel(x, y) == 0x0000FFu;
            templateBlue += layer.pixel(x, y) == tzmchart::TemplateColors[0];
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(templateBlue, 0);
}

// A server's string grid edits its cells only where its options say so,
// and selects whole rows where they ask for that.
TEST(URCLayoutFactory, AStringGridEditsOnlyWithItsEditingOption) {
    auto frame = BuildFrame(R"(object f: TFrame
  object plain: TStringGrid
    ColCount = 2
    RowCount = 2
  end
  object shown: TStringGrid
    ColCount = 2
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect]
  end
  object edited: TStringGrid
    ColCount = 2
    Options = [goFixedVertLine, goEditing]
  end
end
)");
    const auto grid = [&](const char* AName) { return dynamic_cast<QTableWidget*>(frame->FindComponent(AName)); };
    for (const char* name : {"plain", "shown", "edited"})
        ASSERT_NE(grid(name), nullptr) << name;
    EXPECT_EQ(grid("plain")->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid("shown")->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid("shown")->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(grid("edited")->editTriggers() & QAbstractItemView::AnyKeyPressed);
    EXPECT_TRUE(grid("edited")->editTriggers() & QAbstractItemView::EditKeyPressed);
    EXPECT_EQ(grid("edited")->selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_THROW(BuildFrame("object f: TFrame\n  object g: TStringGrid\n    Options = 3\n  end\nend"), EDfmError);
}

TEST(URCLayoutFactory, UnknownClassesPropertiesAndValuesRaiseWithTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"object f: TFrame\n  object x: TShellRunner\n  end\nend", 2, "Class TShellRunner not found"},
        {"object f: TFrame\n  object b: TButton\n    Caption = 'a'\n    Shell = 'rm'\n  end\nend", 4,
         "Error reading b.Shell: Property Shell does not exist"},
        {"object f: TFrame\n  object b: TButton\n    Width = 'wide'\n  end\nend", 3,
         "Invalid property value of Width: an integer expected"},
        {"object f: TFrame\n  object s: TLineSeries\n  end\nend", 2, "Series s has no chart"},
        {"object f: TFrame\n  object c: TZMChart\n    ShowToolbar = 3\n  end\nend", 3,
         "Invalid property value of ShowToolbar: True or False expected"},
        {"object f: TFrame\n  object c: TZMChart\n    LegendPosition = lpLeft\n  end\nend", 3,
         "Invalid property value of LegendPosition: one of its members expected"},
        {"object f: TFrame\n  object c: TZMChart\n    Wobble = 1\n  end\nend", 3,
         "Error reading c.Wobble: Property Wobble does not exist"},
        {"object f: TFrame\n  object c: TZMChart\n    LegendFont.Style = 3\n  end\nend", 3,
         "a set of font styles expected"},
        {"object f: TFrame\n  object c: TZMChart\n    object s: TLineSeries\n      SeriesColor = clPink\n    end\n  "
         "end\nend",
         4, "Invalid property value of SeriesColor: a colour expected"},
        {"object f: TFrame\n  object t: TTimer\n    object b: TButton\n    end\n  end\nend", 3,
         "Component t cannot own controls"},
        {"object f: TFrame\n  object l: TLabel\n    Alignment = taMiddle\n  end\nend", 3,
         "Invalid property value of Alignment: an alignment expected"},
        {"object f: TFrame\n  object l: TLabel\n    Anchors = [akLeft, akSide]\n  end\nend", 3,
         "a set of anchors expected"},
        {"object f: TFrame\n  object l: TLabel\n    Cursor = crRocket\n  end\nend", 3, "a cursor expected"},
    };
    for (const Case& c : cases) {
        try {
            BuildFrame(c.text);
            ADD_FAILURE() << c.text;
        } catch (const EDfmError& e) {
            EXPECT_EQ(e.Line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(ui::IsIgnoredLayoutProperty("explicitwidth"));
    EXPECT_FALSE(ui::IsIgnoredLayoutProperty("OnClick"));
    // An empty layout is an empty frame.
    TURCLayoutFrame empty;
    EXPECT_FALSE(layout::PrepareLayoutText("no colon here"));
    EXPECT_TRUE(empty.Components().empty());
}

}  // namespace
}  // namespace reportcentre::tests
