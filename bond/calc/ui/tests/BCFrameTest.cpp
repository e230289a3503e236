// The base frames: nested requests of required grids, the comparison's
// rows, file and actions, and the comparison grid's workbook (read back by
// an independent reader).
#include <gtest/gtest.h>

#include <QAction>
#include <QTreeWidget>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/calc/ui/uZrBCGridExport.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "bond/calc/ui/ufrmBCBaseFrame.h"
#include "export/writers/ExportHost.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace {

using namespace bond::calc;
using namespace bond::calc::ui;
namespace bu = bond::base::ui;

// Opens nothing: the workbook stays where it was written.
class QuietHost : public exportwriters::IExportHost {
public:
    // Answering Ok at once keeps an export from waiting for a click when the tests run unattended.
    exportwriters::TMsgResult MessageBox(const std::string&, const std::string&, exportwriters::TMsgIcon,
                                         exportwriters::TMsgButtons) override {
        return exportwriters::TMsgResult::Ok;
    }
    // Recording the path instead of launching it lets a test count how many workbooks were handed
    // over for opening.
    void OpenDocument(const std::filesystem::path& AFile) override { opened.push_back(AFile); }
    std::vector<std::filesystem::path> opened;
};

// Redirects the process-wide dialog hooks and export host into the fixture's own members. A test
// sets `answer` and `chosen` before it triggers an action, then inspects `asked` and `host.opened`
// afterwards.
struct Frames : ::testing::Test {
    testkit::TempDir dir{"bcframes"};
    std::vector<std::string> asked;
    // The default declines every question, so a test that wants a confirmed action has to set this
    // to true first.
    bool answer = false;
    // What the save dialog reports as the picked file; it stays an empty path until a test assigns
    // one.
    std::filesystem::path chosen;
    QuietHost host;
    void SetUp() override {
        // The lambda captures `this`, so the hook is valid only while the fixture lives; TearDown
        // has to remove it.
        bu::B1UiHooks().MessageBox = [this](QWidget*, const std::string& AText, const std::string& ACaption,
                                            bu::TZrB1BoxKind) {
            // Caption first, then text, joined by a colon. Expectations on `asked` spell out the
            // whole string in this order.
            asked.push_back(ACaption + ":" + AText);
            return answer;
        };
        bu::B1UiHooks().SaveFile = [this](QWidget*, const bu::TZrB1SaveDialog&) { return chosen; };
        exportwriters::SetExportHost(&host);
    }
    // Both registrations refer to this fixture object. Leaving them in place would let a later
    // test call into destroyed members.
    void TearDown() override {
        bu::ResetB1UiHooks();
        exportwriters::SetExportHost(nullptr);
    }
};

// Column indexes matter to the tests below: 0 is the running number, 1 code, 2 ytm with two
// decimals (df='2'), 3 px and 4 now. The names code, ytm and px match cells of the calculator's
// input grid, while now has no counterpart there.
const char* kResults =
    "<g c='CMP'><B n='结果'><C c='序号' n='no' no='1' u='1'/><C c='代码' n='code' u='1' dt='STRING'/>"
    "<C c='收益率' n='ytm' u='1' dt='DOUBLE' df='2'/><C c='价格' n='px' u='1' dt='DOUBLE'/>"
    "<C c='日期' n='now' u='1' dt='CHAR8DATE'/></B></g>";

