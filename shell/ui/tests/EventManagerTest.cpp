#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "shell/ui/tests/FormsFixture.h"
#include "shell/ui/uEventManager.h"
#include "shell/ui/uPageManager.h"
#include "testkit/TimeScale.h"
#include "widgets/grid/F9DataGridView.h"
#include "widgets/grid/uZrF9DataGrid.h"

namespace {

using formstest::ChildPage;
using formstest::Host;

bool Settle(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, int(testkit::scaled(std::chrono::seconds(5)).count()));
}

// A security command as the session library makes them.
class SecurityCommand : public TZrCommand, public IZrSecurityCommand {
public:
    SecurityCommand(std::uint32_t id, const std::string& code) : TZrCommand(id, code, "") {}
    std::string GetStockType() const override { return "A"; }
    void Execute(TZrParamInfo*) override {}
};

// One active master form holding two child pages (A, then B active).
class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TMasterForm::ResetNumbering();
        form = host.Open();
        form->PageManager()->SetActivePage(&a);
        form->PageManager()->SetActivePage(&b);
        Activate(form);
        ASSERT_TRUE(Settle([&] { return host.Count("InitApplication") == 1; }));
    }
    static void Activate(QWidget* w) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Key clicks go to the page that has the focus, as typing does.
    void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&b, k, m); }

    // The pages outlive the host, whose forms close them.
    ChildPage a{"A"}, b{"B"};
    Host host;
    TMasterForm* form = nullptr;
};

TEST_F(EventManagerTest, FunctionKeysBecomeSystemKeysAfterThePageDeclines) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool offered;        // the page was offered key - 100
        TShiftState system;  // the shift state reported, or 0xFF for none
    };
    const Case cases[] = {
        {"F5", Qt::Key_F5, Qt::NoModifier, true, 0},
        {"Alt+F5 is a system key with Alt", Qt::Key_F5, Qt::AltModifier, true, ssAlt},
        // Shift and Ctrl are no page's keys, yet reach the table (Ctrl+F11).
        {"Shift+F5", Qt::Key_F5, Qt::ShiftModifier, false, ssShift},
        {"Ctrl+F5", Qt::Key_F5, Qt::ControlModifier, false, ssCtrl},
        {"F1 taken by the page", Qt::Key_F1, Qt::NoModifier, true, 0xFF},
    };
    b.takes = {12};
    for (const Case& c : cases) {
        b.log.clear();
        host.systemCalls.clear();
        Key(c.key, c.mods);
        const std::uint32_t vk = 0x70 + (c.key - Qt::Key_F1);
        const bool offered = std::count(b.log.begin(), b.log.end(), "Command " + std::to_string(vk - 100)) == 1;
        EXPECT_EQ(offered, c.offered) << c.name;
        if (c.system == 0xFF) {
            EXPECT_TRUE(host.systemCalls.empty()) << c.name;
        } else {
            ASSERT_EQ(host.systemCalls.size(), 1u) << c.name;
            EXPECT_EQ(host.systemCalls[0].first, vk) << c.name;
            EXPECT_EQ(host.systemCalls[0].second, c.system) << c.name;
        }
    }
}

TEST_F(EventManagerTest, CtrlF11RunsItsBoundCommandAndUnboundCellsRunNone) {
    Key(Qt::Key_F11, Qt::ControlModifier);
    Key(Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(host.commands->runs, (std::vector<std::string>{"id:106", "id:0"}));
    host.keys.Set(0x7A, 777, ssCtrl);  // a module rebinds Ctrl+F11
    Key(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(host.commands->runs.back(), "id:777");
}

TEST_F(EventManagerTest, TypedCharactersOpenSmartInputAtTheFormsCorner) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        char32_t want;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, U'A'},     {Qt::Key_7, Qt::NoModifier, U'7'},
        {Qt::Key_6, Qt::KeypadModifier, U'6'}, {Qt::Key_Period, Qt::NoModifier, U'.'},
        {Qt::Key_Minus, Qt::NoModifier, U'_'},
    };
    for (const Case& c : cases) {
        host.smartInput.calls.clear();
        Key(c.key, c.mods);
        ASSERT_EQ(host.smartInput.calls.size(), 1u) << c.key;
        const auto& call = host.smartInput.calls[0];
        EXPECT_EQ(call.ch, c.want);
        EXPECT_EQ(call.anchor, anBottomRight);
        EXPECT_EQ(call.pos.X, form->GetLeft() + form->GetWidth() - 6);
        EXPECT_EQ(call.pos.Y, form->GetTop() + form->GetHeight() - 30);
        EXPECT_FALSE(call.onlyEquity);
        EXPECT_TRUE(call.fullCategory);
    }
    // The numeric keypad's operators and other keys open nothing.
    host.smartInput.calls.clear();
    Key(Qt::Key_Asterisk, Qt::KeypadModifier);
    Key(Qt::Key_Space);
    Key(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_TRUE(host.smartInput.calls.empty());
}

