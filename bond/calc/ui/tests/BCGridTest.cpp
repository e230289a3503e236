// The calculator grid: cells from the configuration, the request command,
// typed text input with its null markers, radio cells, answers into cells
// and list columns, the editors' rules and stores, and the drawing of
// bands, radio cells, combos, locks and edited cells (a picture).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <cfloat>
#include <cstring>

#include "bond/base/ui/ufrmB1DM.h"
#include "bond/calc/ui/uZrBCGrid.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/gfx/Bitmap.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/TempDir.h"

namespace {

using namespace bond::calc;
using namespace bond::calc::ui;
namespace b = bond::base;
namespace broker = screener::broker;

// Gives the bytes of v as they lie in memory, the form in which a numeric column's value is put
// into an answer: raw(3.25) is a string of eight bytes. T must be trivially copyable for memcpy.
// The result may hold zero bytes, so its length tells where it ends, not a terminator.
template <class T>
std::string raw(T v) {
    std::string s(sizeof(T), '\0');
    std::memcpy(s.data(), &v, sizeof(T));
    return s;
}

// A report of one record per column (or several for list columns).
struct Answer {
    // Kept beside the response because ApplyAnswer and GetResponseColumnText take the column names
    // as a list of their own. Add appends to both, so names[i] and Columns[i] are the same column.
    TStringList names;
    broker::TPelmoResponse response;
    Answer() { response.Report = std::make_unique<broker::TPelmoReport>(); }
    // Returns the answer itself so that calls chain, one per column. The values go in as given:
    // plain text for qdtString, raw() bytes for qdtDouble. The caller gives the columns of one
    // answer equally many values, since the n-th values together make the n-th record.
    Answer& Add(const std::string& AName, broker::TPelmoDataType AType, std::vector<std::string> AValues) {
        names.push_back(AName);
        auto c = std::make_unique<broker::TPelmoReportColumn>();
        c->DataType = AType;
        c->ColumnName = AName;
        c->DataValues = std::move(AValues);
        response.Report->Columns.push_back(std::move(c));
        return *this;
    }
};

// The attributes the tests lean on: r='0' lets a cell be typed in and sent, ct chooses its editor,
// dt its type, df the decimals, and he='1' closes it while it is empty. In dl commas part the
// choices; for sub they part sub-lists whose items are parted by semicolons. cc on kind names the
// cells that follow its choice, cs on sub names the combo it follows.
const char* kInputs =
    "<g c='BC2' ard='0'><B n='输入'>"
    "<C c='项目' n='k'><N n='name' v='债券'/><N n='price'/></C>"
    "<C c='值' n='v' t='' ><N n='code' r='0'/><N n='rate' r='0' dt='DOUBLE' df='2'/>"
    "<N n='kind' ct='COMBO' dl='固定,浮动' cc='dep,sub'/><N n='dep' r='0' dt='INTEGER'/>"
    "<N n='sub' ct='COMBO' dl='a;b,c;d' cs='kind'/><N n='day' ct='DATE'/><N n='when' ct='DATE' dt='DATETIME'/>"
    "<N n='n' ct='SPIN' dt='INTEGER'/><N n='f' r='0' dt='FLOAT'/><N n='hidden' r='0' he='1' dt='DOUBLE'/>"
    "<N n='flag' r='0' he='1' dt='BOOL'/><N n='calc' calc='1'/></C>"
    "</B></g>";

// gtest builds the fixture anew for each test, so every test of it starts from a freshly laid out
// kInputs and no edit or answer carries over.
struct Grid : ::testing::Test {
    TZrBCGrid grid;
    void SetUp() override {
        grid.Name = "BC2BaseInfo";
        grid.LoadFromStream(kInputs);
    }
    // AName must be a cell of the current layout: the expectation reports a miss by name but does
    // not stop, and the pointer is dereferenced next. The reference is looked up anew at each
    // call, so it is right after a reload too.
    TZrBCGridCellInfo& Cell(const std::string& AName) {
        TZrBCGridCellInfo* c = grid.FindCellInfoByName(AName);
        EXPECT_NE(c, nullptr) << AName;
        return *c;
    }
};

// Four parts of the command's form are fixed here: which cells become parameters, the Type key,
// the flags in modified, and the joining of values. Type is 1 for plain cells, 2 for the nested
// request of a grid with Calc set, and absent for a grid of list columns alone.
TEST_F(Grid, TheCommandCarriesTheSendableCells) {
    EXPECT_FALSE(grid.AutoRequestData);
    // Nothing sendable: only the report, the type and the code.
    TZrBCGrid empty;
    // Cell a has no r='0' and so is no parameter. With no parameter at all the keys params,
    // modified and values are left out, not written without a value.
    empty.LoadFromStream("<g c='R'><B><C n='k'><N n='a'/></C></B></g>");
    empty.SetZelmCode("C");
    EXPECT_EQ(empty.BuildCommandStr(false), "report name=R Type=1 zelmcode=C");
    EXPECT_EQ(empty.Command(), "report name=R Type=1 zelmcode=C");
    TZrBCGrid two;
    two.LoadFromStream("<g c='R'><B><C n='k'><N n='a' r='0'/><N n='b' r='0'/><N n='x'/></C></B></g>");
    two.SetHasData(true);
    two.Calc = true;
    for (const auto& [name, text] : {std::pair{"a", "v1"}, {"b", "v2"}}) {
        // EnsureBCCellValue gives the cell the storage that SetBCCellText then fills. The text is
        // set behind the editors' back, so it leaves Changed as it was; the flag is set by hand
        // below.
        TZrBCGridCellInfo* c = two.FindCellInfoByName(name);
        ASSERT_TRUE(EnsureBCCellValue(*c));
        SetBCCellText(text, c);
    }
    // Marks a alone. The flags follow the order of params, one for each: params=a,b gives
    // modified=1,0.
    two.FindCellInfoByName("a")->Changed = true;
    EXPECT_EQ(two.BuildCommandStr(true), "report name=R Type=2 params=a,b modified=1,0 values=v1,v2");
    EXPECT_EQ(two.Command(), "");  // a nested request is not kept
    // A list column: one parameter, its rows' values apart by ";".
    TZrBCGrid list;
    list.LoadFromStream("<g c='L'><B><C n='codes' u='1' t='COMBO' dt='INTEGER'><N r='0'/><N r='0'/></C></B></g>");
    list.SetHasData(true);
    for (int r = 0; r < 2; ++r) {
        TZrBCGridCellInfo* c = list.CellAt(list.Nodes().GetNode(r), 0);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(EnsureBCCellValue(*c));
        SetBCCellText(std::to_string(r + 1), c);
    }
    // Marks the second row alone. A list column takes one comma field in each key and its rows are
    // joined inside it by semicolons, so the two rows give modified=0;1 and values=1;2 for the
    // single parameter codes.
    list.CellAt(list.Nodes().GetNode(1), 0)->Changed = true;
    EXPECT_EQ(list.BuildCommandStr(false), "report name=L params=codes modified=0;1 values=1;2");
    // Commands may be extended by their frame.
    list.OnModifyCommand = [](TZrBCGrid&, std::string& c, bool) { c += " tax=1"; };
    EXPECT_EQ(list.BuildCommandStr(false), "report name=L params=codes modified=0;1 values=1;2 tax=1");
}

TEST(GridCommand, TextsGoIntoTheCommandOnlyAsValues) {
    // Typed texts, a code and a configured name that would add keys, split
    // the lists or end a nested request are sent empty; the rest as they are.
    TZrBCGrid g;
    g.LoadFromStream(
        "<g c='R'><B><C n='k'><N n='a' r='0'/><N n='b c' r='0'/><N n='d' r='0'/></C>"
        "<C n='l' u='1'><N r='0'/><N r='0'/></C></B></g>");
    g.SetZelmCode("080025.IB zelmcode=X");  // before the values: a new code clears them
    // Each entry breaks a different rule: the text of a has a blank and an equals sign and would
    // read as another key, the text of d has the bracket that ends a nested request, and for "b c"
    // it is the name that has a blank while the text is good.
    const std::vector<std::pair<std::string, std::string>> texts = {{"a", "x y=1"}, {"b c", "ok"}, {"d", "2]"}};
    for (const auto& [name, text] : texts) {
        TZrBCGridCellInfo* c = g.FindCellInfoByName(name);
        ASSERT_TRUE(c && EnsureBCCellValue(*c)) << name;
        SetBCCellText(text, c);
    }
    // The list column is the second one, so its cells are at index 1 of the rows that also hold a
    // and "b c". The text 1;2 in the first row would read as two rows, while 3 in the second is
    // fine.
    for (int r = 0; r < 2; ++r) {
        TZrBCGridCellInfo* c = g.CellAt(g.Nodes().GetNode(r), 1);
        ASSERT_TRUE(c && EnsureBCCellValue(*c));
        SetBCCellText(r == 0 ? "1;2" : "3", c);
    }
    // What is refused leaves its separator behind, so the keys still line up: four fields in
    // params with the second blank, four in modified, and in values nothing for a, ok for "b c",
    // nothing for d and ;3 for the list. The code with a second key in it leaves no zelmcode key
    // at all.
    EXPECT_EQ(g.BuildCommandStr(false), "report name=R Type=1 params=a,,d,l modified=0,0,0,0;0 values=,ok,,;3");
    g.SetZelmCode("080025.IB");
    // Only the key is looked for, with a blank on both sides, because the new code has cleared the
    // values and the rest of the command is no longer the one above.
    EXPECT_NE(g.BuildCommandStr(false).find(" zelmcode=080025.IB "), std::string::npos);
}

// A text that does not fit the type leaves the value alone, and the marker － (full-width, not the
// ASCII minus) stores the type's null. The table covers the shown texts, the part after it the
// stored numbers.
TEST_F(Grid, TypedTextAndEachTypesNullMarker) {
    struct Case {
        const char* type;
        const char* text;
        const char* shown;
    };
    // Each case gets a new cell, which shows － until a text is taken. So － after "x", "+-5" or
    // "0x10" means that the text was refused. " +2.5 " is accepted: blanks around the number and a
    // leading plus do no harm, a second sign does.
    for (const Case& c : std::initializer_list<Case>{{"INTEGER", "－", "－"},
                                                     {"INTEGER", "42", "42"},
                                                     {"INTEGER", "x", "－"},  // unchanged
                                                     {"INTEGER", "+-5", "－"},
                                                     {"DOUBLE", "+-5", "－"},
                                                     {"DOUBLE", "0x10", "－"},
                                                     {"DOUBLE", " +2.5 ", "2.50"},
                                                     {"FLOAT", "－", "－"},
                                                     {"DOUBLE", "1234.5", "1,234.50"},
                                                     {"CHAR8DATE", "20240310", "2024-03-10"},
                                                     {"CHAR8DATE", "－", "－"},
                                                     {"WORD", "－", "－"},
                                                     {"BOOL", "True", "True"},
                                                     {"STRING", "文字", "文字"}}) {
        TZrBCGridCellInfo cell;
        cell.DataType = b::StrToB1DataType(c.type);
        // Only the DOUBLE cases get a format, two decimals with the thousands grouped, which is
        // why 1234.5 comes back as 1,234.50 and 2.5 as 2.50.
        if (cell.DataType == b::b1dtDouble)
            cell.ADataFormat = b::MakeB1FloatFormat("2", cell.DataType);
        ASSERT_TRUE(EnsureBCCellValue(cell));
        SetBCCellText(c.text, &cell);
        EXPECT_EQ(GetBCCellText(&cell), c.shown) << c.type << " " << c.text;
    }
    TZrBCGridCellInfo i;
    i.DataType = b::b1dtInteger;
    ASSERT_TRUE(EnsureBCCellValue(i));
    // A real value goes in first, so the marker has something to replace. Null has no flag of its
    // own: it is the largest number of the type, 2147483647 here and FLT_MAX for the float below,
    // and a cell holding that number counts as empty.
    SetBCCellText("7", &i);
    SetBCCellText("－", &i);
    EXPECT_EQ(i.Data->As<std::int32_t>(), 2147483647);
    i.HideOnEmpty = true;
    EXPECT_TRUE(IsBCCellValueHidden(&i));
    TZrBCGridCellInfo f;
    f.DataType = b::b1dtFloat;
    ASSERT_TRUE(EnsureBCCellValue(f));
    SetBCCellText("1.5", &f);
    SetBCCellText("－", &f);
    EXPECT_EQ(f.Data->As<float>(), FLT_MAX);
}

// What the layout leaves out is filled by rules: a cell without r is read-only, yet the combo kind
// is not; a cell without dt is a string, yet one with ct DATE gets a date type.
TEST_F(Grid, ConfiguredCellsAndTheirEditors) {
    EXPECT_TRUE(Cell("name").ReadOnly);
    EXPECT_EQ(Cell("name").Text, "债券");
    EXPECT_FALSE(Cell("kind").ReadOnly);
    EXPECT_EQ(Cell("kind").DataType, b::b1dtString);
    EXPECT_EQ(Cell("day").DataType, b::b1dtChar8Date);
    EXPECT_EQ(Cell("rate").ADataFormat, "###,###,###,##0.00");
    // 1 is the state before an answer has spoken of rights. 0 means that the value is withheld,
    // which the view draws as a lock.
    EXPECT_EQ(Cell("rate").CellPrivilege, 1);
    // Goes from a cell's name to the grid coordinates that CellEditor wants: the cell's Index
    // gives its column, and NCToCell turns node and column into column and row. The return value
    // only says that the place was resolved; whether the cell may be edited comes back in
    // AEditable, so the read-only name still returns true.
    auto editor = [&](const std::string& AName, TZrBCEditKind& AKind, bool& AEditable) {
        TZrBCGridCellInfo& c = Cell(AName);
        int col = -1, row = -1;
        grid.NCToCell(c.Node, grid.Columns().GetColumn(static_cast<int>(c.Index)), col, row);
        return grid.CellEditor(col, row, AKind, AEditable);
    };
    TZrBCEditKind kind = bekNormal;
    // Starts as true, so that the false after the first call must have been written by CellEditor.
    bool editable = true;
    ASSERT_TRUE(editor("name", kind, editable));
    EXPECT_FALSE(editable);
    ASSERT_TRUE(editor("kind", kind, editable));
    EXPECT_TRUE(editable);
    EXPECT_EQ(kind, bekCombo);
    // Hidden while empty: no editor; a Boolean is always empty.
    ASSERT_TRUE(EnsureBCCellValue(Cell("hidden")));
    ASSERT_TRUE(editor("hidden", kind, editable));
    EXPECT_FALSE(editable);
    SetBCCellText("1.5", &Cell("hidden"));
    ASSERT_TRUE(editor("hidden", kind, editable));
    EXPECT_TRUE(editable);
    ASSERT_TRUE(EnsureBCCellValue(Cell("flag")));
    SetBCCellText("True", &Cell("flag"));
    ASSERT_TRUE(editor("flag", kind, editable));
    EXPECT_FALSE(editable);
}

// The commit methods are called here without a view or a widget, with the text an editor would
// hand over. They store the value, set the marks and call OnChanging once for a real change.
TEST_F(Grid, EditorsStoreTheirValuesAndMarkTheCells) {
    int queried = 0;
    grid.OnChanging = [&](TZrBCGrid&) { ++queried; };
    // Unchanged text stores nothing and asks nothing.
    grid.CommitText(&Cell("code"), "");
    EXPECT_FALSE(Cell("code").Changed);
    EXPECT_EQ(queried, 0);
    grid.CommitText(&Cell("code"), "010107.IB");
    EXPECT_EQ(GetBCCellText(&Cell("code")), "010107.IB");
    // The two marks serve different ends: Changed goes into the command's modified list, while
    // Edited protects the user's text from an answer that does not update.
    EXPECT_TRUE(Cell("code").Changed && Cell("code").Edited && grid.isChanged());
    EXPECT_EQ(queried, 1);
    // A combo change refreshes its dependants: a plain cell gets 1, a combo
    // the first item of its new sub-list.
    grid.CommitCombo(&Cell("kind"), "浮动");
    EXPECT_EQ(GetBCCellText(&Cell("dep")), "1");
    EXPECT_TRUE(Cell("dep").Changed);
    // 浮动 is item 1 of 固定,浮动, so sub moves to sub-list 1 of a;b,c;d. That one holds c and d, and c,
    // its first item, becomes the cell's text.
    EXPECT_EQ(Cell("sub").Info->SubListIndex, 1);
    EXPECT_EQ(GetBCCellText(&Cell("sub")), "c");
    EXPECT_EQ(grid.GetComboSourceIndex("kind"), 1);
    EXPECT_EQ(grid.ComboItems(Cell("sub")), (std::vector<std::string>{"c", "d"}));
    // The spin editor stores its value.
    grid.CommitSpin(&Cell("n"), "12");
    EXPECT_EQ(Cell("n").Data->As<std::int32_t>(), 12);
    EXPECT_TRUE(Cell("n").Changed);
    // A date-time takes the new day and keeps its time.
    ASSERT_TRUE(EnsureBCCellValue(Cell("when")));
    SetBCCellText("45000.75", &Cell("when"));
    grid.CommitDate(&Cell("when"), 45100);
    // A date-time is a count of days with the time as the fraction: 45000.75 is 18:00 on day
    // 45000. The commit replaces the whole part alone and gives 45100.75.
    EXPECT_DOUBLE_EQ(Cell("when").Data->As<double>(), 45100.75);
    // This date type stores the bare day number in sixteen bits, so there is no time of day to
    // keep.
    grid.CommitDate(&Cell("day"), 45100);
    EXPECT_EQ(Cell("day").Data->As<std::uint16_t>(), 45100);
}

// With rt='2' two radio cells may be checked at once. ClearCellRadioState makes room for one more
// check: a and b stand together, and the call for c drops a but leaves b. Without rt, as in the
// second grid, a single check is allowed.
TEST(GridRadio, TheThirdCheckOfADoubleGridUnchecksTheFirst) {
    TZrBCGrid grid;
    grid.LoadFromStream(
        "<g rt='2'><B><C n='k'><N n='a' radio='1' r='0'/><N n='b' radio='1' r='0'/>"
        "<N n='c' radio='1' r='0'/></C></B></g>");
    // The order matters: the call is given the cell about to be checked and clears others in its
    // favour, and the check itself is then set by the caller.
    auto check = [&](const char* n) {
        TZrBCGridCellInfo* c = grid.FindCellInfoByName(n);
        grid.ClearCellRadioState(c);
        c->Checked = true;
    };
    check("a");
    check("b");
    check("c");
    EXPECT_FALSE(grid.FindCellInfoByName("a")->Checked);
    EXPECT_TRUE(grid.FindCellInfoByName("b")->Checked);
    EXPECT_TRUE(grid.FindCellInfoByName("c")->Checked);
    TZrBCGrid normal;
    normal.LoadFromStream(
        "<g><B><C n='k'><N n='a' radio='1' r='0' checked='1'/><N n='b' radio='1' r='0'/></C></B></g>");
    // b is not checked here at all. The call alone already drops the check that a had from its
    // layout.
    normal.ClearCellRadioState(normal.FindCellInfoByName("b"));
    EXPECT_FALSE(normal.FindCellInfoByName("a")->Checked);
}

// The last argument of ApplyAnswer decides about cells the user has edited: with false they keep
// their text, with true the answer replaces it and takes the Edited mark away.
TEST_F(Grid, AnswersFillCellsKeepingEditsUnlessTheyUpdate) {
    grid.CommitText(&Cell("code"), "MINE");
    Answer a;
    a.Add("code", broker::qdtString, {"THEIRS"})
        .Add("rate", broker::qdtDouble, {raw(3.25)})
        .Add("v", broker::qdtString, {platform::text::utf8ToCp936("新标题")});
    // One right per column in the order of names, so the 0 withholds rate. Its value is stored all
    // the same: the cell's text is 3.25 while its CellPrivilege is 0, and hiding it is left to the
    // drawing.
    a.response.Report->FIndicaRights = {1, 0, 1};
    grid.ApplyAnswer(a.names, a.response, false);
    EXPECT_EQ(GetBCCellText(&Cell("code")), "MINE");
    EXPECT_EQ(GetBCCellText(&Cell("rate")), "3.25");
    EXPECT_EQ(Cell("rate").CellPrivilege, 0);
    // v is the name of a column and not of a cell, so its value becomes the column's caption.
    // Texts arrive in code page 936 and are UTF-8 once they are in the grid.
    EXPECT_EQ(grid.Columns().GetColumn(1)->Caption, "新标题");
    // The commit had set this mark. The answer takes it away although MINE stays, so the next
    // command no longer reports the cell as modified.
    EXPECT_FALSE(Cell("code").Changed);
    Answer again;
    again.Add("code", broker::qdtString, {"THEIRS"});
    grid.ApplyAnswer(again.names, again.response, true);
    EXPECT_EQ(GetBCCellText(&Cell("code")), "THEIRS");
    EXPECT_FALSE(Cell("code").Edited);
    grid.AnswerApplied();
    EXPECT_TRUE(grid.HasData());
    // Read from the answer and not from the cell, so the cell's two decimals do not apply: 3.2500
    // here against 3.25 above. An unknown name or a missing name list is no error; both calls
    // still return a text.
    EXPECT_EQ(GetResponseColumnText("rate", &a.names, &a.response), "3.2500");
    EXPECT_EQ(GetResponseColumnText("none", &a.names, &a.response), "");
    EXPECT_EQ(GetResponseColumnText("rate", nullptr, &a.response), "");
    // List columns take one row per record, with rights per column and row.
    TZrBCGrid list;
    list.LoadFromStream("<g><B><C n='no' no='1' u='1'/><C n='code' u='1'/><C n='px' u='1' dt='DOUBLE'/></B></g>");
    Answer rows;
    rows.Add("code", broker::qdtString, {"A", "B", "C"}).Add("px", broker::qdtDouble, {raw(1.0), raw(2.0), raw(3.0)});
    // One right per record this time: the 0 withholds the whole second row, its price included.
    // ApplyAnswer takes this list out of the report, so it is gone from the response afterwards.
    rows.response.Report->FZelmcodeRights = {1, 0, 1};
    list.ApplyAnswer(rows.names, rows.response, false);
    ASSERT_EQ(list.Nodes().Count(), 3);
    EXPECT_EQ(GetBCCellText(list.CellAt(list.Nodes().GetNode(2), 1)), "C");
    EXPECT_EQ(list.CellAt(list.Nodes().GetNode(1), 2)->CellPrivilege, 0);
    // No column of the answer fills no: the grid counts it from the row, 3 for the third. The
    // variant's type follows the column, a 64-bit integer for the number and a double for px.
    EXPECT_EQ(std::get<std::int64_t>(list.GetGridCellValue(list.Columns().GetColumn(0), list.Nodes().GetNode(2))), 3);
    EXPECT_DOUBLE_EQ(std::get<double>(list.GetGridCellValue(list.Columns().GetColumn(2), list.Nodes().GetNode(0))),
                     1.0);
    EXPECT_TRUE(rows.response.Report->FZelmcodeRights.empty());
}

TEST(GridAnswers, AListAnswerOfMoreRowsThanTheProgramAllowsIsRefusedWhole) {
    TZrBCGrid list;
    list.LoadFromStream("<g><B><C n='code' u='1'/><C n='px' u='1' dt='DOUBLE'/></B></g>");
    auto answer = [](int ARows) {
        auto a = std::make_unique<Answer>();
        std::vector<std::string> codes, prices;
        for (int r = 0; r < ARows; ++r) {
            codes.push_back("C" + std::to_string(r));
            prices.push_back(raw(double(r)));
        }
        a->Add("code", broker::qdtString, codes).Add("px", broker::qdtDouble, prices);
        return a;
    };
    // The limit holds for the whole program, so a guard sets it to 4 and puts the default back
    // when the test is left, also by an ASSERT or an exception. Otherwise later tests would be
    // held to four rows.
    struct TCap {
        TCap() { b::SetB1AnswerListRows(4); }
        ~TCap() { b::SetB1AnswerListRows(b::kDefaultB1AnswerListRows); }
    } cap;
    const auto four = answer(4);
    // Exactly as many rows as the limit are accepted.
    list.ApplyAnswer(four->names, four->response, false);
    ASSERT_EQ(list.Nodes().Count(), 4);
    const auto five = answer(5);
    // The fifth row makes the answer too long, and it is refused before the grid is touched. Both
    // answers begin with C0 to C3, so it is the count that shows that no new row got in.
    EXPECT_THROW(list.ApplyAnswer(five->names, five->response, false), EReadError);
    EXPECT_EQ(list.Nodes().Count(), 4) << "what was shown stays";
    EXPECT_EQ(GetBCCellText(list.CellAt(list.Nodes().GetNode(3), 0)), "C3");
}

TEST_F(Grid, APictureOfBandsRadioCellsACombosALockAndAnEditedCell) {
    TZrBCGridView view;
    view.resize(420, 330);
    TZrBCGrid& g = view.bcGrid();
    g.SetIsShowBand(true);
    g.LoadFromStream(
        "<g c='BC2' bc='clWhite' sb='1' aw='true'><B n='输入参数'><C c='项目' n='k' s='40'><N n='a' v='票面利率'/>"
        "<N n='b' v='计息方式'/><N n='c' v='到期收益率'/><N n='d' v='全价'/></C>"
        "<C c='数值' n='v' s='60'><N n='rate' r='0' dt='DOUBLE' df='2' radio='1' checked='1'/>"
        "<N n='kind' ct='COMBO' dl='固定,浮动' v='固定'/><N n='ytm' dt='DOUBLE' nbc='$00E0FFFF'/>"
        "<N n='px' r='0' dt='DOUBLE' radio='1'/></C></B></g>");
    ASSERT_TRUE(EnsureBCCellValue(*g.FindCellInfoByName("rate")));
    g.CommitText(g.FindCellInfoByName("rate"), "3.5");
    // Set directly here, where an answer's rights would set it. ytm has been given no value, so
    // the lock is drawn for the missing right alone.
    g.FindCellInfoByName("ytm")->CellPrivilege = 0;
    g.CommitText(g.FindCellInfoByName("px"), "101.25");
    view.refresh();
    // The view is not shown in this test: paintNow draws straight into its surface, and the pixels
    // are read from there.
    view.paintNow();
    const gfx::Bitmap& bmp = view.surface();
    // The lock (image 6 of the bond marks, not text) stands where the
    // withheld value is: every opaque pixel of it at one place in the cell.
    const auto lockPixels = [&](const gfx::Bitmap& ABitmap) {
        const gfx::ImageList& marks = bond::base::ui::B1GridImages();
        const gfx::Bitmap* lock = marks.image(6);
        int col = -1, row = -1;
        g.NCToCell(g.FindCellInfoByName("ytm")->Node, g.Columns().GetColumn(1), col, row);
        const gfx::Rect cell = g.CellRect(col, row);
        // Where in the cell the mark is drawn is not assumed: every offset at which it fits whole
        // is tried and the best count of equal pixels kept. Pixels of the transparent colour are
        // left out, since the cell's ground shows there. A cell smaller than the mark gives 0.
        int best = 0;
        for (int oy = cell.top; oy + lock->height() <= cell.bottom; ++oy)
            for (int ox = cell.left; ox + lock->width() <= cell.right; ++ox) {
                int same = 0;
                for (int y = 0; y < lock->height(); ++y)
                    for (int x = 0; x < lock->width(); ++x)
                        same += lock->pixel(x, y) != marks.transparentColor() &&
                                ABitmap.pixel(ox + x, oy + y) == lock->pixel(x, y);
                best = std::max(best, same);
            }
        return best;
    };
    int opaque = 0;
    for (int y = 0; y < bond::base::ui::B1GridImages().height(); ++y)
        for (int x = 0; x < bond::base::ui::B1GridImages().width(); ++x)
            opaque += bond::base::ui::B1GridImages().image(6)->pixel(x, y) !=
                      bond::base::ui::B1GridImages().transparentColor();
    // Guards the comparison below: with an image of almost no opaque pixels a full match would
    // prove nothing.
    ASSERT_GT(opaque, 10);
    EXPECT_EQ(lockPixels(bmp), opaque);
    std::filesystem::create_directories("bond_calc_pictures");
    // The QImage borrows the bitmap's memory and copies nothing, so bmp has to live until the save
    // is done. A pixel takes four bytes, hence the line length of width times 4, and RGB32 ignores
    // the fourth.
    const QImage image(reinterpret_cast<const uchar*>(bmp.bits()), bmp.width(), bmp.height(), bmp.width() * 4,
                       QImage::Format_RGB32);
    EXPECT_TRUE(image.save("bond_calc_pictures/bc_grid.png"));
    // The rights hint shows over the locked cell only.
    std::vector<bool> shown;
    // Called only when the hint's state changes, so three moves give two entries: true on entering
    // the locked cell, nothing for the move within it, false on the cell below.
    g.onRightsHint = [&](bool AShow, int, int, const std::string&) { shown.push_back(AShow); };
    int col = -1, row = -1;
    g.NCToCell(g.FindCellInfoByName("ytm")->Node, g.Columns().GetColumn(1), col, row);
    const gfx::Rect r = g.CellRect(col, row);
    g.HintMouseMove(r.left + 5, r.top + 5);
    g.HintMouseMove(r.left + 6, r.top + 6);  // the same cell: nothing new
    const gfx::Rect r2 = g.CellRect(col, row + 1);
    g.HintMouseMove(r2.left + 5, r2.top + 5);
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    // With the right the value shows, and no lock.
    g.FindCellInfoByName("ytm")->CellPrivilege = 1;
    view.refresh();
    view.paintNow();
    // Ground and text can equal some of the mark's pixels by chance, so its absence is tested as
    // less than half of them, not as none.
    EXPECT_LT(lockPixels(view.surface()), opaque / 2);
}

TEST(GridView, TheCellsOwnEditorsOpenTakeKeysAndStore) {
    TZrBCGridView view;
    view.resize(400, 300);
    view.show();
    TZrBCGrid& g = view.bcGrid();
    g.AutoRequestData = false;
    g.LoadFromStream(
        "<g aw='true' ard='0'><B><C n='k' s='40'><N n='a' v='代码'/><N n='b' v='方式'/><N n='c' v='期数'/>"
        "</C><C n='v' s='60'><N n='code' r='0'/><N n='kind' ct='COMBO' dl='固定,浮动'/>"
        "<N n='n' ct='SPIN' dt='INTEGER'/></C></B></g>");
    view.refresh();
    // Works out the cell's rectangle at each call and clicks inside it. One click does two things:
    // it leaves the cell being edited, which stores its value, and opens the editor of the new
    // one.
    auto click = [&](const std::string& AName) {
        TZrBCGridCellInfo* c = g.FindCellInfoByName(AName);
        int col = -1, row = -1;
        g.NCToCell(c->Node, g.Columns().GetColumn(static_cast<int>(c->Index)), col, row);
        const gfx::Rect r = g.CellRect(col, row);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(r.left + 30, r.top + 5));
    };
    click("code");
    // The widget's type follows the cell: a line edit for plain text, a combo box for COMBO, a
    // spin box for SPIN. qobject_cast gives null for any other type, so the assertion checks the
    // kind as well as the presence.
    auto* edit = qobject_cast<QLineEdit*>(view.currentEditor());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "010107.IB");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(GetBCCellText(g.FindCellInfoByName("code")), "010107.IB");
    EXPECT_TRUE(g.FindCellInfoByName("code")->Edited);
    click("kind");
    auto* combo = qobject_cast<QComboBox*>(view.currentEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    combo->setCurrentIndex(1);
    click("n");  // the combo commits as its cell is left
    EXPECT_EQ(GetBCCellText(g.FindCellInfoByName("kind")), "浮动");
    auto* spin = qobject_cast<QSpinBox*>(view.currentEditor());
    ASSERT_NE(spin, nullptr);
    spin->setValue(12);
    click("code");
    EXPECT_EQ(g.FindCellInfoByName("n")->Data->As<std::int32_t>(), 12);
    // An answer while the editor is open and unchanged shows in it.
    Answer a;
    a.Add("code", broker::qdtString, {"NEW.IB"});
    // The update flag has to be true, because code was edited above and would otherwise keep its
    // text. The editor is fetched again afterwards, as the first line edit belonged to an editing
    // that has ended.
    g.ApplyAnswer(a.names, a.response, true);
    edit = qobject_cast<QLineEdit*>(view.currentEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().toStdString(), "NEW.IB");
}