TEST_F(Frames, ARequestCarriesItsRequiredGridsNestedRequests) {
    TfrmZrBCBaseFrame frame;
    auto* inner = new QFrame(&frame);
    TZrBCGridView* a = frame.AddGridView(&frame, "A");
    TZrBCGridView* b = frame.AddGridView(inner, "B");  // inside another child
    TZrBCGridView* c = frame.AddGridView(&frame, "C");
    // The qg attribute lists required grids by report name, separated by commas. RB exists in this
    // frame and RX does not, so one entry resolves and the other must drop out of the request.
    a->bcGrid().LoadFromStream("<g c='RA' qg='RB,RX'><B><C n='k'><N n='x' r='0'/></C></B></g>");
    b->bcGrid().LoadFromStream("<g c='RB' qg='RC'><B><C n='k'><N n='y' r='0'/></C></B></g>");
    c->bcGrid().LoadFromStream("<g c='RC'/>");
    // Cleared so that the later check on the flag shows that nesting RB's request into RA's leaves
    // RB unchanged.
    b->bcGrid().SetIsChanged(false);
    EXPECT_EQ(frame.FindGridByReportName("RB"), &b->bcGrid());
    EXPECT_EQ(frame.FindGridByReportName("RX"), nullptr);
    const std::string command = a->bcGrid().BuildCommandStr(false);
    // RB's own requirement is not followed; RX is not there.
    EXPECT_EQ(command,
              "report name=RA Type=1 params=x modified=0 values=[report name=RB Type=1 params=y modified=0 values=]");
    EXPECT_FALSE(b->bcGrid().isChanged());
    // The grid keeps the request it built last, nested part included.
    EXPECT_EQ(a->bcGrid().Command(), command);
    EXPECT_EQ(TfrmZrBCBaseFrame::FindCellInfoInFrame(&frame, &a->bcGrid(), "y"), b->bcGrid().FindCellInfoByName("y"));
    // RB itself holds a cell named y, yet a lookup starting from RB finds nothing: the starting
    // grid's own cells are not part of the search.
    EXPECT_EQ(TfrmZrBCBaseFrame::FindCellInfoInFrame(&frame, &b->bcGrid(), "y"), nullptr);
}

TEST_F(Frames, TheComparisonsRowsFileAndActions) {
    TfrmCalcBase calc;
    TZrBCGridView* input = calc.AddGridView(&calc, "BC2BaseInfo");
    input->bcGrid().LoadFromStream(
        "<g c='BC2'><B><C n='k'><N n='code' r='0'/><N n='ytm' dt='DOUBLE'/>"
        "<N n='px' dt='DOUBLE'/></C></B></g>");
    TZrBCGrid& in = input->bcGrid();
    // px is left without a value on purpose; the first save below depends on that gap.
    for (const char* name : {"code", "ytm"}) {
        ASSERT_TRUE(EnsureBCCellValue(*in.FindCellInfoByName(name)));
    }
    SetBCCellText("010107.IB", in.FindCellInfoByName("code"));
    SetBCCellText("3.25", in.FindCellInfoByName("ytm"));
    TfrmBCCompare& cmp = *calc.CompareFrame();
    // Folder and name together form the result file's path, user/B1/BC/BC2Compare.xml, so both are
    // set before the layout is loaded.
    cmp.UserFolder = dir / "user";
    cmp.ChangeGridName("BC2Compare");
    EXPECT_EQ(cmp.ResultGrid().Name, "BC2CompareGrid");
    // A day serial with a fraction for the time of day: 45000 is 2023-03-15, and the .4 must not
    // show in the date cell.
    cmp.ResultGrid().Today = [] { return 45000.4; };
    cmp.ResultGrid().LoadFromStream(kResults);
    // Saved: the calculator's cells of the same names; "px" has no value
    // yet, so the copy stops there and "now" stays empty.
    cmp.actSaveResultList->trigger();
    ASSERT_EQ(cmp.ResultGrid().Nodes().Count(), 1);
    TZrBCGrid& res = cmp.ResultGrid();
    // Looks the node up by index on each call, so the helper stays usable after further rows are
    // added.
    auto at = [&](int r, int c) { return GetBCCellText(res.CellAt(res.Nodes().GetNode(r), c)); };
    EXPECT_EQ(at(0, 1), "010107.IB");
    EXPECT_EQ(at(0, 2), "3.25");
    EXPECT_EQ(at(0, 4), "");
    // With every value there, the row is whole and "now" is today.
    ASSERT_TRUE(EnsureBCCellValue(*in.FindCellInfoByName("px")));
    // The full-width dash is text in a DOUBLE column. It has to pass unchanged into the saved row
    // and, further down, into the file.
    SetBCCellText("－", in.FindCellInfoByName("px"));
    cmp.actSaveResultList->trigger();
    EXPECT_EQ(at(1, 3), "－");
    EXPECT_EQ(at(1, 4), "2023-03-15");
    // Saved rows count as an unsaved edit until they are written to the file.
    EXPECT_TRUE(cmp.Changedd());
    // Cancel keeps the rows.
    answer = false;
    cmp.actClearResult->trigger();
    EXPECT_EQ(asked.back(), "债券计算器:确定要清空所有已存结果么？");
    EXPECT_EQ(res.Nodes().Count(), 2);
    // The same name neither saves nor loads.
    cmp.ChangeGridName("BC2Compare");
    // The two saves above only filled the grid. The file appears with SaveUserEdit, which also has
    // to create the missing folders.
    EXPECT_FALSE(std::filesystem::exists(cmp.ResultFile()));
    cmp.SaveUserEdit();
    const std::filesystem::path file = dir / "user" / "B1" / "BC" / "BC2Compare.xml";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Reads at most 1 MiB. A failed read becomes an empty string, which the checks below then
    // reject.
    const std::string bytes = platform::file::readFile(file, 1 << 20).value_or("");
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"gb2312\"?>", 0), 0u);
    // The file is in code page 936 while this source is UTF-8, so the needle is converted before
    // searching the raw bytes.
    EXPECT_NE(bytes.find(platform::text::utf8ToCp936("px=\"－\"")), std::string::npos);
    pugi::xml_document doc;
    // load_string takes the text as UTF-8 whatever the declaration says, hence the conversion
    // first.
    ASSERT_TRUE(doc.load_string(platform::text::cp936ToUtf8(bytes).c_str()));
    EXPECT_STREQ(doc.document_element().name(), "n");
    EXPECT_EQ(std::distance(doc.document_element().children("r").begin(), doc.document_element().children("r").end()),
              2);
    // A row whose file lacks an attribute has that cell empty.
    platform::file::writeFileAtomic(file, {"<?xml version=\"1.0\" encoding=\"gb2312\"?><n><r code=\"A\" ytm=\"1.5\"/>"
                                           "<r code=\"B\"/></n>"});
    TfrmBCCompare again;
    again.UserFolder = dir / "user";
    again.ChangeGridName("BC2Compare");
    again.ResultGrid().LoadFromStream(kResults);
    TZrBCGrid& g = again.ResultGrid();
    // No separate load call is made: the rows are read from the file once the layout supplies the
    // columns.
    ASSERT_EQ(g.Nodes().Count(), 2);
    // Rows read from the file are not an edit.
    EXPECT_FALSE(again.Changedd());
    // The file holds 1.5; the column's two decimals make it 1.50 on display.
    EXPECT_EQ(GetBCCellText(g.CellAt(g.Nodes().GetNode(0), 2)), "1.50");
    // Row B has no ytm attribute, and a numeric cell without a value reads as the dash rather than
    // as an empty string.
    EXPECT_EQ(GetBCCellText(g.CellAt(g.Nodes().GetNode(1), 2)), "－");
    EXPECT_EQ(GetBCCellText(g.CellAt(g.Nodes().GetNode(1), 1)), "B");
    // Deleting without a current row takes the first.
    again.actDeleteResult->trigger();
    EXPECT_EQ(GetBCCellText(g.CellAt(g.Nodes().GetNode(0), 1)), "B");
    // Now the question is confirmed, so the same action that kept the rows earlier removes them.
    answer = true;
    again.actClearResult->trigger();
    EXPECT_EQ(g.Nodes().Count(), 0);
}