TEST_F(EventManagerTest, AnOpenMenuKeepsItsKeys) {
    // A letter typed into an open menu chooses its entry: it opens no
    // smart input behind the menu.
    QMenu menu(form);
    int chosen = 0;
    menu.addAction(QString::fromUtf8("板块导航(&B)"), [&] { ++chosen; });
    menu.popup(form->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(Settle([&] { return QApplication::activePopupWidget() == &menu; }));
    host.smartInput.calls.clear();
    QTest::keyClick(&menu, Qt::Key_B);
    EXPECT_TRUE(Settle([&] { return chosen == 1; }));
    EXPECT_TRUE(host.smartInput.calls.empty());
}

TEST_F(EventManagerTest, AChosenSecurityRunsAndGoesToTheBoundPages) {
    SecurityCommand security(5001, "600000.SH");
    host.smartInput.choice = &security;
    Key(Qt::Key_6);
    EXPECT_EQ(host.commands->runs, (std::vector<std::string>{"id:5001"}));
    EXPECT_EQ(host.Count("Binding 600000.SH"), 1);

    TZrCommand plain(900, "HOME", "");
    host.smartInput.choice = &plain;
    Key(Qt::Key_H);
    EXPECT_EQ(host.commands->runs.back(), "id:900");
    EXPECT_EQ(host.Count("Binding HOME"), 0);
}

TEST_F(EventManagerTest, EscapeBackspaceAndBackquote) {
    // Escape that the page declines goes back to the prior page.
    Key(Qt::Key_Escape);
    EXPECT_EQ(std::count(b.log.begin(), b.log.end(), "Command 27"), 1);
    ASSERT_TRUE(Settle([&] { return form->PageManager()->GetActivePage().get() == &a; }));

    // Backspace: offered as 8, then the command history goes back.
    QTest::keyClick(&a, Qt::Key_Backspace);
    EXPECT_EQ(std::count(a.log.begin(), a.log.end(), "Command 8"), 1);
    EXPECT_EQ(host.commands->runs, (std::vector<std::string>{"prior"}));
    // A page that takes Escape keeps it.
    a.takes = {27};
    QTest::keyClick(&a, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->PageManager()->GetActivePage().get(), &a);

    QTest::keyClick(&a, Qt::Key_QuoteLeft);
    EXPECT_EQ(host.commands->runs.back(), "id:900");
}

TEST_F(EventManagerTest, WithSmartInputDisabledOnlyLettersAndBackspaceAreLeftAlone) {
    host.context->smartInputOff = true;
    Key(Qt::Key_A);
    Key(Qt::Key_Backspace);
    EXPECT_TRUE(host.smartInput.calls.empty());
    EXPECT_TRUE(host.commands->runs.empty());
    Key(Qt::Key_QuoteLeft);
    Key(Qt::Key_F5);  // unbound: the command manager gets id 0
    EXPECT_EQ(host.commands->runs, (std::vector<std::string>{"id:900", "id:0"}));
    EXPECT_EQ(host.systemCalls.size(), 1u);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Settle([&] { return form->PageManager()->GetActivePage().get() == &a; }));
}