// A grid scrolls only in a direction that has a scroll bar: a wheel or
// the keys in another direction leave the first rows and columns in view.
TEST(GridView, ItScrollsOnlyWhereItHasAScrollBar) {
    TZrBCGridView view;
    // Far too small for the 30 rows and 8 columns made below. The grid must have more to show than
    // fits, or the first row and column would stay in place with or without scroll bars.
    view.resize(160, 90);
    view.show();
    TZrBCGrid& g = view.bcGrid();
    g.AutoRequestData = false;
    std::string cells;
    for (int r = 0; r < 30; ++r)
        cells += "<N n='r" + std::to_string(r) + "' v='" + std::to_string(r) + "'/>";
    std::string columns;
    for (int c = 0; c < 8; ++c)
        columns += "<C n='c" + std::to_string(c) + "' s='60'>" + cells + "</C>";
    g.LoadFromStream("<g ard='0'><B>" + columns + "</B></g>");
    view.refresh();
    QApplication::processEvents();
    // The deltas are in eighths of a degree and a wheel notch is 120, so -480 is four notches,
    // down for ADy and to the right for ADx. The events are processed before returning, so the
    // positions can be read at once.
    const auto wheel = [&](int ADx, int ADy) {
        QWheelEvent e(QPointF(40, 40), view.viewport()->mapToGlobal(QPointF(40, 40)), QPoint(), QPoint(ADx, ADy),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &e);
        QApplication::processEvents();
    };
    // The fixed rows and columns do not scroll, so in an unscrolled grid the first movable row and
    // column have these numbers, not 0.
    const int top = g.FixedRows(), left = g.FixedCols();
    ASSERT_EQ(view.ScrollBars(), TBCScrollBars::None);
    wheel(0, -480);
    wheel(-480, 0);
    EXPECT_EQ(g.TopRow(), top);
    EXPECT_EQ(g.LeftCol(), left);
    view.setFocus();
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(g.TopRow(), top) << "the keys move the cell, not the rows";

    view.SetScrollBars(TBCScrollBars::Vertical);
    wheel(0, -480);
    EXPECT_GT(g.TopRow(), top);
    wheel(-480, 0);
    EXPECT_EQ(g.LeftCol(), left);
    view.SetScrollBars(TBCScrollBars::Horizontal);
    EXPECT_EQ(g.TopRow(), top) << "the rows back once the bar goes";
    wheel(-480, 0);
    EXPECT_GT(g.LeftCol(), left);
    wheel(0, -480);
    EXPECT_EQ(g.TopRow(), top);
    view.SetScrollBars(TBCScrollBars::Both);
    wheel(0, -480);
    EXPECT_GT(g.TopRow(), top);
    // Still moved from the time of the horizontal bar: adding the second bar resets nothing,
    // whereas taking a bar away brings its direction back to the start.
    EXPECT_GT(g.LeftCol(), left);
}