TEST_F(Frames, TheComparisonFileStaysReadableWhateverTheColumnNamesAndAnUnreadableOneIsKept) {
    // Names from the service that no attribute may carry, and one twice.
    const char* layout =
        "<g c='CMP'><B n='b'><C c='1' n='ok' u='1' dt='STRING'/><C c='2' n='a b' u='1' dt='STRING'/>"
        "<C c='3' n='1x' u='1' dt='STRING'/><C c='4' n='q&quot;=x' u='1' dt='STRING'/>"
        "<C c='5' n='ok' u='1' dt='STRING'/><C c='6' n='代码' u='1' dt='STRING'/></B></g>";
    const std::filesystem::path file = dir / "user" / "B1" / "BC" / "BC2Compare.xml";
    {
        TfrmBCCompare cmp;
        cmp.UserFolder = dir / "user";
        cmp.ChangeGridName("BC2Compare");
        cmp.ResultGrid().LoadFromStream(layout);
        TZrBCGrid& g = cmp.ResultGrid();
        widgets::TZrF9DataGridNode* row = cmp.AddRecord(nullptr);
        ASSERT_TRUE(row);
        // Each cell gets its own column index as text (v0 to v5), so a value found in the file
        // tells which column it came from.
        for (int c = 0; c < g.Columns().ColumnCount(); ++c) {
            TZrBCGridCellInfo* cell = g.CellAt(row, c);
            ASSERT_TRUE(cell && EnsureBCCellValue(*cell));
            SetBCCellText("v" + std::to_string(c), cell);
        }
        cmp.SaveUserEdit();
    }
    const std::string saved = platform::file::readFile(file, 1 << 20).value_or("");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(platform::text::cp936ToUtf8(saved).c_str())) << saved;
    const pugi::xml_node r = doc.document_element().child("r");
    // Columns 0 and 4 are both named ok; v0 is kept and v4 is not written.
    EXPECT_STREQ(r.attribute("ok").value(), "v0") << "the first of a name";
    EXPECT_STREQ(r.attribute("代码").value(), "v5");
    // Six columns leave two attributes: "a b", "1x" and the name with a quote cannot be XML names,
    // and the second ok is a duplicate.
    EXPECT_EQ(std::distance(r.attributes_begin(), r.attributes_end()), 2);

    // A file that cannot be read is moved aside before a save replaces it.
    const std::string broken = "<?xml version=\"1.0\" encoding=\"gb2312\"?><n><r a b=\"1\"/></n>";
    platform::file::writeFileAtomic(file, {broken});
    {
        TfrmBCCompare cmp;
        cmp.UserFolder = dir / "user";
        cmp.ChangeGridName("BC2Compare");
        cmp.ResultGrid().LoadFromStream(layout);
        // An unreadable file yields no rows, and loading the layout still succeeds.
        EXPECT_EQ(cmp.ResultGrid().Nodes().Count(), 0);
        cmp.AddRecord(nullptr);
        cmp.SaveUserEdit();
    }
    std::filesystem::path aside = file;
    // += appends to the file name without a separator, giving BC2Compare.xml.unreadable in the
    // same folder.
    aside += ".unreadable";
    // The set-aside copy must match the old content byte for byte.
    EXPECT_EQ(platform::file::readFile(aside, 1 << 20).value_or(""), broken);
    ASSERT_TRUE(doc.load_string(platform::text::cp936ToUtf8(*platform::file::readFile(file, 1 << 20)).c_str()));
}