// The editor with the focus, wherever it sits in the page, gets what is
// typed into it: no smart input, no command history, no page key.
TEST_F(EventManagerTest, KeysReachTheEditorThatHasTheFocus) {
    // The editors on the master form, freed with it.
    auto* box = new QWidget(form);
    box->setGeometry(0, 0, 300, 300);
    auto* edit = new QLineEdit(box);
    auto* text = new QPlainTextEdit(box);
    auto* spin = new QSpinBox(box);
    spin->setRange(-1000, 1000);
    auto* combo = new QComboBox(box);
    combo->setEditable(true);
    // List combos: a typed letter or digit picks the entry it begins.
    auto* list = new QComboBox(box);
    list->addItems({"alpha", "beta"});
    auto* days = new QComboBox(box);
    days->addItems({QString::fromUtf8("5日"), QString::fromUtf8("10日"), QString::fromUtf8("30日")});
    auto* grid = new QTableView(box);
    auto* model = new QStandardItemModel(2, 2, grid);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    grid->setCurrentIndex(model->index(1, 1));
    int y = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{edit, text, spin, combo, list, days, grid}) {
        w->setGeometry(0, y, 200, w == grid ? 80 : 24);
        y += w == grid ? 80 : 24;
    }
    box->show();
    box->raise();
    ASSERT_EQ(QApplication::activeWindow(), form);
    struct Case {
        const char* name;
        QWidget* focus;
        QList<Qt::Key> keys;
        std::function<QString()> holds;
        QString want;
    };
    const auto cell = [&] { return model->index(1, 1).data().toString(); };
    const Case cases[] = {
        {"line edit",
         edit,
         {Qt::Key_A, Qt::Key_7, Qt::Key_Period, Qt::Key_Minus, Qt::Key_B, Qt::Key_Backspace},
         [&] { return edit->text(); },
         "a7.-"},
        {"text edit", text, {Qt::Key_6, Qt::Key_0, Qt::Key_0}, [&] { return text->toPlainText(); }, "600"},
        {"spin box",
         spin,
         {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Minus, Qt::Key_4, Qt::Key_2},
         [&] { return spin->text(); },
         "-42"},
        {"editable combo box", combo, {Qt::Key_X, Qt::Key_1}, [&] { return combo->currentText(); }, "x1"},
        {"list combo box, a letter", list, {Qt::Key_B}, [&] { return list->currentText(); }, "beta"},
        {"list combo box, a digit", days, {Qt::Key_3}, [&] { return days->currentText(); }, QString::fromUtf8("30日")},
        // A digit on an editable cell starts its edit with that digit.
        {"grid cell", grid, {Qt::Key_5, Qt::Key_Period, Qt::Key_2, Qt::Key_Return}, cell, "5.2"},
    };
    for (const Case& c : cases) {
        c.focus->setFocus();
        ASSERT_TRUE(Settle([&] { return QApplication::focusWidget() == c.focus; })) << c.name;
        for (Qt::Key k : c.keys)
            QTest::keyClick(QApplication::focusWidget(), k);
        // A cell's editor hands its text over once the loop runs.
        EXPECT_TRUE(Settle([&] { return c.holds() == c.want; })) << c.name << ": " << c.holds().toStdString();
        EXPECT_TRUE(host.smartInput.calls.empty()) << c.name;
        EXPECT_TRUE(host.commands->runs.empty()) << c.name;
        EXPECT_EQ(
            std::count_if(b.log.begin(), b.log.end(), [](const std::string& l) { return l.starts_with("Command"); }), 0)
            << c.name;
    }

    // A list combo has no text to take back: Backspace goes back, as on the page.
    list->setFocus();
    ASSERT_TRUE(Settle([&] { return QApplication::focusWidget() == list; }));
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(host.commands->runs, (std::vector<std::string>{"prior"}));
    EXPECT_EQ(list->currentText(), "beta");
    host.commands->runs.clear();

    // F2 on an editable row opens its editor; Escape there closes the
    // editor and leaves the page where it is.
    grid->setFocus();
    ASSERT_TRUE(Settle([&] { return QApplication::focusWidget() == grid; }));
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(Settle([&] { return QApplication::focusWidget() != grid; }));
    EXPECT_TRUE(host.systemCalls.empty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(Settle([&] { return QApplication::focusWidget() == grid; }));
    EXPECT_EQ(form->PageManager()->GetActivePage().get(), &b);

    // Keys no editor uses stay the shell's: F5 in a line edit, and typing
    // on a read-only edit or a cell that cannot be edited opens the smart input.
    edit->setFocus();
    ASSERT_TRUE(Settle([&] { return QApplication::focusWidget() == edit; }));
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(host.systemCalls.size(), 1u);
    edit->setReadOnly(true);
    QTest::keyClick(edit, Qt::Key_6);
    EXPECT_EQ(host.smartInput.calls.size(), 1u);
    model->item(1, 1)->setEditable(false);
    grid->setFocus();
    ASSERT_TRUE(Settle([&] { return QApplication::focusWidget() == grid; }));
    QTest::keyClick(grid, Qt::Key_6);
    EXPECT_EQ(host.smartInput.calls.size(), 2u);
}

