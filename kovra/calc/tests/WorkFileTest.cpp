/*
 * Checks what a user can do to the rows of a work file model: moving, sorting, enabling actions,
 * deriving, deleting and adding. WorkFileRows builds a small tree and prints it as one line, so
 * that most checks compare a short text. Rows are nodes owned by their level of the tree, and the
 * series behind them belong to the model's list, so a row can vanish while its series stays.
 * Operations work on the Selected flags and, for some, on the current row, which select() sets
 * together.
 */
#include <gtest/gtest.h>

#include "core/format/UILanguage.h"
#include "kovra/calc/ZrKovraWorkFile.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/core/ZrKovraProfile.h"
#include "platform/text/Text.h"
#include "testkit/Packed.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

using TNode = TKovraWorkFileNode;

// A work file whose rows are named by their descriptions: folder "F" with
// "A", "B", "C", then "X" and "Y" at the top level.
struct WorkFileRows {
    TKovraWorkFileModel model;
    // These point into nodes the model owns. They stay good while rows move, since a move hands on
    // the node itself, but not after the row is deleted.
    TNode *F = nullptr, *A = nullptr, *B = nullptr, *C = nullptr, *X = nullptr, *Y = nullptr;

    // Each row gets HasData set, and its series is put into the model's list before the node that
    // points to it is made.
    TNode* add(TNode* parent, const std::string& name, TZrKovraFreqType freq = TZrKovraFreqType::ftMonthly,
               bool folder = false) {
        auto s = MakeSeries(name, freq);
        SetFieldText(s->SeriesInfo().Description, name);
        s->SeriesInfo().IsFolder = folder ? 1 : 0;
        s->SeriesInfo().Props.HasData = 1;
        return model.AppendNode(parent, model.SeriesListData().Add(std::move(s)));
    }
    WorkFileRows() {
        F = add(nullptr, "F", TZrKovraFreqType::ftUndated, true);
        A = add(F, "A");
        B = add(F, "B");
        C = add(F, "C");
        X = add(nullptr, "X");
        Y = add(nullptr, "Y", TZrKovraFreqType::ftQuarterly);
    }
    // The rows in index order, children in brackets: "F[A B C] X Y".
    std::string shape() const { return shapeOf(model.Roots()); }
    // Goes down level by level, so a changed order and a changed parent both show. A row without
    // Data prints as "?", and an empty folder looks like a plain row.
    static std::string shapeOf(const std::vector<std::unique_ptr<TNode>>& level) {
        std::string out;
        for (const auto& n : level) {
            if (!out.empty())
                out += ' ';
            out += n->Data ? std::string(FieldText(n->Data->SeriesInfo().Description)) : "?";
            if (!n->Children.empty())
                out += "[" + shapeOf(n->Children) + "]";
        }
        return out;
    }
    // The first node listed becomes the current one, which matters for DropCurrentOn. The list
    // must not be empty, because its first element is read unconditionally.
    void select(std::initializer_list<TNode*> nodes) {
        model.ClearSelection();
        for (TNode* n : nodes)
            n->Selected = true;
        model.SetCurrent(*nodes.begin());
    }
};

}  // namespace