TEST_F(Frames, TheComparisonGridsWorkbook) {
    TZrBCGrid grid;
    grid.LoadFromStream(kResults);
    TfrmBCCompare holder;
    for (int r = 0; r < 3; ++r) {
        widgets::TZrF9DataGridNode* node = grid.Nodes().AddNode();
        for (int c = 0; c < 5; ++c) {
            TZrBCGridCellInfo* cell =
                grid.AddCellInfo(node, c, TZrBCGrid::ColumnInfoOf(grid.Columns().GetColumn(c))->Name);
            // Only row 1, column 2 loses its privilege. Its text is still set below, so the blank
            // in the exported row comes from the privilege and not from a missing value.
            cell->CellPrivilege = r == 1 && c == 2 ? 0 : 1;
            if (EnsureBCCellValue(*cell))
                SetBCCellText(c == 1 ? "CODE" + std::to_string(r) : "1.5", cell);
        }
    }
    // Nothing for a grid without rows.
    TZrBCGrid empty;
    empty.LoadFromStream(kResults);
    // The refusal is silent: no message is shown, as the next check confirms.
    EXPECT_FALSE(ExportBCGridToExcel(&empty, nullptr));
    EXPECT_TRUE(asked.empty());
    // "[" in the name: refused before anything is written.
    chosen = dir / "结果[1].xls";
    EXPECT_FALSE(ExportBCGridToExcel(&grid, nullptr));
    EXPECT_FALSE(std::filesystem::exists(chosen));
    // Unlike the empty grid, the refused name is reported to the user, with exactly one message.
    ASSERT_EQ(asked.size(), 1u);
    chosen = dir / "结果.xls";
    ASSERT_TRUE(ExportBCGridToExcel(&grid, nullptr));
    ASSERT_EQ(host.opened.size(), 1u);
    // Finds the header row by its second column, whose title is 代码, and prints the first three
    // columns of the three rows after it. Searching for the header keeps the check independent of
    // how many title lines come before it.
    const char* check = R"(import sys, xlrd
s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
start = [r for r in range(s.nrows) if s.cell_value(r, 1) == "代码"][0] + 1
print("|".join(",".join(str(s.cell_value(r, c)) for c in range(3)) for r in range(start, start + 3)))
)";
    const std::filesystem::path script = dir / "check.py";
    platform::file::writeFileAtomic(script, {check});
    std::string out;
    // The single quotes keep each path one shell argument. If the interpreter or xlrd is
    // unavailable, `out` stays empty and the final comparison fails.
    if (FILE* p = popen(("/usr/bin/python3 '" + script.string() + "' '" + chosen.string() + "'").c_str(), "r")) {
        char buf[512];
        while (std::size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    // 1.0 shows that the running number is stored as a number. 1.50 keeps its trailing zero, so
    // that cell holds formatted text; a numeric cell would print 1.5.
    EXPECT_EQ(out, "1.0,CODE0,1.50|2.0,CODE1,|3.0,CODE2,1.50\n");
}

TEST_F(Frames, RepoDropDownsChooseSecuritiesOnly) {
    zmcombo::TZMComboBox box;
    box.SetListType(zmcombo::LtTreeView);
    box.SetTreeItems({{"银行间回购", {{"质押式", {}}, {"买断式", {}}}}});
    QTreeWidget* tree = box.TreeView();
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* pledge = tree->topLevelItem(0)->child(0);
    auto* code = new QTreeWidgetItem(pledge, QStringList{QString::fromUtf8("OR007")});
    // The security's code sits in the item's UserRole data, apart from its caption. The category
    // items carry none, which is what sets the two kinds apart here.
    code->setData(0, Qt::UserRole, QStringLiteral("OR007.IB"));
    EXPECT_FALSE(RepoTreeChanging(pledge));
    EXPECT_TRUE(RepoTreeChanging(code));
    box.SetText("OR007");
    // The box text is matched against the captions, and the matching item's code is returned.
    EXPECT_EQ(GetTreeBoxCode(box, "none"), "OR007.IB");
    tree->collapseAll();
    // Opening the list expands the branches down to the item matching the text and makes it
    // current, even from a fully collapsed tree.
    RepoComboDropDown(box);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_EQ(tree->currentItem(), code);
    box.SetText("质押式");
    // A category matches but has no code, so the result is empty; the fallback is kept for text
    // that matches no item.
    EXPECT_EQ(GetTreeBoxCode(box, "none"), "");
    box.SetText("别的");
    EXPECT_EQ(GetTreeBoxCode(box, "none"), "none");
}

// A choice over a set of cells, each case a string of flags per cell:
// ensuring checks the first radio cell only when no radio cell is checked
// (a checked plain cell does not count); clearing unchecks every cell and
// forgets its edit.
TEST(BCChoice, EnsureChecksTheFirstRadioCellAndClearForgetsEdits) {
    // Position i in each string is cell i. For radio 0011 and checked 1000, the checked cell 0 is
    // plain, so the first radio cell, 2, is checked as well and the result is 1010. The empty
    // strings cover a choice without cells.
    struct Case {
        const char *radio, *checked, *ensured;
    } cases[] = {
        {"0111", "0000", "0100"},
        {"1111", "0010", "0010"},
        {"0011", "1000", "1010"},
        {"0000", "0000", "0000"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const std::size_t n = std::strlen(c.radio);
        // Sized up front because `choice` holds pointers into this vector; growing it later would
        // invalidate them.
        std::vector<TZrBCGridCellInfo> cells(n);
        std::vector<TZrBCGridCellInfo*> choice;
        for (std::size_t i = 0; i < n; ++i) {
            cells[i].Radio = c.radio[i] == '1';
            cells[i].Checked = c.checked[i] == '1';
            // Set on every cell so that the check after clearing has something to detect.
            cells[i].Edited = true;
            choice.push_back(&cells[i]);
        }
        EnsureBCChoice(choice);
        std::string ensured;
        for (const TZrBCGridCellInfo& cell : cells)
            ensured += cell.Checked ? '1' : '0';
        EXPECT_EQ(ensured, c.ensured) << c.radio << " " << c.checked;
        ClearBCChoice(choice);
        // Clearing covers plain cells too, such as the checked cell 0 in the 1000 case.
        for (const TZrBCGridCellInfo& cell : cells) {
            EXPECT_FALSE(cell.Checked);
            EXPECT_FALSE(cell.Edited);
        }
    }
}

}  // namespace