// An editor left with the focus on a page behind the one in front is out
// of sight: what the user types opens the smart input.
TEST_F(EventManagerTest, AnEditorOnAPageBehindKeepsNoKeys) {
    a.setParent(form);
    a.setGeometry(0, 0, 200, 100);
    auto* edit = new QLineEdit(&a);
    a.show();
    edit->show();
    edit->setFocus();
    ASSERT_TRUE(Settle([&] { return QApplication::focusWidget() == edit; }));
    QTest::keyClick(edit, Qt::Key_6);
    EXPECT_EQ(host.smartInput.calls.size(), 1u);
    EXPECT_TRUE(edit->text().isEmpty());
    // The fixture owns the page.
    a.hide();
    a.setParent(nullptr);
}

// A widget of a page's own claims the keys it edits with, as it would
// against an application shortcut.
class ClaimsF2 : public QWidget {
public:
    int f2 = 0;
    ClaimsF2(QWidget* AParent) : QWidget(AParent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
            e->accept();
            return true;
        }
        return QWidget::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override { f2 += e->key() == Qt::Key_F2; }
};

TEST_F(EventManagerTest, AWidgetClaimingAKeyGetsIt) {
    auto* own = new ClaimsF2(form);
    own->setGeometry(0, 0, 50, 50);
    own->show();
    own->raise();
    ASSERT_EQ(QApplication::activeWindow(), form);
    own->setFocus();
    ASSERT_TRUE(Settle([&] { return QApplication::focusWidget() == own; }));
    QTest::keyClick(own, Qt::Key_F2);
    QTest::keyClick(own, Qt::Key_F3);
    EXPECT_EQ(own->f2, 1);
    ASSERT_EQ(host.systemCalls.size(), 1u);
    EXPECT_EQ(host.systemCalls[0].first, 0x72u);
}

// A tree of a page's own that shows its F2 on its menu and renames on F2
// in its key handler: the action is its own, not added to it.
class OwnF2Action : public QWidget {
public:
    int f2 = 0;
    OwnF2Action(QWidget* AParent) : QWidget(AParent) {
        setFocusPolicy(Qt::StrongFocus);
        auto* rename = new QAction(this);
        rename->setShortcut(Qt::Key_F2);
        rename->setShortcutContext(Qt::WidgetShortcut);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override { f2 += e->key() == Qt::Key_F2; }
};

// A page's filter over one of its widgets: F9 opens the widget's row.
class F9Filter : public QObject {
public:
    int f9 = 0;

protected:
    bool eventFilter(QObject* AWatched, QEvent* e) override {
        const bool f9Key = (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) &&
                           static_cast<QKeyEvent*>(e)->key() == Qt::Key_F9;
        if (f9Key && e->type() == QEvent::ShortcutOverride)
            e->accept();
        else if (f9Key)
            ++f9;
        return f9Key || QObject::eventFilter(AWatched, e);
    }
};

TEST_F(EventManagerTest, AWidgetsOwnActionsAndAPagesFilterKeepTheirKeys) {
    auto* tree = new OwnF2Action(form);
    // The filter watches the page around the widget with the focus.
    auto* page = new QWidget(form);
    auto* rows = new QWidget(page);
    rows->setFocusPolicy(Qt::StrongFocus);
    F9Filter filter;
    page->installEventFilter(&filter);
    tree->setGeometry(0, 0, 50, 50);
    page->setGeometry(0, 60, 50, 50);
    rows->setGeometry(0, 0, 50, 50);
    for (QWidget* w : std::initializer_list<QWidget*>{tree, page, rows}) {
        w->show();
        w->raise();
    }
    ASSERT_EQ(QApplication::activeWindow(), form);
    tree->setFocus();
    ASSERT_TRUE(Settle([&] { return QApplication::focusWidget() == tree; }));
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_EQ(tree->f2, 1);
    EXPECT_TRUE(host.systemCalls.empty());
    // A key no action of it binds stays the shell's.
    QTest::keyClick(tree, Qt::Key_F9);
    ASSERT_EQ(host.systemCalls.size(), 1u);
    EXPECT_EQ(host.systemCalls[0].first, 0x78u);

    rows->setFocus();
    ASSERT_TRUE(Settle([&] { return QApplication::focusWidget() == rows; }));
    QTest::keyClick(rows, Qt::Key_F9);
    EXPECT_EQ(filter.f9, 1);
    EXPECT_EQ(host.systemCalls.size(), 1u);
    QTest::keyClick(rows, Qt::Key_F2);
    EXPECT_EQ(host.systemCalls.size(), 2u);
    page->removeEventFilter(&filter);
}

// The draw grid's own editor: the first character typed on a cell opens it
// with that character, F2 opens it, and Escape there is the grid's.
TEST_F(EventManagerTest, TheDrawGridsOwnEditorGetsItsKeys) {
    auto* view = new widgets::TZrF9DataGridView(form);
    widgets::TZrF9DataGrid& g = view->grid();
    const int tag = g.Columns().AddColumn("Value")->Tag();
    g.SetOptions(
        widgets::TGridOptions((g.Options() | widgets::go(widgets::goEditing)) & ~widgets::go(widgets::goRowSelect)));
    g.Nodes().AddNode()->SetValue(tag, "1");
    view->setGeometry(0, 0, 300, 200);
    view->show();
    view->raise();
    view->refresh();
    view->paintNow();
    ASSERT_EQ(QApplication::activeWindow(), form);
    view->setFocus();
    ASSERT_TRUE(Settle([&] { return QApplication::focusWidget() == view; }));
    g.FocusCell(0, 1);
    const auto edit = [&] { return qobject_cast<QLineEdit*>(view->currentEditor()); };
    QTest::keyClick(view, Qt::Key_5);
    ASSERT_TRUE(edit());
    QTest::keyClick(edit(), Qt::Key_Period);
    QTest::keyClick(edit(), Qt::Key_2);
    EXPECT_EQ(edit()->text(), "5.2");
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(g.GetVisibleNode(0)->GetValue(tag), "5.2");
    QTest::keyClick(view, Qt::Key_F2);
    ASSERT_TRUE(edit());
    QTest::keyClick(edit(), Qt::Key_Escape);
    EXPECT_FALSE(view->currentEditor());
    EXPECT_EQ(g.GetVisibleNode(0)->GetValue(tag), "5.2");
    EXPECT_TRUE(host.smartInput.calls.empty());
    EXPECT_TRUE(host.systemCalls.empty());
    EXPECT_EQ(form->PageManager()->GetActivePage().get(), &b);
    // Without editing the keys stay the shell's.
    g.SetOptions(g.Options() & ~widgets::go(widgets::goEditing));
    QTest::keyClick(view, Qt::Key_5);
    EXPECT_EQ(host.smartInput.calls.size(), 1u);
    delete view;
}

// Counts the keys that reach it.
class KeyCounter : public QWidget {
public:
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape)
            ++escapes;
    }
};

