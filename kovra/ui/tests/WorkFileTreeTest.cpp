/*
 * Drives a work file tree view through its actions, header, keys, painting and note glyphs, and
 * checks the rows on screen against the model beneath them. The shared fixture gives each test two
 * top-level rows, CPI at row 0 and GDP at row 1, whose nodes live in the view's own model. Tests
 * either change the model and call Refresh so that the rows follow, or act on the widget and read
 * the model back. Messages and requested transforms are recorded in vectors, while note forms open
 * modally and are closed by a timer that fires inside their event loop.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "core/format/UILanguage.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "kovra/ui/uZrKovraSmallForms.h"
#include "platform/text/Text.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

// The two series differ in frequency on purpose, so selecting both is enough to trip the frequency
// check. Their formulas sort opposite to their names: CPI has B(S1), GDP has A(S1).
class WorkFileTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The UI language is global state, so the old value is kept for TearDown; the message
        // texts compared below depend on the switch.
        FSaved = core::format::UILanguageID();
        core::format::SwitchUILanguage(1033);
        // The notifier captures this fixture, so it must be cleared before the fixture goes away.
        // Answering kMsgOk at once keeps a message from waiting for a user.
        SetMessageNotifier([this](const std::string& AText, const std::string&, int) {
            FTold.push_back(AText);
            return kMsgOk;
        });
        FTree.OnTransform = [this](int AAction, TZrKovraWorkfileSeries*) { FOpened.push_back(AAction); };
        FTree.resize(900, 300);
        monthly = add("CPI", F::ftMonthly, "B(S1)");
        quarterly = add("GDP", F::ftQuarterly, "A(S1)");
        FTree.Refresh();
    }
    void TearDown() override {
        SetMessageNotifier(nullptr);
        core::format::SwitchUILanguage(FSaved);
    }
    // The series is moved into the model's list and the node is built on what Add returns, so the
    // model keeps both and the caller just borrows the node. No row shows until Refresh runs.
    TKovraWorkFileNode* add(const std::string& name, F freq, const char* formula) {
        auto s = MakeSeries(name, freq);
        s->SeriesInfo().Props.HasData = 1;
        SetFieldText(s->SeriesInfo().Formula, formula);
        return FTree.Model().AppendNode(nullptr, FTree.Model().SeriesListData().Add(std::move(s)));
    }
    // Rows are top-level positions, and the list must not be empty because its first entry becomes
    // the current item. NoUpdate lets the current item change without disturbing the selection
    // just made: with {0, 1} both rows stay selected and row 0 is current.
    void selectRows(std::initializer_list<int> rows) {
        FTree.clearSelection();
        for (int r : rows)
            FTree.topLevelItem(r)->setSelected(true);
        FTree.setCurrentItem(FTree.topLevelItem(*rows.begin()), 0, QItemSelectionModel::NoUpdate);
    }
    std::string rowText(int r, int c) const { return FTree.topLevelItem(r)->text(c).toStdString(); }

    int FSaved = 0;
    TWorkFileTreeView FTree;
    // Borrowed from FTree's model, and still valid when a sort moves the rows around; after a test
    // deletes a node its pointer must not be used again.
    TKovraWorkFileNode *monthly = nullptr, *quarterly = nullptr;
    std::vector<std::string> FTold;
    std::vector<int> FOpened;
};

}  // namespace

TEST_F(WorkFileTreeTest, ActionsAndTheFrequencyCheck) {
    FTree.UpdateActions();
    EXPECT_FALSE(FTree.Action(waTransformFrequency)->isEnabled()) << "nothing selected";
    EXPECT_FALSE(FTree.Action(waIndex)->isEnabled());
    EXPECT_TRUE(FTree.Action(waLoadData)->isEnabled());
    EXPECT_EQ(FTree.Action(waLoadData)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    selectRows({0, 1});
    for (int a : {waIndex, waExtractSample, waUpdateXWithY, waYSeries, waCalculateSelected}) {
        // Cleared for each action, so the equality below proves exactly one message per trigger
        // and not a leftover from the action before.
        FTold.clear();
        FOpened.clear();
        FTree.Action(a)->trigger();
        EXPECT_EQ(FTold, std::vector<std::string>{"Selected series have different frequencies!"}) << a;
        EXPECT_TRUE(FOpened.empty()) << a;
    }
    // This action passes with the same mixed selection that stopped the five above, so the
    // frequency check is not applied to it. FOpened is still empty from the loop's last round,
    // which makes waChanges its sole entry.
    FTree.Action(waChanges)->trigger();
    EXPECT_EQ(FOpened, std::vector<int>{waChanges});

    // The popup: Load Data first, the adjustments in their submenu.
    const QList<QAction*> items = FTree.PopupMenu()->actions();
    EXPECT_EQ(items.front(), FTree.Action(waLoadData));
    EXPECT_TRUE(items.contains(FTree.Action(waReference)));
    EXPECT_FALSE(items.contains(FTree.Action(waLag)));
    EXPECT_EQ(items.back(), FTree.Action(waAddFavorite)) << "the favourite last";
    EXPECT_EQ(rowText(0, 3), GetFrequencyName(F::ftMonthly));
    EXPECT_EQ(rowText(0, 2), "B(S1)");
}

TEST_F(WorkFileTreeTest, HeaderClicksFlipTheOrder) {
    QHeaderView* h = FTree.header();
    // The section's position is taken at each click, in viewport coordinates, so the helper keeps
    // working if the columns move or the header scrolls.
    const auto click = [h](int section) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, 5));
    };
    // Section 2 holds the formulas. Descending puts B(S1) before A(S1), so CPI leads; the second
    // click reverses that and GDP leads.
    click(2);
    EXPECT_EQ(FTree.SortMode(), TKovraSortMode::smDesc) << "the first click sorts descending";
    EXPECT_EQ(rowText(0, 0), "CPI series");
    click(2);
    EXPECT_EQ(rowText(0, 0), "GDP series");
    click(1);
    EXPECT_EQ(FTree.SortSection(), 1);
    EXPECT_EQ(FTree.SortMode(), TKovraSortMode::smDesc) << "another section flips too";
    EXPECT_EQ(rowText(0, 0), "GDP series");

    // The rows move as the model's nodes do, inside their folder too, and
    // the chosen row stays chosen.
    auto f = MakeSeries("Prices", F::ftUndated);
    f->SeriesInfo().IsFolder = 1;
    TKovraWorkFileNode* folder = FTree.Model().AppendNode(nullptr, FTree.Model().SeriesListData().Add(std::move(f)));
    // With both series moved inside, the folder is the single root left, hence one top-level row
    // with two children below.
    FTree.Model().MoveToLastChild(monthly, folder);
    FTree.Model().MoveToLastChild(quarterly, folder);
    FTree.Model().SelectOnly(monthly);
    FTree.Refresh();
    // Taken after Refresh, so that comparing this pointer later tests the sort alone: the row item
    // has to be moved, not rebuilt, or its selection and current state would be lost.
    QTreeWidgetItem* cpiRow = FTree.ItemOf(monthly);
    click(0);
    ASSERT_EQ(FTree.topLevelItemCount(), 1);
    const QTreeWidgetItem* top = FTree.topLevelItem(0);
    ASSERT_EQ(top->childCount(), 2);
    // Compares the widget's first child with the row of the model's first child, which catches a
    // sort that reorders one side without the other.
    EXPECT_EQ(top->child(0), FTree.ItemOf(FTree.Model().Roots()[0]->Children[0].get()));
    EXPECT_EQ(top->child(0)->text(0).toStdString(),
              FTree.SortMode() == TKovraSortMode::smAsc ? "CPI series" : "GDP series");
    EXPECT_EQ(FTree.ItemOf(monthly), cpiRow) << "the same row, moved";
    EXPECT_TRUE(cpiRow->isSelected());
    EXPECT_EQ(FTree.currentItem(), cpiRow);
    // The folder's row pointer is reused after this second sort, so that item must survive as
    // well, and still be expanded.
    click(0);
    EXPECT_EQ(top->child(0)->text(0).toStdString(),
              FTree.SortMode() == TKovraSortMode::smAsc ? "CPI series" : "GDP series");
    EXPECT_TRUE(top->isExpanded());
}

TEST_F(WorkFileTreeTest, KeysMoveAddDeleteAndEdit) {
    FTree.show();
    FTree.setFocus();
    selectRows({0});
    // Ctrl+Down swaps CPI with GDP, giving GDP, CPI. Insert then makes it GDP, blank, CPI, which
    // is why row 2 is the one deleted next.
    QTest::keyClick(&FTree, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(rowText(1, 0), "CPI series");
    QTest::keyClick(&FTree, Qt::Key_Insert);
    ASSERT_EQ(FTree.topLevelItemCount(), 3);
    EXPECT_EQ(rowText(1, 0), "") << "a blank row before the selected one";
    selectRows({2});
    QTest::keyClick(&FTree, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(FTree.topLevelItemCount(), 2);
    // The series must leave the model's list together with its row: three entries less CPI leaves
    // GDP and the blank one.
    EXPECT_EQ(FTree.Model().SeriesList().size(), 2u);

    selectRows({0});
    QTest::keyClick(&FTree, Qt::Key_F2);
    auto* editor = FTree.findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text().toStdString(), "GDP series");
    editor->setText(QString::fromUtf8("国内生产总值"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the events run.
    const std::string typed = platform::text::utf8ToCp936("国内生产总值");
    EXPECT_TRUE(testkit::waitFor([&] {
        // No event loop is running in the test body, so each poll has to pump the events itself or
        // the edit would never arrive.
        QApplication::processEvents();
        return FieldText(quarterly->Data->SeriesInfo().Description) == typed;
    }));
    EXPECT_TRUE(FTree.Model().IsDirty);
}

TEST_F(WorkFileTreeTest, APictureOfFoldersAndDerivedSeries) {
    auto f = MakeSeries("Prices", F::ftUndated);
    SetFieldText(f->SeriesInfo().Description, "Prices");
    f->SeriesInfo().IsFolder = 1;
    TKovraWorkFileNode* folder = FTree.Model().AppendNode(nullptr, FTree.Model().SeriesListData().Add(std::move(f)));
    FTree.Model().MoveToLastChild(monthly, folder);
    // The selection decides where the new series goes: with CPI chosen it lands inside the same
    // folder, as child 1 after CPI.
    FTree.Model().SelectOnly(monthly);
    // The callback fills in the new node before it is shown and returns true to keep it.
    FTree.Model().AddNewSeries([](TKovraWorkFileNode*, TKovraWorkFileNode* ANew) {
        SetFieldText(ANew->Data->SeriesInfo().Formula, "ANNUAL(CPI,~TOTAL)");
        SetFieldText(ANew->Data->SeriesInfo().Description, "CPI annual total");
        ANew->Data->UserNote = "summed by calendar year";
        return true;
    });
    // The notes' glyphs: the catalogue's on GDP, the user's on the new series.
    quarterly->Data->SeriesInfo().Props.HasNote = 1;
    FTree.Refresh();
    // Moving CPI into the folder leaves GDP at row 0 and the folder at row 1.
    QTreeWidgetItem* top = FTree.topLevelItem(1);
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(top->child(1)->text(2).toStdString(), "ANNUAL(CPI,~TOTAL)");
    EXPECT_EQ(top->child(1)->text(8).toStdString(), "Memory");
    EXPECT_TRUE(top->child(1)->isSelected()) << "the new series is selected";
    FTree.resize(1100, 200);
    // The picture is for looking at; the result of save is not checked, so a failed write does not
    // fail the test.
    FTree.grab().save(QString::fromStdString((testkit::binDir().parent_path() / "kovra-workfile-tree.png").string()));
}

TEST_F(WorkFileTreeTest, PaintsWholeRowsAndScrollsWithItsHeader) {
    // Narrower than the columns together, so that there is something to scroll horizontally
    // further down.
    FTree.resize(400, 200);
    FTree.show();
    // A row without a series paints nothing, however it is captioned.
    auto* stray = new QTreeWidgetItem(&FTree);
    stray->setText(0, QStringLiteral("stray"));
    const QImage picture = FTree.viewport()->grab().toImage();
    const QRect row = FTree.visualItemRect(stray);
    // The background colour is sampled near the bottom edge, which must stay below the last row.
    // Widget coordinates serve directly as image pixels, so the scans assume a device pixel ratio
    // of one.
    const QRgb ground = picture.pixel(5, FTree.viewport()->height() - 5);
    int inked = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inked += picture.pixel(x, y) != ground;
    EXPECT_EQ(inked, 0);
    const QRect gdp = FTree.visualItemRect(FTree.topLevelItem(1));
    int gdpInk = 0;
    for (int x = 0; x < 60; ++x)
        gdpInk += picture.pixel(x, gdp.center().y()) != ground;
    EXPECT_GT(gdpInk, 0) << "a series row shows its name";

    QScrollBar* bar = FTree.horizontalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_EQ(bar->maximum(), FTree.ColumnsWidth() - FTree.viewport()->width());
    EXPECT_EQ(FTree.header()->offset(), bar->maximum()) << "the header moves with the rows";
    // Measured while scrolled to the far end, so the result is in content coordinates and ignores
    // the scroll offset; the right edge is inset by two pixels.
    EXPECT_EQ(FTree.ColumnRight(0), FTree.columnWidth(0) - 2);
    EXPECT_EQ(FTree.ColumnRight(10), -2);
}

// Add User Note: the note form over the current row's series keeps what is
// typed, and the work file has changed; a note closed unchanged changes
// nothing.
TEST_F(WorkFileTreeTest, AddUserNoteEditsTheNoteOfTheCurrentSeries) {
    int changed = 0;
    FTree.OnChanged = [&] { ++changed; };
    std::string text = "seasonally adjusted", shown = "?", caption;
    // Triggering the action blocks until the modal form closes, so the form has to be filled and
    // closed from a timer that fires within its event loop. The old text is read before the new
    // one is set.
    QTimer typer;
    QObject::connect(&typer, &QTimer::timeout, [&] {
        if (auto* note = dynamic_cast<TfrmKovraUserNote*>(QApplication::activeModalWidget())) {
            caption = note->windowTitle().toStdString();
            shown = note->MemoNote->toPlainText().toStdString();
            note->MemoNote->setPlainText(QString::fromStdString(text));
            note->BtnClose->click();
        }
    });
    typer.start(5);
    FTree.setCurrentItem(FTree.topLevelItem(1));
    ASSERT_TRUE(FTree.Action(waAddUserNote)->isEnabled());
    FTree.Action(waAddUserNote)->trigger();
    EXPECT_EQ(caption, "Annotate");
    // The variable started as "?", so an empty string proves that the form opened and had no note.
    EXPECT_EQ(shown, "");
    EXPECT_EQ(quarterly->Data->UserNote, "seasonally adjusted");
    EXPECT_EQ(monthly->Data->UserNote, "");
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(FTree.Model().IsDirty);

    // The timer types the same text again, so the note ends as it began and the change count stays
    // at 1.
    FTree.Action(waAddUserNote)->trigger();
    EXPECT_EQ(shown, "seasonally adjusted");
    EXPECT_EQ(changed, 1);
}

// The note glyphs at the first cell's right end: the indicator's note (blue)
// at the end, the user's own (yellow) left of it or at the end alone; a row
// without notes shows neither. A left click on a glyph opens its note and
// starts no drag.
TEST_F(WorkFileTreeTest, NoteGlyphsShowAndOpenTheirNotes) {
    using G = TWorkFileTreeView::TNoteGlyph;
    const int w = 250;
    // x is a position within a cell of width w. At 250, x = 242 hits the glyph at the end, while
    // 235 and 250 miss it on either side; 228 hits the user's glyph when both notes exist. A note
    // of blanks and line breaks counts as none.
    struct Case {
        std::uint8_t hasNote;
        const char* userNote;
        int x;
        G want;
    } cases[] = {
        {0, "", w - 8, G::None},
        {1, "", w - 8, G::Help},
        {1, "", w - 15, G::None},
        {1, "", w, G::None},
        {0, "adjusted", w - 8, G::UserNote},
        {0, "adjusted", w - 22, G::None},
        {1, "adjusted", w - 22, G::UserNote},
        {1, "adjusted", w - 8, G::Help},
        {0, "  \n", w - 8, G::None},
    };
    for (const Case& c : cases) {
        quarterly->Data->SeriesInfo().Props.HasNote = c.hasNote;
        quarterly->Data->UserNote = c.userNote;
        EXPECT_EQ(TWorkFileTreeView::NoteGlyphAt(quarterly->Data, c.x, w), c.want)
            << int(c.hasNote) << " '" << c.userNote << "' " << c.x;
    }
    SetFieldText(quarterly->Data->SeriesInfo().Description, "");
    EXPECT_EQ(TWorkFileTreeView::NoteGlyphAt(quarterly->Data, w - 22, w), G::None) << "a blank row has no note";
    SetFieldText(quarterly->Data->SeriesInfo().Description, "GDP series");
    quarterly->Data->SeriesInfo().IsFolder = 1;
    EXPECT_EQ(TWorkFileTreeView::NoteGlyphAt(quarterly->Data, w - 8, w), G::None) << "a folder shows no glyphs";
    quarterly->Data->SeriesInfo().IsFolder = 0;

    // CPI with a note of the user's; GDP with the catalogue's note of 123.
    monthly->Data->UserNote = "seasonally adjusted";
    quarterly->Data->UserNote.clear();
    quarterly->Data->SeriesInfo().Props.HasNote = 1;
    quarterly->Data->SeriesInfo().Id = 123;
    FTree.Refresh();
    FTree.resize(900, 300);
    FTree.show();
    const int right = FTree.columnWidth(0);
    const QImage picture = FTree.viewport()->grab().toImage();
    // Counts pixels of exactly this colour in a band of 15 lines around the row's centre, with ATo
    // excluded. The 14 columns used below make 210 pixels, of which more than 50 must match,
    // leaving room for the glyph's outline and blended edges.
    const auto inked = [&picture](int ARow, int AFrom, int ATo, QRgb AColour) {
        int n = 0;
        for (int y = ARow - 7; y <= ARow + 7; ++y)
            for (int x = AFrom; x < ATo; ++x)
                n += picture.pixel(x, y) == AColour;
        return n;
    };
    const QRgb yellow = qRgb(0xFF, 0xFF, 0x80), blue = qRgb(0x00, 0x60, 0xC0);
    const int cpi = FTree.visualItemRect(FTree.topLevelItem(0)).center().y();
    const int gdp = FTree.visualItemRect(FTree.topLevelItem(1)).center().y();
    EXPECT_GT(inked(cpi, right - 17, right - 3, yellow), 50) << "the user's note at the end";
    EXPECT_EQ(inked(cpi, 0, right, blue), 0);
    EXPECT_GT(inked(gdp, right - 17, right - 3, blue), 50) << "the indicator's note at the end";
    EXPECT_EQ(inked(gdp, 0, right, yellow), 0);

    std::vector<std::pair<std::int64_t, std::int64_t>> notes;
    // The indicator's note is handed to this callback by id, whereas the user's note opens the
    // modal form that the timer reads and closes.
    FTree.OnShowNote = [&](std::int64_t AOwner, std::int64_t AId) { notes.emplace_back(AOwner, AId); };
    std::string shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* note = dynamic_cast<TfrmKovraUserNote*>(QApplication::activeModalWidget())) {
            shown = note->MemoNote->toPlainText().toStdString();
            note->BtnClose->click();
        }
    });
    closer.start(5);
    const auto click = [&](int AX, int AY, Qt::MouseButton AButton = Qt::LeftButton) {
        QTest::mouseClick(FTree.viewport(), AButton, {}, QPoint(AX, AY));
    };
    click(right - 8, cpi);
    EXPECT_EQ(shown, "seasonally adjusted");
    EXPECT_TRUE(notes.empty());
    click(right - 8, gdp);
    EXPECT_EQ(notes, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 123}}));
    // Beside a glyph, or with the right button: no note.
    shown.clear();
    // 40 pixels from the end is left of both glyph positions, so this is an ordinary click on the
    // row.
    click(right - 40, cpi);
    click(right - 8, cpi, Qt::RightButton);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_TRUE(FTree.topLevelItem(0)->isSelected()) << "the click still selects";
}