TEST(WorkFileTest, MovesUpgradesDegradesAndDrops) {
    struct Case {
        const char* what;
        std::function<void(WorkFileRows&)> act;
        const char* shape;
    } cases[] = {
        {"move down the last but one child",
         [](auto& r) {
             r.select({r.B});
             r.model.MoveSelected(false);
         },
         "F[A C B] X Y"},
        {"move down the last child: nothing",
         [](auto& r) {
             r.select({r.C});
             r.model.MoveSelected(false);
         },
         "F[A B C] X Y"},
        {"move up the first child: nothing",
         [](auto& r) {
             // The row stays within its level: moving up from the first place does not carry it
             // out of the folder.
             r.select({r.A});
             r.model.MoveSelected(true);
         },
         "F[A B C] X Y"},
        {"two adjacent rows move up together",
         [](auto& r) {
             // Taken one swap at a time, the upper row has to go first: B passes A, giving B A C,
             // then C passes A, giving B C A. Starting with C would give A C B and then A B C
             // again, with no net move.
             r.select({r.B, r.C});
             r.model.MoveSelected(true);
         },
         "F[B C A] X Y"},
        {"a row moves above a folder",
         [](auto& r) {
             // "X" passes "F" with its children as one block and does not enter the folder as its
             // last child.
             r.select({r.X});
             r.model.MoveSelected(true);
         },
         "X F[A B C] Y"},
        {"upgrade puts the row after its former parent",
         [](auto& r) {
             r.select({r.A});
             r.model.UpgradeSelected();
         },
         "F[B C] X Y A"},
        {"upgrade of a top-level row: nothing",
         [](auto& r) {
             r.select({r.X});
             r.model.UpgradeSelected();
         },
         "F[A B C] X Y"},
        {"degrade under the folder just above",
         [](auto& r) {
             // A null parent means the top level. Emptying "F" first puts it directly above "X"
             // and shows that a folder without children still takes rows in. "Y" follows "X" into
             // it, although the row just above "Y" was a series.
             for (TNode* n : {r.A, r.B, r.C})
                 r.model.MoveToLastChild(n, nullptr);  // F X Y A B C
             r.select({r.X, r.Y});
             r.model.DegradeSelected();
         },
         "F[X Y] A B C"},
        {"degrade below a series, not a folder: nothing",
         [](auto& r) {
             r.select({r.Y});
             r.model.DegradeSelected();
         },
         "F[A B C] X Y"},
        {"drop on the lower half of a folder's last child ends the folder",
         [](auto& r) {
             r.select({r.X});
             // True stands for the lower half of the target and inserts behind it. "X" joins the
             // level of "C", so it ends up inside "F" and not after it.
             r.model.DropCurrentOn(r.C, true);
         },
         "F[A B C X] Y"},
        {"drop on the upper half goes before the target",
         [](auto& r) {
             r.select({r.X});
             r.model.DropCurrentOn(r.C, false);
         },
         "F[A B X C] Y"},
        {"drop on a selected row: nothing",
         [](auto& r) {
             // "X" is the current row, but the target "C" is selected too, and that alone stops
             // the drop.
             r.select({r.X, r.C});
             r.model.DropCurrentOn(r.C, true);
         },
         "F[A B C] X Y"},
        {"a folder dropped into itself: nothing",
         [](auto& r) {
             r.select({r.F});
             // "B" lies inside "F", so carrying this out would make the folder its own descendant
             // and cut it off from the tree.
             r.model.DropCurrentOn(r.B, true);
         },
         "F[A B C] X Y"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new tree, as the moves before it would otherwise change the
        // expected order.
        WorkFileRows r;
        c.act(r);
        EXPECT_EQ(r.shape(), c.shape) << c.what;
    }
}

TEST(WorkFileTest, SortsByColumnWithBlankRowsFirst) {
    WorkFileRows r;
    SetFieldText(r.X->Data->SeriesInfo().Formula, "B(S1)");
    SetFieldText(r.Y->Data->SeriesInfo().Formula, "A(S1)");
    // A node outside the model, with no Data, so the comparison has to settle this case before it
    // reads any field.
    auto none = std::make_unique<TNode>();
    EXPECT_EQ(TKovraWorkFileModel::CompareNodes(none.get(), r.X, 0), -1) << "a row without Data comes first";
    EXPECT_EQ(TKovraWorkFileModel::CompareNodes(r.X, none.get(), 0), 1);
    EXPECT_EQ(TKovraWorkFileModel::CompareNodes(r.X, r.Y, 7), 0) << "the update time does not sort";
    EXPECT_EQ(TKovraWorkFileModel::CompareNodes(r.X, r.Y, 12), 0);
    EXPECT_LT(TKovraWorkFileModel::CompareNodes(r.X, r.Y, 3), 0) << "monthly before quarterly";

    r.model.Sort(2, TKovraSortMode::smDesc);
    // "B(S1)" sorts above "A(S1)", and "F" has no formula. The children all have empty formulas
    // and compare equal, so they keep the order A B C here and in the ascending sort as well.
    EXPECT_EQ(r.shape(), "X Y F[A B C]") << "formula descending; empty formulas last";
    r.model.Sort(2, TKovraSortMode::smAsc);
    EXPECT_EQ(r.shape(), "F[A B C] Y X");
    r.model.Sort(0, TKovraSortMode::smDesc);
    EXPECT_EQ(r.shape(), "Y X F[C B A]") << "every level sorts";
}

TEST(WorkFileTest, ClosingLinesBeforeFoldersAndAtTheEnd) {
    WorkFileRows r;
    // "X" is now the last child of "F", yet it gets no closing line, because the row after it is
    // "Y", which is not a folder.
    r.model.MoveToLastChild(r.X, r.F);  // F[A B C X] Y
    const struct {
        TNode* row;
        bool closes;
    } cases[] = {{r.A, false}, {r.X, false}, {r.Y, true}};
    for (const auto& c : cases)
        EXPECT_EQ(r.model.HasClosingLine(c.row), c.closes) << FieldText(c.row->Data->SeriesInfo().Description);
    r.model.MoveBefore(r.Y, r.F);  // Y F[A B C X]
    EXPECT_TRUE(r.model.HasClosingLine(r.Y)) << "before a folder";
    // "X" has not moved itself; it gains the line because "Y" left the place below it. The answer
    // depends on the next row in display order, so it can change when other rows move.
    EXPECT_TRUE(r.model.HasClosingLine(r.X)) << "the last row";
}

TEST(WorkFileTest, ActionsFollowTheSelection) {
    WorkFileRows r;
    // The argument tells whether loading is possible at the moment. With nothing selected, loading
    // is still offered, whereas actions that need a series are off.
    auto on = r.model.UpdateActions(true);
    for (int a : {waTransformFrequency, waChanges, waIndex, waReference, waEditFormula, waEditDescription})
        EXPECT_FALSE(on[a]) << "action " << a << " with nothing selected";
    EXPECT_TRUE(on[waLoadData]);
    EXPECT_TRUE(on[waNewBlank]);
    EXPECT_FALSE(r.model.UpdateActions(false)[waLoadData]) << "while a load runs";

    r.select({r.F});
    on = r.model.UpdateActions(true);
    EXPECT_FALSE(on[waChanges]) << "a folder alone is not a series";
    EXPECT_FALSE(on[waLoadData]);

    // "A" is monthly and "Y" quarterly. Two series are enough for the changes action, but neither
    // has a formula to edit yet.
    r.select({r.A, r.Y});
    on = r.model.UpdateActions(true);
    EXPECT_TRUE(on[waChanges]);
    EXPECT_FALSE(on[waEditFormula]);
    EXPECT_TRUE(r.model.SelectedFrequenciesDiffer());
    r.select({r.A, r.B});
    EXPECT_FALSE(r.model.SelectedFrequenciesDiffer());
    // "B" is still selected and has no function; giving one to the current row "A" is enough to
    // allow editing.
    r.A->Data->FuncIndex = 3;
    EXPECT_TRUE(r.model.UpdateActions(true)[waEditFormula]);

    EXPECT_EQ(TKovraWorkFileModel::ActionOfFuncIndex(50), waSums);
    EXPECT_EQ(TKovraWorkFileModel::ActionOfFuncIndex(33), waUpdateXWithY);
    EXPECT_EQ(TKovraWorkFileModel::ActionOfFuncIndex(47), waReference);
    // An index without an action comes back as -1, so the result must be tested before it is used
    // to index the array from UpdateActions.
    EXPECT_EQ(TKovraWorkFileModel::ActionOfFuncIndex(-1), -1);
}

TEST(WorkFileTest, DerivedSeriesAreCopiedNamedAndPlaced) {
    const int saved = core::format::UILanguageID();
    core::format::SwitchUILanguage(1033);
    WorkFileRows r;
    TZrKovraState state;
    // In the new description &D becomes that of the reference and &N the number, so "A" with
    // number 2 gives "A-2".
    state.Description = "&D-&N";
    r.model.State = &state;
    // Set on the reference to show that the copy does not take the note flag along.
    r.A->Data->SeriesInfo().Props.HasNote = 1;
    SetFieldText(r.A->Data->SeriesInfo().Props.Identity, "s1");  // the first name is taken
    r.select({r.A, r.B, r.X});

    int calls = 0;
    // The callback plays the dialog for one new series and runs after the reference has been set.
    // Returning false discards that series and ends the run, so "X" is not reached.
    const int made = r.model.AddNewSeries([&](TNode* ref, TNode* added) {
        ++calls;
        EXPECT_EQ(added->Data->RefSeries, ref->Data);
        SetFieldText(added->Data->SeriesInfo().Formula, "F");
        return calls != 2;  // the second dialog is cancelled
    });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(calls, 2) << "no third series after a cancel";
    EXPECT_EQ(r.shape(), "F[A A-2 B C] X Y") << "after its reference, selected";
    const TNode* derived = r.F->Children[1].get();
    const TZrKovraSeriesInfo5& info = derived->Data->SeriesInfo();
    EXPECT_TRUE(derived->Selected);
    EXPECT_FALSE(r.A->Selected);
    EXPECT_EQ(info.Props.HasNote, 0);
    EXPECT_EQ(FieldText(info.Props.Source), "Memory");
    EXPECT_EQ(FieldText(info.Props.Identity), "s2");
    EXPECT_EQ(derived->Data->DerivedLevel, 1);
    // The number 1 was skipped because "s1" is in use, and 2 was given out. The cancelled series
    // used up no number, so the next one is 3.
    EXPECT_EQ(state.NumberFrom, 3);
    // Six series from the start and one derived; the cancelled one does not remain in the list.
    EXPECT_EQ(r.model.SeriesList().size(), 7u);
    EXPECT_TRUE(r.model.IsDirty);

    // One series for the selection: the deepest level plus one, after the last.
    r.select({r.A, r.F->Children[1].get(), r.X});
    EXPECT_TRUE(r.model.AddNewSeries2([](TNode*, TNode*) { return true; }));
    const TNode* sum = r.model.Current();
    // "A" and "X" are at level 0 and "A-2" at level 1, so the result is 1 + 1 = 2. Its reference
    // is "X", the last selected row, not the deepest.
    EXPECT_EQ(sum->Data->DerivedLevel, 2);
    EXPECT_EQ(sum->Data->RefSeries, r.X->Data);
    core::format::SwitchUILanguage(saved);
}

TEST(WorkFileTest, DeletingKeepsWhatOthersNeed) {
    WorkFileRows r;
    r.select({r.A});
    r.model.AddNewSeries([](TNode*, TNode*) { return true; });
    // Taken before the deletion, because the node r.A goes away with the row while the series
    // lives on.
    TZrKovraWorkfileSeries* a = r.A->Data;
    r.select({r.A});
    r.model.DeleteSelectedSeries();
    EXPECT_EQ(r.shape(), "F[A B C] X Y") << "the derived row stays";
    EXPECT_EQ(r.model.NodeOf(a), nullptr) << "its row is gone";
    ASSERT_NE(std::find(r.model.SeriesList().begin(), r.model.SeriesList().end(), a), r.model.SeriesList().end());
    // The derived series still refers to it, so it stays in the list without a row and is marked
    // for removal once nothing needs it.
    EXPECT_TRUE(a->IsDelReserved);

    // Deleting the derived series too frees both.
    r.select({r.F->Children[0].get()});
    r.model.DeleteSelectedSeries();
    EXPECT_EQ(r.shape(), "F[B C] X Y");
    // Seven series less the derived one and the reserved "A" leave five. From here on the pointer
    // a must not be followed.
    EXPECT_EQ(r.model.SeriesList().size(), 5u);

    // The grid still showing a series keeps it in the list.
    TZrKovraWorkfileSeries* x = r.X->Data;
    // The model asks this callback before it frees a series. "X" loses its row, but the list still
    // counts five.
    r.model.IsInGridList = [x](const TZrKovraWorkfileSeries* s) { return s == x; };
    r.select({r.X});
    r.model.DeleteSelectedSeries();
    EXPECT_EQ(r.model.NodeOf(x), nullptr);
    EXPECT_EQ(r.model.SeriesList().size(), 5u);
}

TEST(WorkFileTest, NewRowsAndCatalogueIndicators) {
    WorkFileRows r;
    r.select({r.X});
    TNode* blank = r.model.NewBlankSeries();
    EXPECT_EQ(blank->Parent, nullptr);
    EXPECT_EQ(r.model.Roots()[1].get(), blank) << "before the selected row";
    EXPECT_TRUE(blank->Data->IsBlankSeries());
    // "A", "B", "C", "X" and "Y" count; the folder and the new blank row do not.
    EXPECT_EQ(r.model.GetValidVisibleSeriesCount(), 5);

    TKovraWorkFileModel m;
    TKovraTreeNodeProps4 weekly{};
    weekly.TimeFrequency = static_cast<std::uint8_t>(F::ftWeekly);
    weekly.EndDate = static_cast<std::uint16_t>(D(2010, 12, 31));  // a Friday
    TKovraWorkFileModel::TIndication folder;
    // An entry with these flags becomes a folder row, as the IsFolder check below confirms.
    folder.Flags = 16;
    folder.Text = "价格";
    folder.Depth = 1;
    folder.TableName = "T";
    TNode* f = m.AddANode(folder);
    TKovraWorkFileModel::TIndication series;
    series.Id = 42;
    series.Text = "周度";
    // The entry holds a pointer, so the record has to outlive the call. Its HasData is still zero
    // here, and the added series is expected to have it set.
    series.Props = &weekly;
    series.Depth = 2;
    series.ParentId = 7;
    TNode* s = m.AddANode(series);
    // Placement follows from the call before, so the order of the calls matters: depth 2 after a
    // folder of depth 1 goes inside it, an equal depth stays beside the last row, and depth 1
    // returns to the top level.
    EXPECT_EQ(s->Parent, f) << "a deeper indicator goes into the folder above";
    series.Id = 43;
    TNode* t = m.AddANode(series);
    EXPECT_EQ(t->Parent, f) << "a sibling in the catalogue is a sibling here";
    series.Depth = 1;
    // The Id 43 is added a second time and still yields a row, so repeated indicators are not
    // refused.
    EXPECT_EQ(m.AddANode(series)->Parent, nullptr);
    const TZrKovraSeriesInfo5& info = s->Data->SeriesInfo();
    EXPECT_EQ(testkit::byCopy(info.Id), 42);
    EXPECT_EQ(info.Props.HasData, 1);
    EXPECT_EQ(FieldText(info.Description), platform::text::utf8ToCp936("周度"));
    // For a weekly series the weekday comes from its end date, counted from Monday as 0.
    EXPECT_EQ(s->Data->ParamsData.ADay(), 4) << "Friday is weekday 4";
    EXPECT_EQ(f->Data->SeriesInfo().IsFolder, 1);
    EXPECT_EQ(m.GetDefaultFileName(), "T");
    series.OwnerId = 5;
    // An owner other than zero moves the series to database 99, whatever the entry says otherwise.
    EXPECT_EQ(m.AddANode(series)->Data->SeriesInfo().DBId, 99) << "a user indicator";
}
