#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "Components/tzmchart/ui/TZMChart.h"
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
        {"object f: TFrame\n  object t: TTimer\n    object b: TButton\n    end\n  end\nend", 3,
         "Component t cannot own controls"},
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