TEST_F(EventManagerTest, EscapeWhileAnotherWindowIsActiveGoesToThatWindow) {
    KeyCounter other;
    Activate(&other);
    Key(Qt::Key_Escape);
    Key(Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(other.escapes, 1);
    EXPECT_EQ(form->PageManager()->GetActivePage().get(), &b);
    EXPECT_TRUE(host.smartInput.calls.empty());
}

TEST_F(EventManagerTest, KeysThatReachTheFormWhileNoWindowIsActiveMakeItTheActiveOne) {
    // A short-lived window (a download's progress) that went before the
    // window manager took it on leaves the keyboard with the form under the
    // pointer and the program with no active window: the keys the form gets
    // are the user's to it, a letter opens smart input, Enter is no page's.
    struct Case {
        const char* name;
        Qt::Key key;
        bool smartInput;
    };
    const Case cases[] = {
        {"a letter", Qt::Key_D, true}, {"a digit", Qt::Key_6, true}, {"Escape", Qt::Key_Escape, false}};
    for (const Case& c : cases) {
        QApplication::setActiveWindow(nullptr);
        ASSERT_EQ(QApplication::activeWindow(), nullptr) << c.name;
        host.smartInput.calls.clear();
        b.log.clear();
        QTest::keyClick(form, c.key);
        EXPECT_EQ(QApplication::activeWindow(), form) << c.name;
        EXPECT_EQ(host.smartInput.calls.size(), c.smartInput ? 1u : 0u) << c.name;
        // Escape goes to the page as it does on the active form.
        if (c.key == Qt::Key_Escape) {
            EXPECT_EQ(std::count(b.log.begin(), b.log.end(), "Command 27"), 1) << c.name;
        }
    }
}

TEST_F(EventManagerTest, WhileSmartInputShowsOnlyShutdownIsActedOn) {
    host.smartInput.visible = true;
    Key(Qt::Key_A);
    Key(Qt::Key_F5);
    shell::PostShellMessage(shell::TZrShellMsg::SetCaption, 0, "ignored");
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.smartInput.calls.empty());
    EXPECT_TRUE(host.systemCalls.empty());
    EXPECT_TRUE(host.caption.empty());

    shell::PostShellMessage(shell::TZrShellMsg::Shutdown);
    EXPECT_TRUE(Settle([&] { return host.Count("Shutdown") >= 1; }));
}

