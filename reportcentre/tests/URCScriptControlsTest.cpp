#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "core/format/ZrFormat.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "screener/libraries/ScreenerLibraries.h"
#include "testkit/NumberTexts.h"
#include "testkit/TimeScale.h"

namespace reportcentre::tests {
namespace {

using ui::TURCLayoutScript;

// The calculator layouts' plain controls under a script of the layouts'
// dialect.
struct ControlScript : ::testing::Test {
    QWidget Host;
    QPushButton* Button = new QPushButton("重新计算", &Host);
    QComboBox* Combo = new QComboBox(&Host);
    QCheckBox* Check = new QCheckBox(&Host);
    QLineEdit* Edit = new QLineEdit(&Host);
    QDateEdit* Picker = new QDateEdit(&Host);
    QLabel* Label = new QLabel(&Host);
    TURCLayoutScript Script;
    std::vector<std::string> Messages;

    void SetUp() override {
        Combo->addItems({"最新收盘价", "自定义..."});
        Check->setCheckable(true);
        Script.AddComponent("btnLoadData", "TRzBitBtn", Button);
        Script.AddComponent("c1", "TComboBox", Combo);
        Script.AddComponent("cbAll", "TCheckBox", Check);
        Script.AddComponent("c2", "TRzNumericEdit", Edit);
        Script.AddComponent("dtpStart", "TDateTimePicker", Picker);
        Script.AddComponent("lbCode", "TLabel", Label);
        Script.OnShowMessage = [this](const std::string& AText) { Messages.push_back(AText); };
    }
    std::string Run(const std::string& ASource) {
        std::string error;
        bool compile = false;
        Script.CompileAndRun(ASource, error, compile);
        return (compile ? "compile: " : "") + error;
    }
};

TEST_F(ControlScript, HandlersAreBoundByNameAndSeeTheControlsState) {
    ASSERT_EQ(Run("var FClicks: Integer;\n"
                  "procedure btnLoadDataClick;\n"
                  "begin\n"
                  "  FClicks := FClicks + 1;\n"
                  "  lbCode.Caption := IntToStr(FClicks) + ' ' + c1.Text + ' ' + c2.Text;\n"
                  "  if cbAll.Checked then ShowMessage('all ' + IntToStr(c1.ItemIndex));\n"
                  "end;\n"
                  "procedure c1Change;\n"
                  "begin\n"
                  "  c2.Enabled := c1.Text = '自定义...';\n"
                  "end;\n"
                  "procedure lbCodeClick;\n"
                  "begin\n"
                  "  btnLoadData.Enabled := not btnLoadData.Enabled;\n"
                  "end;\n"
                  "begin\n"
                  "  btnLoadData.OnClick := 'btnLoadDataClick';\n"
                  "  c1.OnChange := 'c1Change';\n"
                  "  lbCode.OnClick := 'lbCodeClick';\n"
                  "  c2.Text := '1.50';\n"
                  "  c2.Enabled := False;\n"
                  "  cbAll.Checked := True;\n"
                  "  lbCode.Tag := 3;\n"
                  "  c1.ItemIndex := 1;\n"  // no handler runs in the middle of the script
                  "end."),
              "");
    EXPECT_EQ(Combo->currentIndex(), 1);
    EXPECT_FALSE(Edit->isEnabled());
    EXPECT_TRUE(Check->isChecked());
    EXPECT_EQ(Label->property("urcTag").toInt(), 3);

    QTest::mouseClick(Button, Qt::LeftButton);
    EXPECT_EQ(Label->text(), "1 自定义... 1.50");
    EXPECT_EQ(Messages, std::vector<std::string>{"all 1"});
    // A user's choice runs OnChange.
    Combo->setCurrentIndex(0);
    EXPECT_FALSE(Edit->isEnabled());
    Combo->setCurrentIndex(1);
    EXPECT_TRUE(Edit->isEnabled());
    // The host clicks a label; a control without a handler says so.
    EXPECT_TRUE(Script.Click(Label));
    EXPECT_FALSE(Button->isEnabled());
    EXPECT_FALSE(Script.Click(Edit));
    // Out of range selects nothing.
    EXPECT_EQ(Run("begin c1.ItemIndex := 5; lbCode.Caption := IntToStr(c1.ItemIndex); end."), "");
    EXPECT_EQ(Label->text(), "-1");
}

// A layout's timer: the script gives it a handler, sets its interval and
// starts it; each tick runs the handler, which may stop it.
TEST_F(ControlScript, TheScriptStartsATimerAndHandlesItsTicks) {
    QTimer timer;
    timer.setInterval(1000);
    Script.AddComponent("tmrRefresh", "TTimer", &timer);
    ASSERT_EQ(Run("var FTicks: Integer;\n"
                  "procedure tmrRefreshTimer;\n"
                  "begin\n"
                  "  FTicks := FTicks + 1;\n"
                  "  lbCode.Caption := IntToStr(FTicks);\n"
                  "  if FTicks = 3 then tmrRefresh.Enabled := False;\n"
                  "end;\n"
                  "begin\n"
                  "  tmrRefresh.OnTimer := 'tmrRefreshTimer';\n"
                  "  tmrRefresh.Interval := 1;\n"
                  "  tmrRefresh.Enabled := True;\n"
                  "  lbCode.Tag := tmrRefresh.Interval;\n"
                  "end."),
              "");
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(Label->property("urcTag").toInt(), 50);  // no faster than 50 ms
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !timer.isActive(); }, int(testkit::scaled(std::chrono::seconds(5)).count())));
    EXPECT_EQ(Label->text(), "3");
}