TEST(GridView, AMemoNearTheScreensRightEdgeMovesLeft) {
    TZrBCGridView view;
    const QRect screen = view.screen()->geometry();
    // Puts the view's left edge 150 pixels before the right edge of the screen, so a memo opened
    // at the cell has little room to its right.
    view.setGeometry(screen.right() - 150, screen.top() + 10, 140, 200);
    view.show();
    TZrBCGrid& g = view.bcGrid();
    g.LoadFromStream("<g aw='true'><B><C n='k'><N n='note' ct='MEMO' dt='MEMO' r='1'/></C></B></g>");
    TZrBCGridCellInfo* c = g.FindCellInfoByName("note");
    ASSERT_TRUE(EnsureBCCellValue(*c));
    SetBCCellText("a long remark", c);
    view.refresh();
    int col = -1, row = -1;
    g.NCToCell(c->Node, g.Columns().GetColumn(0), col, row);
    const gfx::Rect r = g.CellRect(col, row);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(r.left + 10, r.top + 5));
    auto* memo = qobject_cast<QPlainTextEdit*>(view.currentEditor());
    ASSERT_NE(memo, nullptr);
    // Read-only by r='1', yet the click opens it: a memo's editor also serves to read a long text.
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->toPlainText().toStdString(), "a long remark");
    // The memo's own position is relative to its parent, so its corner is mapped to the screen
    // before the edges are compared. At least 4 pixels must stay free on the right.
    const QRect placed(memo->mapToGlobal(QPoint(0, 0)), memo->size());
    EXPECT_LE(placed.right(), screen.right() - 4);
}

}  // namespace
