/*
 * Drives the parameter dialog through its Qt controls and checks what it hands back. SetCondition
 * builds one editor for each parameter of the condition's function; GetCondition,
 * GetSectorCondition and SetYQTime read the controls again. The dialog works on a copy, so the
 * condition passed in changes only when the caller takes the result. The multi-period section
 * depends on the function and on SetCondition's second argument. Several tests fix exact pixel
 * heights, so a change of spacing or border has to be carried into their sums.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "core/contracts/ZrExceptions.h"
#include "screener/pages/PlanParamsEditor.h"
#include "screener/pages/QEParamEditors.h"
#include "screener/pages/tests/ScreenerUiFixture.h"

using namespace screener::pages;
using namespace screener::secquery;

namespace {

class ParamsDialog : public ::testing::Test {
protected:
    void SetUp() override { install = &screener_ui_test::Install(); }
    // Each call adds another condition, without parameter values, to the installation's plan,
    // which keeps it. The editors therefore start from their defaults.
    TQECondition& Condition(const char* AFunction) {
        TQECondition& c = install->plan.AddCondition();
        c.FunctionName = AFunction;
        return c;
    }
    screener_ui_test::Installation* install = nullptr;
};

}  // namespace

TEST_F(ParamsDialog, MacroItemsTakeOneColumnUpToFiveAndTwoFromSix) {
    struct Case {
        const char* function;
        int items, columns, rows;
    };
    // The rows are the items divided by the columns: 5 / 1 = 5 and 6 / 2 = 3.
    for (const Case& c : {Case{"MAC5", 5, 1, 5}, Case{"MAC6", 6, 2, 3}}) {
        SCOPED_TRACE(c.function);
        TdlgPlanParamsEditor dlg;
        dlg.SetCondition(Condition(c.function), false);
        ASSERT_EQ(dlg.EditorList().size(), 1u);
        TQEPlanParamEditor* e = dlg.EditorList()[0];
        EXPECT_EQ(e->MacroItemCount(), c.items);
        EXPECT_EQ(e->MacroColumns(), c.columns);
        // isHidden is asked rather than isVisible because the dialog is never shown, and a child
        // of an unshown window is never visible, whatever its own setting.
        EXPECT_FALSE(e->MacroGroup()->isHidden());
        EXPECT_FALSE(e->RadioEditor()->isHidden());
        // rows x (item height + spacing) + the direct-value row + both borders + 5
        EXPECT_EQ(e->height(), c.rows * (15 + 3) + 20 + 2 * 3 + 5);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.items == 5 ? "参数编辑 - 五宏" : "参数编辑 - 六宏"));
    }
}

TEST_F(ParamsDialog, WithoutMacrosOnlyTheDirectValueShows) {
    TdlgPlanParamsEditor dlg;
    dlg.SetCondition(Condition("MIXED"), false);
    ASSERT_EQ(dlg.EditorList().size(), 5u);
    TQEPlanParamEditor* text = dlg.EditorList()[0];
    EXPECT_TRUE(text->MacroGroup()->isHidden());
    EXPECT_TRUE(text->RadioEditor()->isHidden());
    // 29 in all: the row of the direct value, both borders and a margin of 3 instead of 5, with
    // nothing reserved for macro items.
    EXPECT_EQ(text->height(), 20 + 2 * 3 + 3);
    // Editor classes by parameter: a lookup table wins over the type.
    EXPECT_NE(dynamic_cast<TQEStringParamEditor*>(dlg.EditorList()[0]), nullptr);
    EXPECT_NE(dynamic_cast<TQEBooleanParamEditor*>(dlg.EditorList()[1]), nullptr);
    EXPECT_NE(dynamic_cast<TQELookupParamEditor*>(dlg.EditorList()[2]), nullptr);
    EXPECT_NE(dynamic_cast<TQEYearParamEditor*>(dlg.EditorList()[3]), nullptr);
    EXPECT_NE(dynamic_cast<TQEStringParamEditor*>(dlg.EditorList()[4]), nullptr);
}

TEST_F(ParamsDialog, StaleMacroNameFallsBackToTheDirectValueInWhite) {
    TQECondition& c = Condition("MAC5");
    // A parameter is stored as its value text followed by a macro name. "gone" is not in the macro
    // table, so the stored "9" has to serve.
    c.FunctionParams = {{"9", "gone"}};
    TdlgPlanParamsEditor dlg;
    dlg.SetCondition(c, false);
    TQEPlanParamEditor* e = dlg.EditorList()[0];
    EXPECT_FALSE(e->MacroSelected());
    EXPECT_TRUE(e->RadioEditor()->isChecked());
    EXPECT_EQ(e->EditorControl()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(static_cast<QLineEdit*>(e->EditorControl())->text(), "9");

    // A known macro is chosen and greys the control.
    c.FunctionParams = {{"9", "a3"}};
    dlg.SetCondition(c, false);
    // Fetched again because the earlier pointer belongs to the editors of the previous
    // SetCondition.
    e = dlg.EditorList()[0];
    EXPECT_TRUE(e->MacroSelected());
    EXPECT_EQ(e->MacroName(), "a3");
    EXPECT_FALSE(e->RadioEditor()->isChecked());
    // Grey shows that the macro supplies the value and the control does not count; white marks the
    // direct value.
    EXPECT_EQ(e->EditorControl()->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    // Choosing the direct value clears the item.
    e->RadioEditor()->click();
    EXPECT_FALSE(e->MacroSelected());
    EXPECT_EQ(e->MacroName(), "");
}

TEST_F(ParamsDialog, EditedValuesAndMacrosGoBackIntoTheCopy) {
    TQECondition& original = Condition("MIXED");
    TdlgPlanParamsEditor dlg;
    dlg.SetCondition(original, false);
    const auto& list = dlg.EditorList();
    static_cast<QLineEdit*>(list[0]->EditorControl())->setText(QString::fromUtf8("银行"));
    static_cast<QComboBox*>(list[1]->EditorControl())->setCurrentIndex(1);
    // The second quarter is stored by its code "2", while the box shows its name; the read-back
    // below relies on this pairing.
    static_cast<QComboBox*>(list[2]->EditorControl())->setCurrentIndex(1);
    auto* years = static_cast<QComboBox*>(list[3]->EditorControl());
    // The years run downwards, from 2012 to 1990.
    EXPECT_EQ(years->itemText(0), "2012");
    EXPECT_EQ(years->itemText(years->count() - 1), "1990");
    years->setCurrentText("2009");
    static_cast<QLineEdit*>(list[4]->EditorControl())->setText("2.5");

    // The reference points into the dialog's own copy, so dlg has to stay alive while the second
    // dialog below reads from it.
    TQECondition& edited = dlg.GetCondition();
    ASSERT_EQ(edited.FunctionParams.size(), 5u);
    EXPECT_EQ(edited.FunctionParams[0].ValueText, "银行");
    // The expected text comes from FuncValueToStr, so the test holds whatever spelling is used for
    // false. The second entry of the Boolean box stands for it.
    EXPECT_EQ(edited.FunctionParams[1].ValueText, FuncValueToStr(Variant(false), ftBoolean));
    EXPECT_EQ(edited.FunctionParams[2].ValueText, "2");
    EXPECT_EQ(edited.FunctionParams[3].ValueText, "2009");
    EXPECT_EQ(edited.FunctionParams[4].ValueText, "2.5");
    EXPECT_TRUE(original.FunctionParams.empty());  // the page's condition is untouched until it takes the copy

    // Read back into a new dialog, the editors show what was stored.
    TdlgPlanParamsEditor again;
    again.SetCondition(edited, false);
    EXPECT_EQ(static_cast<QComboBox*>(again.EditorList()[1]->EditorControl())->currentIndex(), 1);
    EXPECT_EQ(static_cast<QComboBox*>(again.EditorList()[2]->EditorControl())->currentText(),
              QString::fromUtf8("二季"));
    EXPECT_EQ(static_cast<QComboBox*>(again.EditorList()[3]->EditorControl())->currentText(), "2009");
}

// An integer typed with a thousands separator is read as the user's locale
// writes it, or refused with a message that names it; the plan never runs
// with a 0 it was not given.
TEST_F(ParamsDialog, TypedIntegerIsReadByTheUsersLocaleOrRefused) {
    TQECondition& c = Condition("MAC5");
    // The outcome of "1,234" depends on the machine's locale: with a decimal point the comma
    // separates thousands and gives 1234, with a decimal comma the text means 1.234 and is
    // refused.
    const bool pointLocale = QLocale().decimalPoint() == QStringLiteral(".");
    struct Case {
        const char* typed;
        std::optional<std::string> stored;  // none: refused
    };
    // Besides fractions and letters, a number too large for a 32-bit integer (at most 2147483647)
    // is refused, while a sign is accepted.
    const Case cases[] = {
        {"1,234", pointLocale ? std::optional<std::string>("1234") : std::nullopt},  // 1.234 is no whole number
        {"12x", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999", std::nullopt},
        {"-42", "-42"},
        {"1234", "1234"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // Each case gets a new dialog, as a message box left over from an earlier one would spoil
        // the count below. The condition can be shared because an accepted value lands in the
        // dialog's copy.
        auto dlg = std::make_unique<TdlgPlanParamsEditor>();
        dlg->SetCondition(c, false);
        dlg->show();
        TQEPlanParamEditor* e = dlg->EditorList()[0];
        // Choosing the direct value first makes the typed text count instead of a macro.
        e->RadioEditor()->click();
        auto* edit = static_cast<QLineEdit*>(e->EditorControl());
        edit->clear();
        // The keys are sent one by one, as setText would go past an input mask or validator. The
        // comparison after it fails if a key was filtered out while typing.
        QTest::keyClicks(edit, QString::fromUtf8(k.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(k.typed)) << "every key reaches the field";
        QPushButton* ok = nullptr;
        // The button is found by its caption, so renaming it breaks the test here.
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8("确定"))
                ok = b;
        ASSERT_NE(ok, nullptr);
        ok->click();
        // This line is reached only if click() returns, so the message must not block. It must
        // also be a child of the dialog, or the search would miss it.
        const QList<QMessageBox*> boxes = dlg->findChildren<QMessageBox*>();
        if (k.stored) {
            EXPECT_EQ(dlg->result(), QDialog::Accepted);
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_EQ(dlg->GetCondition().FunctionParams.at(0).ValueText, *k.stored);
        } else {
            EXPECT_NE(dlg->result(), QDialog::Accepted);
            EXPECT_TRUE(dlg->isVisible());
            // Stops the test when there is no box, since boxes[0] is read next.
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0]->text().contains(QString::fromUtf8(k.typed))) << boxes[0]->text().toStdString();
            EXPECT_EQ(edit->text(), QString::fromUtf8(k.typed)) << "the text stays for mending";
        }
    }
}

TEST_F(ParamsDialog, ReportPeriodEditorRoundTripsTheYearQuarterByte) {
    TQECondition& c = Condition("RPT");
    TdlgPlanParamsEditor dlg;
    dlg.SetCondition(c, false);
    auto* e = dynamic_cast<TQEYQParamEditor*>(dlg.EditorList()[0]);
    ASSERT_NE(e, nullptr);
    // The condition has no stored value yet, which is why the default item is selected.
    EXPECT_EQ(e->MacroName(), "最近报告期");  // the macro table's default item
    e->SetValue(Variant(int(EncodeYQByte(2010, 2))));
    // Quarter 2 is captioned as the interim report here, not as a second quarter.
    EXPECT_EQ(e->QuarterComboBox()->currentText(), QString::fromUtf8("中期"));
    // The value is put together again from the controls, so year and quarter must both have
    // survived.
    EXPECT_EQ(ValueToInteger(e->GetValue()), EncodeYQByte(2010, 2));
}

TEST_F(ParamsDialog, MultiPeriodSectionIsOfferedWithItsCaptions) {
    struct Case {
        const char* function;
        bool operate;
        bool shown;
        const char* check;
        const char* boxes[4];
    };
    // Being offered takes both a suitable function and the second argument: YQTR loses the section
    // without the argument, and MIXED lacks it even with it, although it has a year and a quarter
    // parameter. Where it is not offered, the captions are the month-and-day ones, also for YQTR.
    const Case cases[] = {
        {"RPT", true, true, "使用多报告期", {"一季", "中报", "三季", "年报"}},
        {"YQTR", true, true, "使用多季度", {"一季", "二季", "三季", "四季"}},
        {"YQTR", false, false, "使用多报告期", {"0331", "0630", "0930", "1231"}},
        {"MIXED", true, false, "使用多报告期", {"0331", "0630", "0930", "1231"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + (c.operate ? " operate" : ""));
        TdlgPlanParamsEditor dlg;
        dlg.SetCondition(Condition(c.function), c.operate);
        EXPECT_EQ(!dlg.CheckMultiYQ()->isHidden(), c.shown);
        EXPECT_EQ(dlg.CheckMultiYQ()->text(), QString::fromUtf8(c.check));
        // The captions are compared even when the section is hidden.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dlg.CheckYQ(i)->text(), QString::fromUtf8(c.boxes[i]));
    }
}

TEST_F(ParamsDialog, ChosenYearsAndPeriods) {
    struct Case {
        int first, last;
        std::vector<int> boxes;
        std::vector<std::string> years, periods;
    };
    const Case cases[] = {
        {2008, 2010, {1, 4}, {"2008", "2009", "2010"}, {"1", "4"}},
        {2010, 2010, {2}, {"2010"}, {"2"}},
        {2011, 2010, {1}, {}, {}},  // last below first: nothing
    };
    // One dialog serves the three cases, so each case sets every control and leaves nothing over
    // from the one before.
    TdlgPlanParamsEditor dlg;
    dlg.SetCondition(Condition("RPT"), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        dlg.CheckMultiYQ()->setChecked(true);
        dlg.FirstYear()->setValue(c.first);
        dlg.LastYear()->setValue(c.last);
        // The boxes are indexed from 0 but stand for periods 1 to 4, hence i + 1.
        for (int i = 0; i < 4; ++i)
            dlg.CheckYQ(i)->setChecked(std::find(c.boxes.begin(), c.boxes.end(), i + 1) != c.boxes.end());
        bool use = false;
        // Filled beforehand to prove that the arrays are replaced and not appended to.
        std::vector<std::string> years{"x"}, periods{"y"};
        dlg.SetYQTime(use, years, periods);
        // Holds for the reversed range too: the choice counts as made, though years and periods
        // both come back empty, even with period 1 ticked.
        EXPECT_TRUE(use);
        EXPECT_EQ(years, c.years);
        EXPECT_EQ(periods, c.periods);
    }
    // Not ticked: no multi-period choice, the arrays as they were.
    dlg.CheckMultiYQ()->setChecked(false);
    bool use = true;
    std::vector<std::string> years{"x"}, periods;
    dlg.SetYQTime(use, years, periods);
    EXPECT_FALSE(use);
    EXPECT_EQ(years, std::vector<std::string>{"x"});
}

TEST_F(ParamsDialog, LoadingYearsAndPeriodsAndTheDefaultChoice) {
    TdlgPlanParamsEditor dlg;
    dlg.SetCondition(Condition("RPT"), true);
    // Empty lists select the default: three years, 2009 to 2011, with the fourth period alone.
    dlg.LoadYQTime({}, {});
    EXPECT_EQ(dlg.FirstYear()->value(), 2009);
    EXPECT_EQ(dlg.LastYear()->value(), 2011);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dlg.CheckYQ(i)->isChecked(), i == 3);
    // The years are loaded as a range, so the gap is not kept: 2001, 2002 and 2005 become 2001 to
    // 2005. Period "9" matches no box and is passed over.
    dlg.LoadYQTime({"2001", "2002", "2005"}, {"2", "3", "9"});
    EXPECT_EQ(dlg.FirstYear()->value(), 2001);
    EXPECT_EQ(dlg.LastYear()->value(), 2005);
    EXPECT_FALSE(dlg.CheckYQ(0)->isChecked());
    EXPECT_TRUE(dlg.CheckYQ(1)->isChecked());
    EXPECT_TRUE(dlg.CheckYQ(2)->isChecked());
    EXPECT_FALSE(dlg.CheckYQ(3)->isChecked());

    // Hidden section: nothing is loaded.
    TdlgPlanParamsEditor plain;
    plain.SetCondition(Condition("MIXED"), true);
    // An arbitrary year that differs from the one loaded next, so an unwanted load would show.
    plain.FirstYear()->setValue(1999);
    plain.LoadYQTime({"2001"}, {"1"});
    EXPECT_EQ(plain.FirstYear()->value(), 1999);
}

TEST_F(ParamsDialog, MultiPeriodToggleDisablesYearEditorsAndGrowsTheForm) {
    TdlgPlanParamsEditor dlg;
    dlg.SetCondition(Condition("MIXED"), true);
    dlg.CheckMultiYQ()->show();  // offered by hand to watch the lookup editor of single quarters
    const int before = dlg.ClientHeight();
    dlg.CheckMultiYQ()->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand after each change of the
    // box.
    dlg.RzCheckMultiYQClick();
    // Ticking adds 52 to the height, and unticking below must take off exactly as much, or the
    // form would grow with each toggle.
    EXPECT_EQ(dlg.ClientHeight(), before + 52);
    EXPECT_FALSE(dlg.MultiYQPanel()->isHidden());
    const auto& list = dlg.EditorList();
    EXPECT_TRUE(list[0]->isEnabled());   // string
    EXPECT_TRUE(list[1]->isEnabled());   // Boolean
    // Editors that choose a quarter or a year are switched off, since the panel now supplies the
    // periods; the text and Boolean parameters still apply.
    EXPECT_FALSE(list[2]->isEnabled());  // lookup of single quarters
    EXPECT_FALSE(list[3]->isEnabled());  // year
    dlg.CheckMultiYQ()->setChecked(false);
    dlg.RzCheckMultiYQClick();
    EXPECT_EQ(dlg.ClientHeight(), before);
    EXPECT_TRUE(dlg.MultiYQPanel()->isHidden());
    EXPECT_TRUE(list[2]->isEnabled());
    EXPECT_TRUE(list[3]->isEnabled());
}

TEST_F(ParamsDialog, ClientHeightStopsAt560AndTheEditorsScroll) {
    // Twenty text parameters in a function of their own.
    TQEFunctionDefine* many = install->catalogue->GetFunctionDefine("MANY");
    // The function stays in the installation's catalogue, so it is created only when it is not
    // there yet; a second run would otherwise add it twice.
    if (!many) {
        TQEFunctionDefine& f = install->catalogue->GetFunctionDefine("EPS", true)->Parent()->Add();
        f.IsGroup = false;
        f.SetName("MANY");
        f.DisplayName = "二十";
        for (int i = 0; i < 20; ++i) {
            TQEParamDefine& p = f.ParamDefines().Add();
            p.Name = "P" + std::to_string(i);
            p.DisplayName = p.Name;
            p.ParamType = ftString;
        }
        // Loads the function table again after the function was added and before the dialog asks
        // for it by name.
        install->catalogue->LoadFunctionTable();
    }
    TdlgPlanParamsEditor dlg;
    dlg.SetCondition(Condition("MANY"), false);
    EXPECT_EQ(dlg.EditorList().size(), 20u);
    // Twenty editors of 29 each come to 580, past the limit even before the buttons are counted.
    EXPECT_EQ(dlg.ClientHeight(), 560);
    // Two short editors: their heights + the buttons + both root borders + 2.
    dlg.SetCondition(Condition("YQTR"), false);
    // 2 * 29 + 31 + 4 + 2 = 95. The same dialog held twenty editors a moment ago, so the height
    // must shrink as well as grow.
    EXPECT_EQ(dlg.ClientHeight(), 2 * (20 + 6 + 3) + 31 + 4 + 2);
}

TEST_F(ParamsDialog, SectorConditionTakesItsScaleFromTheUnitEditor) {
    // Made on the stack over the plan and not added to its conditions.
    TQESectorCondition sector(&install->plan);
    sector.FunctionName = "SECTSUM";
    TdlgPlanParamsEditor dlg;
    dlg.SetCondition(sector, false);
    ASSERT_EQ(dlg.EditorList().size(), 1u);
    // On a box that cannot be edited, setCurrentText selects the matching entry and does nothing
    // when there is none, so the scale has to be in the list.
    static_cast<QComboBox*>(dlg.EditorList()[0]->EditorControl())->setCurrentText(QString::fromUtf8("百万"));
    // Unlike GetCondition this returns a new object that the caller owns. The chosen unit arrives
    // twice, as the scale name and as the value of the parameter.
    std::unique_ptr<TQESectorCondition> made = dlg.GetSectorCondition();
    EXPECT_EQ(made->ScalarName, "百万");
    EXPECT_EQ(made->FunctionParams.at(0).ValueText, "百万");
}

TEST_F(ParamsDialog, UnknownMacroTableIsAClearError) {
    TQEStringParamEditor editor(nullptr);
    // Layout and control are created first, as on a working editor, so that the unknown name is
    // the one thing left to object to.
    editor.CreateLayout();
    editor.CreateEditor();
    EXPECT_THROW(editor.SetMacroTableName("nosuch"), Exception);
    TQELookupParamEditor lookup(nullptr);
    lookup.CreateLayout();
    lookup.CreateEditor();
    EXPECT_THROW(lookup.SetLookupTableName("nosuch"), Exception);
}