TEST_F(ControlScript, DatesNumbersAndTexts) {
    Picker->setDate(QDate(2011, 5, 19));
    EXPECT_EQ(Run("function Ok(AText: string): string;\n"
                  "var v: Double;\n"
                  "begin\n"
                  "  if TryStrToFloat(AText, v) then Result := FormatFloat('0.00', v) else Result := 'no';\n"
                  "end;\n"
                  "var d: TDateTime;\n"
                  "begin\n"
                  "  d := dtpStart.Date;\n"
                  "  lbCode.Caption := FormatDateTime('yyyymmdd', d) + ' ' + DateToStr(IncDay(d, 13)) + ' ' +\n"
                  "    FormatDateTime('yyyy-mm-dd', IncMonth(EncodeDate(2011, 1, 31), 1)) + ' ' +\n"
                  "    IntToStr(YearOf(IncYear(d, -1))) + IntToStr(MonthOf(d)) + IntToStr(DayOf(d)) + ' ' +\n"
                  "    IntToStr(DayOfWeek(d)) + ' ' + Ok('1,234.5') + ' ' + Ok(StringReplace('1,234.5', ',', '', "
                  "[rfReplaceAll])) +\n"
                  "    ' ' + StringReplace('a-b-c', '-', '+') + ' ' + StringReplace('aAa', 'a', '', [rfReplaceAll, "
                  "rfIgnoreCase]);\n"
                  "  dtpStart.Date := StrToDate('20120102');\n"
                  "end."),
              "");
    // 2011-05-19 was a Thursday (5 counting from Sunday).
    EXPECT_EQ(Label->text(), "20110519 2011-06-01 2011-02-28 2010519 5 no 1234.50 a+b-c ");
    EXPECT_EQ(Picker->date(), QDate(2012, 1, 2));
    EXPECT_NE(Run("begin dtpStart.Date := StrToDate('2012-13-40'); end."), "");
    EXPECT_NE(Run("begin lbCode.Caption := FormatDateTime('yyyy', EncodeDate(2011, 2, 30)); end."), "");
    // Today in the servers' time: a date without a time of day.
    EXPECT_EQ(Run("begin lbCode.Caption := FormatFloat('0.000', Date - Trunc(Date)); end."), "");
    EXPECT_EQ(Label->text(), "0.000");
}

// A layout's dates are the system library's routines (a date text serves
// as a date, a one-digit month is read), its StrToDate the library's with
// the servers' eight-digit dates.
TEST_F(ControlScript, DatesAreTheSystemLibrarysWithEightDigitDates) {
    EXPECT_EQ(Run("begin lbCode.Caption := DateToStr('2011-05-19') + ' ' + DateToStr(StrToDate(' 2012-1-2 ')) + ' ' +\n"
                  "  DateToStr(StrToDate('20271231')) + ' ' + IntToStr(DayOf(IncDay('2011-05-19', 13))); end."),
              "");
    EXPECT_EQ(Label->text(), "2011-05-19 2012-01-02 2027-12-31 1");
    for (const char* bad : {"2012-02-30", "20120230", "2012-01-02 10:00", "201201021"})
        EXPECT_NE(Run(std::string("begin dtpStart.Date := StrToDate('") + bad + "'); end.").find("not a valid date"),
                  std::string::npos)
            << bad;
}