TEST_F(EventManagerTest, ShutdownMessageActsEvenWhenDisabledOrModal) {
    form->SetIsCaptureKeyEvent(false);
    Key(Qt::Key_F5);
    EXPECT_TRUE(host.systemCalls.empty());

    QDialog modal;
    bool shutDownInModal = false;
    QTimer::singleShot(0, &modal, [&] {
        shell::PostShellMessage(shell::TZrShellMsg::Shutdown);
        QTimer::singleShot(0, &modal, [&] {
            shutDownInModal = host.Count("Shutdown") >= 1;
            modal.reject();
        });
    });
    modal.exec();
    EXPECT_TRUE(shutDownInModal);
}

TEST_F(EventManagerTest, LanguageAndCaptionMessages) {
    shell::PostShellMessage(shell::TZrShellMsg::SwitchLanguage, 0);
    ASSERT_TRUE(Settle([&] { return host.Count("SwitchLanguage") == 1; }));
    EXPECT_EQ(host.config->GetLocale(), "ENU");
    shell::PostShellMessage(shell::TZrShellMsg::SwitchLanguage, 1);
    ASSERT_TRUE(Settle([&] { return host.Count("SwitchLanguage") == 2; }));
    EXPECT_EQ(host.config->GetLocale(), "CHS");

    shell::PostShellMessage(shell::TZrShellMsg::SetCaption, 0, "自定标题");
    ASSERT_TRUE(Settle([&] { return host.caption == "自定标题"; }));
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("自定标题"));
}

TEST_F(EventManagerTest, AClickIntoAnotherMasterFormActivatesItWithTheCurrentCode) {
    TMasterForm* second = host.Open(false);
    second->move(900, 100);
    second->resize(400, 300);
    host.active = form;
    host.context->current = "000001.SZ";
    const QPoint inside(second->width() / 2, second->height() / 2);
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(host.active, second);
    EXPECT_EQ(host.commands->runs, (std::vector<std::string>{"name:000001.SZ"}));
    // A click into the active one runs nothing.
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(host.commands->runs.size(), 1u);
}

TEST_F(EventManagerTest, EveryManagerHandsInstanceMessagesToTheMultiMonitorHelper) {
    host.Open(false);
    for (TMasterForm* f : host.forms)
        f->SetIsCaptureKeyEvent(false);
    platform::ipc::BusMessage creating;
    creating.name = shell::WM_KRM_CREATE_MUTEX;
    creating.wParam = 1;
    shell::PostShellMessage(creating);
    ASSERT_TRUE(Settle([&] { return host.monitors.IsCreating(); }));

    // The exit message of another monitor id leaves this instance alone.
    platform::ipc::BusMessage exit;
    exit.name = shell::WM_KRM_APP_EXIT;
    exit.lParam = 5;
    shell::PostShellMessage(exit);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.Count("Shutdown"), 0);
}

// The bus carries 2022 with its text and 2023 between programs of this user;
// what the shell does not act on is logged and skipped.
TEST_F(EventManagerTest, BusMessagesReachTheManagersAndForeignOnesAreLogged) {
    std::vector<std::string> log;
    shell::TZrBusReceiver receiver("forms-test-bus", [&](const std::string& l) { log.push_back(l); });
    platform::ipc::BusMessage m;
    m.name = "2022";
    m.text = "M2-总线标题";
    platform::ipc::broadcast("forms-test-bus", m);
    ASSERT_TRUE(Settle([&] { return host.caption == "M2-总线标题"; }));

    m = {};
    m.name = "1524";  // in-process only
    platform::ipc::broadcast("forms-test-bus", m);
    m.name = "WM_KRM_EXIT_TARSK";  // the guard's
    platform::ipc::broadcast("forms-test-bus", m);
    platform::ipc::signalEvent("forms-test-bus", "garbage");
    m.name = "2023";
    platform::ipc::broadcast("forms-test-bus", m);
    ASSERT_TRUE(Settle([&] { return host.Count("Shutdown") >= 1; }));
    EXPECT_EQ(host.Count("SwitchLanguage"), 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("\"1524\""), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("not a bus message"), std::string::npos) << log[1];
}

}  // namespace