// A layout reads a number from a text as the system library's StrToFloat
// does, on the table every number reader shares ("0x10" is none).
TEST_F(ControlScript, TryStrToFloatAndStrToFloatDefReadAsStrToFloat) {
    QLabel source(&Host);
    Script.AddComponent("lbText", "TLabel", &source);
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        source.setText(QString::fromUtf8(c.text.data(), static_cast<qsizetype>(c.text.size())));
        ASSERT_EQ(Run("var v: Double;\n"
                      "begin\n"
                      "  v := -777;\n"
                      "  if TryStrToFloat(lbText.Caption, v) then lbCode.Caption := FloatToStr(v)\n"
                      "  else lbCode.Caption := 'none ' + FloatToStr(v);\n"
                      "  lbCode.Caption := lbCode.Caption + ' ' + FloatToStr(StrToFloatDef(lbText.Caption, -777));\n"
                      "end."),
                  "")
            << "'" << c.text << "'";
        const std::string value = core::format::FloatToStr(c.value.value_or(-777));
        EXPECT_EQ(Label->text().toStdString(), (c.value ? value : "none " + value) + " " + value)
            << "'" << c.text << "'";
    }
}

// A layout's texts and numbers are the system library's: Round takes halves
// to even, Trim drops every control character, Copy and Pos count from 1.
TEST_F(ControlScript, TextsAndNumbersFollowTheSystemLibrary) {
    EXPECT_EQ(Run("begin lbCode.Caption := IntToStr(Round(2.5)) + IntToStr(Round(3.5)) + IntToStr(Round(-2.5)) + "
                  "'|' + Trim(#1#9' a '#13) + '|' + Copy('abcdef', 2, 3) + IntToStr(Pos('cd', 'abcdef')) + "
                  "IntToStr(Length('数据')) + FloatToStr(StrToFloat(' 1.5 ')) + UpperCase('ab'); end."),
              "");
    EXPECT_EQ(Label->text(), "24-2|a|bcd321.5AB");
}

// The program's scripters load the screening libraries as well; a layout's
// script still gets the layouts' routines of the same names (the message to
// its host, eight-digit dates), and the libraries' others. A plain edit
// keeps a Tag and a change handler the host can run.
TEST(ControlScriptWithLibraries, TheLayoutsRoutinesComeFirstAndEditsKeepTagAndChange) {
    registerStartupScreenerLibraries();
    QWidget host;
    auto* edit = new QLineEdit(&host);
    auto* label = new QLabel(&host);
    TURCLayoutScript script;
    script.AddComponent("edtTmpCode", "TRzEdit", edit);
    script.AddComponent("lbCode", "TLabel", label);
    std::vector<std::string> messages;
    script.OnShowMessage = [&](const std::string& AText) { messages.push_back(AText); };
    std::string error;
    bool compile = false;
    script.CompileAndRun(
        "procedure edtTmpCodeChange;\n"
        "begin\n"
        "  lbCode.Caption := edtTmpCode.Text + ' ' + IntToStr(edtTmpCode.Tag);\n"
        "end;\n"
        "begin\n"
        "  edtTmpCode.OnChange := 'edtTmpCodeChange';\n"
        "  edtTmpCode.Tag := 3;\n"
        "  ShowMessage(FormatDateTime('yyyy-mm-dd', StrToDate('20271231')));\n"
        "  lbCode.Caption := FormatFloat('0.00', ArcCos(1));\n"
        "end.",
        error, compile);
    ASSERT_EQ(error, "");
    EXPECT_EQ(messages, std::vector<std::string>{"2027-12-31"});
    EXPECT_EQ(label->text(), "0.00");
    EXPECT_EQ(edit->property("urcTag").toInt(), 3);
    edit->setText("580001.SH");
    EXPECT_EQ(label->text(), "580001.SH 3");
    // A change made quietly, told to the script.
    {
        const QSignalBlocker quiet(edit);
        edit->setText("580002.SH");
    }
    EXPECT_EQ(label->text(), "580001.SH 3");
    EXPECT_TRUE(script.Change(edit));
    EXPECT_EQ(label->text(), "580002.SH 3");
    EXPECT_FALSE(script.Change(label));
}

}  // namespace
}  // namespace reportcentre::tests
