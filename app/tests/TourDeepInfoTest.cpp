// The walk through the deep-information pages: F9 on a share shows its
// kind's subject tree and the default subject's figures from the stand-in
// data service; another subject, filtered and exported, 全部产品, F10
// beside it, an index whose constituents link their pages, and a Hong Kong
// share.
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "app/tests/TourKit.h"

namespace apptest::tour {

// The browser view of a document of that title (TourQuotesTest.cpp).
const ScreenEntry* Document(const Screen& AScreen, const std::string& ATitle);

namespace {

// Looks the tree up by its enclosing form, because the product picker TfrmF9Select has a
// QTreeWidget of its own. A null result means the page is not up, so many steps use this call
// simply to ask whether the page is there. The entry belongs to the Screen passed in and has to be
// taken again once that dump is replaced.
const ScreenEntry* DeepInfoTree(const Screen& AScreen) { return WidgetIn(AScreen, "QTreeWidget", "TfrmF9SecInfo"); }

// The texts the page's grids paint.
std::vector<std::string> DeepInfoGridTexts(const Screen& AScreen) {
    // Joins the texts of all grids in the dump into one list, so callers cannot tell which grid a
    // text came from. With no grid painted the list is empty, and a none_of over it is then true;
    // the steps below therefore pair such a test with Holds or HoldsFigure.
    std::vector<std::string> out;
    for (const ScreenEntry* g : AScreen.all("widget", "TZrF9DataGridView")) {
        const std::vector<std::string> texts = AScreen.texts(*g);
        out.insert(out.end(), texts.begin(), texts.end());
    }
    return out;
}

// Compares whole cells, not parts of them: looking for "年报" does not match a heading that has a
// period in front of it, such as "2020 年报".
bool Holds(const std::vector<std::string>& ATexts, const std::string& AText) {
    return std::find(ATexts.begin(), ATexts.end(), AText) != ATexts.end();
}

// A figure of a grid: digits with a thousands separator and two decimals.
bool HoldsFigure(const std::vector<std::string>& ATexts) {
    // The length test comes first so that the index size() - 3 stays inside the string. "1,234.56"
    // has 8 characters, a comma, and its dot at index 5 = 8 - 3, so it counts; "123.45" has no
    // comma and does not.
    return std::any_of(ATexts.begin(), ATexts.end(), [](const std::string& t) {
        return t.size() > 4 && t.find(',') != std::string::npos && t[t.size() - 3] == '.';
    });
}

// The page's tool button of that caption.
const ScreenEntry* ToolButton(const Screen& AScreen, const std::string& AText) {
    // Searches the whole dump, not one window, and the last button with the caption wins. Null
    // means no such button. Where two windows carry the same caption, as with the export of the
    // segments further down, the button has to be chosen by position instead.
    const ScreenEntry* found = nullptr;
    for (const ScreenEntry* b : AScreen.all("widget", "QToolButton"))
        if (b->text == AText)
            found = b;
    return found;
}

}  // namespace

// One long walk in which each part starts from what the previous one left behind: the chosen
// subject, the language and the files already exported all carry over, so parts cannot be
// reordered freely. s holds the latest dump that was kept, and entries found in it serve for
// clicks only until it is assigned again.
TEST_F(Tour, AUserReadsTheDeepInformationOfAShare) {
    Screen s = Step(
        "start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    // Requests reach this file in the order they were made. Most checks compare its last line,
    // which proves both what was asked and that nothing else was asked afterwards.
    const auto journal = rig.UserFolder() / "standin" / "f9-requests.txt";
    Command("600000", "浦发银行");
    Step("deepinfo-share", [](const Screen& s) { return s.object("TGPMinute") && s.shows("浦发银行"); });
    display->Key(keys::F(9));
    // Waits for the grid as well as the tree, since the tree alone does not show that the data
    // service has answered. The share's name in a grid cell is the sign that the profile has
    // arrived.
    s = Step("deepinfo-f9", [](const Screen& s) {
        const ScreenEntry* tree = DeepInfoTree(s);
        if (!tree)
            return false;
        const std::vector<std::string> items = s.items(*tree);
        return Holds(items, "公司资料") && Holds(items, "财务报表") && ItemBelow(s, *tree, "公司概况") &&
               Holds(DeepInfoGridTexts(s), "浦发银行");
    });
    ASSERT_TRUE(DeepInfoTree(s)) << s.raw();
    EXPECT_TRUE(s.shows("600000[浦发银行]"));
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            // The file is read afresh on each try, and the emptiness test must precede back(),
            // which is undefined on an empty vector.
            const std::vector<std::string> lines = FileLines(journal);
            return !lines.empty() && lines.back() == "stock/profile 600000.SH";
        },
        10s));
    // The tree's header grey, the chosen subject's pale green and the grid.
    const auto picture = testkit::binDir().parent_path() / "deepinfo-f9.png";
    // The picture has to be taken while the display still shows what s describes, because the
    // rectangles measured in it below come from s.
    display->Screenshot(picture);
    const QImage image(QString::fromStdString(picture.string()));
    const ScreenEntry* tree = DeepInfoTree(s);
    // The header is known only by its object name. count() goes before at(), which would throw for
    // a widget without a name.
    const ScreenEntry* header = nullptr;
    for (const ScreenEntry& e : s.entries())
        if (e.kind == "widget" && e.values.count("name") && e.values.at("name") == "F9TreeHeader")
            header = &e;
    ASSERT_TRUE(header) << s.raw();
    EXPECT_GT(ColourShare(image, header->rect, 0xC9C9C9), 0.3);
    // The limit is low because the pale green covers a single row of the whole tree, while the
    // header above is mostly one colour.
    EXPECT_GT(ColourShare(image, tree->rect, 0xCCDCC8), 0.005);

    // Another subject: the income statement, its figures.
    const ScreenEntry* income = ItemBelow(s, *tree, "利润表");
    ASSERT_TRUE(income) << s.raw();
    display->Click(income->rect.centreX(), income->rect.centreY());
    // The heading is matched by its beginning, so text after "营业收入" does not matter. Asking for a
    // figure too means that the statement's rows are there along with their headings.
    s = Step("deepinfo-income", [](const Screen& s) {
        const std::vector<std::string> texts = DeepInfoGridTexts(s);
        return HoldsFigure(texts) && std::any_of(texts.begin(), texts.end(),
                                                 [](const std::string& t) { return t.rfind("营业收入", 0) == 0; });
    });
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            const std::vector<std::string> lines = FileLines(journal);
            return !lines.empty() && lines.back() == "stock/income 600000.SH";
        },
        10s));

    // 导出到Excel: a workbook in the user's tmp folder, its sheet named
    // after the share and the statement.
    const auto workbooks = [&](const std::string& ACode = "600000.SH") {
        // Searches the user folder at any depth for .xls files whose name starts with the code;
        // the default suits the share of this part, and the Hong Kong part passes "0005.HK". With
        // the error_code a folder that cannot be opened gives an empty list instead of an
        // exception, so the callers can simply poll.
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec))
            if (f.path().extension() == ".xls" && f.path().filename().string().rfind(ACode, 0) == 0)
                found.push_back(f.path());
        return found;
    };
    const ScreenEntry* toExcel = ToolButton(s, "导出到Excel");
    ASSERT_TRUE(toExcel) << s.raw();
    display->Click(toExcel->rect.centreX(), toExcel->rect.centreY());
    // Counts on no workbook of this share being there before the click. The assertion also
    // guarantees that front() below has an element.
    ASSERT_TRUE(testkit::waitFor([&] { return !workbooks().empty(); }, 20s)) << "no workbook";
    // The names are looked for as raw UTF-16 bytes in the workbook's stream. The sheet name must
    // match exactly, including its two spaces and the "-1".
    const std::string stream = WorkbookStream(workbooks().front());
    EXPECT_NE(stream.find(Utf16Bytes(u"600000.SH  利润表-1")), std::string::npos);
    EXPECT_NE(stream.find(Utf16Bytes(u"营业收入")), std::string::npos);
    Step("deepinfo-exported", [](const Screen& s) { return !s.window("QMessageBox") && DeepInfoTree(s); });

    // 范围选择: the filter dialog offers the report periods of five years,
    // the annual reports ticked; confirmed, the statement shows only annual
    // reports and its caption names the periods.
    s = Step("deepinfo-exported-page", [](const Screen& s) { return DeepInfoTree(s) != nullptr; });
    const ScreenEntry* toFilter = ToolButton(s, "范围选择");
    ASSERT_TRUE(toFilter) << s.raw();
    display->Click(toFilter->rect.centreX(), toFilter->rect.centreY());
    s = Step("deepinfo-filter", [](const Screen& s) {
        const ScreenEntry* dialog = s.window("TdlgSecConditions");
        return dialog && s.shows("自定义年度查询") && s.shows("年报");
    });
    // The caption is matched by part, so characters around "确认" do not hide the button.
    const ScreenEntry* confirm = nullptr;
    for (const ScreenEntry* b : s.all("widget", "QPushButton"))
        if (b->text.find("确认") != std::string::npos)
            confirm = b;
    ASSERT_TRUE(confirm) << s.raw();
    display->Click(confirm->rect.centreX(), confirm->rect.centreY());
    // The caption joins the chosen periods with "或", so "年报 或 " appears only when at least one
    // annual report is followed by another condition. HoldsFigure keeps an empty grid, as during a
    // reload, from passing the none_of test.
    s = Step("deepinfo-filtered", [](const Screen& s) {
        if (s.window("TdlgSecConditions") || !s.shows("年报 或 "))
            return false;
        const std::vector<std::string> texts = DeepInfoGridTexts(s);
        return HoldsFigure(texts) && std::none_of(texts.begin(), texts.end(), [](const std::string& t) {
                   return t.find("中报") != std::string::npos || t.find("季报") != std::string::npos;
               });
    });

    // 导出到Excel again: the workbook holds the rows the conditions keep,
    // the annual reports only, as the grid shows them; read back and
    // pictured for a person to look at.
    const auto stamp = [](const std::filesystem::path& AFile) {
        // A file that cannot be read yields the smallest file time instead of an exception, so
        // stamps can be compared without further checks.
        std::error_code ec;
        return std::filesystem::last_write_time(AFile, ec);
    };
    // Records the workbooks and their times before the second export. It must be filled before the
    // click, or the new file would count as already known.
    std::map<std::filesystem::path, std::filesystem::file_time_type> seen;
    for (const auto& f : workbooks())
        seen[f] = stamp(f);
    const auto freshBook = [&]() -> std::optional<std::filesystem::path> {
        // A workbook is fresh if its path is new or its time has changed. Counting the changed
        // ones lets an overwritten first export be found here at once, so that the path comparison
        // below reports it, not a timeout with "no workbook".
        for (const auto& f : workbooks())
            if (const auto it = seen.find(f); it == seen.end() || stamp(f) != it->second)
                return f;
        return std::nullopt;
    };
    const std::vector<std::string> shownPeriods = [&] {
        // Read from the dump before the export is started, as the reference for the workbook's
        // columns. The leading space in " 年报" picks headings made of a period and a kind, and
        // leaves out a cell that holds just the kind.
        std::vector<std::string> out;
        for (const std::string& t : DeepInfoGridTexts(s))
            if (t.ends_with(" 年报"))
                out.push_back(t);
        return out;
    }();
    ASSERT_FALSE(shownPeriods.empty()) << s.raw();
    const ScreenEntry* toExcelFiltered = ToolButton(s, "导出到Excel");
    ASSERT_TRUE(toExcelFiltered) << s.raw();
    display->Click(toExcelFiltered->rect.centreX(), toExcelFiltered->rect.centreY());
    std::optional<std::filesystem::path> filteredBook;
    // The condition stores its find in filteredBook as it polls, so after the assertion the
    // optional holds a value and may be dereferenced.
    ASSERT_TRUE(testkit::waitFor([&] { return (filteredBook = freshBook()).has_value(); }, 20s)) << "no workbook";
    // A file of its own: the first export, which the spreadsheet may still
    // show, is not written over.
    ASSERT_EQ(seen.size(), 1u);
    // begin() stands for the first export only because the map was just shown to have exactly one
    // entry. Its path, its time and its sheet name are then checked in turn to show that the
    // second export left it alone.
    const std::filesystem::path firstBook = seen.begin()->first;
    EXPECT_NE(*filteredBook, firstBook);
    EXPECT_EQ(stamp(firstBook), seen.begin()->second) << firstBook;
    EXPECT_NE(WorkbookStream(firstBook).find(Utf16Bytes(u"600000.SH  利润表-1")), std::string::npos);
    std::vector<std::vector<std::string>> cells;
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            // The file can exist before its content is complete, so it is parsed again on each try
            // until the first row has a heading and at least one period. The accesses to cells[0]
            // and begin() + 1 below depend on this.
            cells = WorkbookSheetCells(WorkbookStream(*filteredBook));
            return !cells.empty() && cells[0].size() > 1;
        },
        10s));
    // Headings down the first column, a report period per column after it.
    EXPECT_EQ(cells[0][0], "报告期");
    const std::vector<std::string> exportedPeriods(cells[0].begin() + 1, cells[0].end());
    // Compared as sets, so neither the order of the periods nor a period painted more than once
    // makes a difference.
    EXPECT_EQ(std::set<std::string>(exportedPeriods.begin(), exportedPeriods.end()),
              std::set<std::string>(shownPeriods.begin(), shownPeriods.end()));
    // Names the offending period on failure, which the set comparison does only within a longer
    // list.
    for (const std::string& p : exportedPeriods)
        EXPECT_TRUE(p.ends_with(" 年报")) << p;
    EXPECT_TRUE(SaveCellsPicture(cells, testkit::binDir().parent_path() / "tour" / "deepinfo-export-read-back.png"));
    s = Step("deepinfo-filtered-exported", [](const Screen& s) { return !s.window("QMessageBox") && DeepInfoTree(s); });

    // 十大股东: each report period's holders laid out under it.
    tree = DeepInfoTree(s);
    // The tree was looked up again just above because s has been assigned several times since the
    // income statement was chosen; the earlier pointer belonged to an older dump.
    ASSERT_TRUE(tree) << s.raw();
    const ScreenEntry* holders = ItemBelow(s, *tree, "十大股东");
    ASSERT_TRUE(holders) << s.raw();
    display->Click(holders->rect.centreX(), holders->rect.centreY());
    s = Step("deepinfo-holders", [](const Screen& s) {
        // Each caption that starts with "报告期: " adds one, as a bool converted to int. Exactly four
        // are awaited, so a page still filling up with two or three does not pass.
        int periods = 0;
        for (const ScreenEntry* label : s.all("widget", "QLabel"))
            periods += label->values.count("name") && label->values.at("name") == "F9Caption" &&
                       label->text.rfind("报告期: ", 0) == 0;
        const std::vector<std::string> texts = DeepInfoGridTexts(s);
        return periods == 4 && Holds(texts, "中央汇金投资有限责任公司") && Holds(texts, "持股比例(%)");
    });

    // 最新公告: the announcements' texts open as text, their full text as a
    // PDF the data service hands over into the user's tmp/financeinfo2.
    s = Step("deepinfo-before-notices", [](const Screen& s) { return DeepInfoTree(s) != nullptr; });
    const ScreenEntry* notices = ItemBelow(s, *DeepInfoTree(s), "最新公告");
    ASSERT_TRUE(notices) << s.raw();
    display->Click(notices->rect.centreX(), notices->rect.centreY());
    s = Step("deepinfo-notices", [](const Screen& s) {
        const std::vector<std::string> texts = DeepInfoGridTexts(s);
        return Holds(texts, "全文") && Holds(texts, "点击浏览") && Holds(texts, "定期报告");
    });
    // The click point below combines two cells: x from the left edge of the "定期报告" text, y from
    // the middle of the "全文" text. With a left edge of 300 and a middle of 240 the click goes to
    // (308, 240).
    const ScreenEntry* fullText = s.textCell("全文");
    const ScreenEntry* firstNotice = s.textCell("定期报告");
    ASSERT_TRUE(fullText && firstNotice) << s.raw();
    const auto pdfs = [&] {
        // Only PDFs lying directly in a folder called financeinfo2 count, so one elsewhere in the
        // user folder cannot pass for the attachment.
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec))
            if (f.path().extension() == ".pdf" && f.path().parent_path().filename() == "financeinfo2")
                found.push_back(f.path());
        return found;
    };
    // The PDF icon sits at the left of the announcement's "全文" cell.
    display->Click(firstNotice->rect.left + 8, fullText->rect.centreY());
    ASSERT_TRUE(testkit::waitFor([&] { return !pdfs().empty(); }, 20s)) << "no attachment";
    {
        // Binary mode keeps the bytes as stored. head starts as eight zero bytes, so a file
        // shorter than the signature fails the comparison instead of leaving it undefined.
        std::ifstream pdf(pdfs().front(), std::ios::binary);
        std::string head(8, '\0');
        pdf.read(head.data(), 8);
        EXPECT_EQ(head, "%PDF-1.4");
    }
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            // Unlike the other checks this one goes through the whole journal, so the attachment
            // need not be the latest request. Only the start of the path is compared, since the
            // file's own name follows it.
            for (const std::string& line : FileLines(journal))
                if (line.rfind("attachment /ZelmNET/F9Notice/600000.SH/", 0) == 0)
                    return true;
            return false;
        },
        10s));
    s = Step("deepinfo-notice-pdf", [](const Screen& s) { return DeepInfoTree(s) != nullptr; });
    const ScreenEntry* noticeText = s.textCell("点击浏览");
    ASSERT_TRUE(noticeText) << s.raw();
    display->Click(noticeText->rect.centreX(), noticeText->rect.centreY());
    s = Step("deepinfo-notice-text", [](const Screen& s) {
        const ScreenEntry* detail = s.window("TfrmDetailView");
        return detail && s.shows("董事会于") && ToolButton(s, "导出到记事本");
    });
    const ScreenEntry* toNotepad = ToolButton(s, "导出到记事本");
    ASSERT_TRUE(toNotepad) << s.raw();
    display->Click(toNotepad->rect.centreX(), toNotepad->rect.centreY());
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            // Not recursive: the text file is expected directly in tmp. If tmp does not exist yet,
            // the error_code makes the loop run zero times and the next try looks again.
            std::error_code ec;
            for (const auto& f : std::filesystem::directory_iterator(rig.UserFolder() / "tmp", ec))
                if (f.path().extension() == ".txt" && f.path().filename().string().rfind("600000.SH", 0) == 0)
                    return true;
            return false;
        },
        10s))
        << "no text file; " << Diagnosis(s);
    display->Key(keys::Escape);
    Step("deepinfo-notice-closed", [](const Screen& s) { return !s.window("TfrmDetailView") && DeepInfoTree(s); });

    // 全部产品: the system sectors; a member's double click shows its pages.
    s = Step("deepinfo-before-picker", [](const Screen& s) { return ToolButton(s, "全部产品") != nullptr; });
    const ScreenEntry* allProducts = ToolButton(s, "全部产品");
    display->Click(allProducts->rect.centreX(), allProducts->rect.centreY());
    // This caption and the one awaited after a sector is chosen differ in more than the number:
    // "包含成份[总数=0]" here, "包含成分[总数:50]" there, with another character and another separator. Both
    // are compared literally, so they must not be made alike.
    s = Step("deepinfo-picker", [](const Screen& s) {
        const ScreenEntry* picker = s.window("TfrmF9Select");
        const ScreenEntry* sectors = WidgetIn(s, "QTreeWidget", "TfrmF9Select");
        return picker && sectors && !s.items(*sectors).empty() && s.shows("包含成份[总数=0]");
    });
    const ScreenEntry* sectors = WidgetIn(s, "QTreeWidget", "TfrmF9Select");
    ASSERT_TRUE(sectors) << s.raw();
    const ScreenEntry* group = ItemBelow(s, *sectors, "沪深股票");
    ASSERT_TRUE(group) << s.raw();
    // The double click opens the group so that its sectors appear in the tree; a single click on a
    // sector then lists its members.
    display->DoubleClick(group->rect.centreX(), group->rect.centreY());
    s = Step("deepinfo-picker-group", [](const Screen& s) {
        const ScreenEntry* tree = WidgetIn(s, "QTreeWidget", "TfrmF9Select");
        return tree && ItemBelow(s, *tree, "上证50");
    });
    const ScreenEntry* sse50 = ItemBelow(s, *WidgetIn(s, "QTreeWidget", "TfrmF9Select"), "上证50");
    ASSERT_TRUE(sse50) << s.raw();
    display->Click(sse50->rect.centreX(), sse50->rect.centreY());
    s = Step("deepinfo-picker-members", [](const Screen& s) {
        const ScreenEntry* members = WidgetIn(s, "QListWidget", "TfrmF9Select");
        return members && s.shows("包含成分[总数:50]") && !s.items(*members).empty();
    });
    // The first member, "<code>[<name>]".
    const ScreenEntry* members = WidgetIn(s, "QListWidget", "TfrmF9Select");
    ASSERT_TRUE(members) << s.raw();
    // The code is what stands before the bracket: "600000.SH[浦发银行]" gives "600000.SH", six digits,
    // a dot and two letters, hence the 9 below. Without a bracket find() returns npos and the
    // whole item is kept, which the length check then catches unless it happens to be 9 bytes
    // long.
    const std::string member = s.items(*members).front();
    const std::string memberCode = member.substr(0, member.find('['));
    ASSERT_EQ(memberCode.size(), 9u) << member;
    const ScreenEntry* first = ItemBelow(s, *members, member);
    ASSERT_TRUE(first) << s.raw();
    display->DoubleClick(first->rect.centreX(), first->rect.centreY());
    // The page shows the six digits without the market suffix, followed by the bracket. "定期报告" is
    // expected because the subject chosen for the previous share, 最新公告, stays selected; the
    // request below is therefore for announcements, not for the profile.
    s = Step("deepinfo-picked", [&](const Screen& s) {
        return !s.window("TfrmF9Select") && s.shows(memberCode.substr(0, 6) + "[") &&
               Holds(DeepInfoGridTexts(s), "定期报告");
    });
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            const std::vector<std::string> lines = FileLines(journal);
            return !lines.empty() && lines.back() == "stock/announcements " + memberCode;
        },
        10s));
    Command("600000", "浦发银行");
    Step("deepinfo-share-again", [](const Screen& s) { return s.shows("浦发银行"); });

    // F9 again keeps the page; F10 opens the information page beside it.
    display->Key(keys::F(9));
    // The announcements in the grid show that F9 came back to the subject last chosen and not to
    // the default one.
    Step("deepinfo-f9-again", [](const Screen& s) {
        return DeepInfoTree(s) && s.shows("600000[浦发银行]") && Holds(DeepInfoGridTexts(s), "定期报告");
    });
    display->Key(keys::F(10));
    Step("deepinfo-f10", [](const Screen& s) {
        const ScreenEntry* page = s.window("PagrBrowserDialog");
        return page && Document(s, "600000.SH 浦发银行 个股资料");
    });
    display->Key(keys::F(4), keys::Alt);
    Step("deepinfo-f10-closed", [](const Screen& s) { return !s.window("PagrBrowserDialog"); });

    // A fund: its tree, and its fact sheet, a web subject, in the page's
    // browser view.
    const testkit::standin::Security* fund = nullptr;
    static const std::vector<testkit::standin::Security> universe = testkit::standin::makeUniverse(1);
    for (const testkit::standin::Security& sec : universe)
        if (!fund && sec.code.rfind("5000", 0) == 0 && sec.code.ends_with(".SH"))
            fund = &sec;
    ASSERT_TRUE(fund);
    Command(fund->code.substr(0, 6), fund->name);
    Step("deepinfo-fund", [&](const Screen& s) { return s.shows(fund->name); });
    display->Key(keys::F(9));
    s = Step("deepinfo-fund-tree", [](const Screen& s) {
        const ScreenEntry* tree = DeepInfoTree(s);
        return tree && ItemBelow(s, *tree, "FactSheet") && ItemBelow(s, *tree, "基金概况");
    });
    const ScreenEntry* factSheet = DeepInfoTree(s) ? ItemBelow(s, *DeepInfoTree(s), "FactSheet") : nullptr;
    ASSERT_TRUE(factSheet) << s.raw();
    display->Click(factSheet->rect.centreX(), factSheet->rect.centreY());
    s = Step("deepinfo-fund-factsheet",
             [&](const Screen& s) { return DeepInfoTree(s) && Document(s, fund->name + " 基金概览"); });
    // The page painted: its heading's dark text on white.
    const ScreenEntry* sheetView = Document(s, fund->name + " 基金概览");
    ASSERT_TRUE(sheetView) << s.raw();
    const auto sheetPicture = testkit::binDir().parent_path() / "tour" / "deepinfo-factsheet-painted.png";
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            // The document's title can be known before its page is painted, so a new picture is
            // taken on each try over the same file. Only sheetView's rectangle is measured, and a
            // thousandth of it in pure black is enough for the heading.
            display->Screenshot(sheetPicture);
            return ColourShare(QImage(QString::fromStdString(sheetPicture.string())), sheetView->rect, 0x000000) >
                   0.001;
        },
        15s));

    // An index: its constituents' codes link their pages; a click on one
    // shows that share's.
    Command("000300", "沪深300");
    Step("deepinfo-index", [](const Screen& s) { return s.shows("沪深300"); });
    display->Key(keys::F(9));
    s = Step("deepinfo-index-tree", [](const Screen& s) {
        const ScreenEntry* tree = DeepInfoTree(s);
        return tree && ItemBelow(s, *tree, "成分股");
    });
    const ScreenEntry* constituents = ItemBelow(s, *DeepInfoTree(s), "成分股");
    ASSERT_TRUE(constituents) << s.raw();
    display->Click(constituents->rect.centreX(), constituents->rect.centreY());
    const auto memberCodeOf = [](const std::vector<std::string>& ATexts) {
        // Returns the first text shaped like a mainland code, or an empty string, which the step
        // below reads as "not there yet". The length is tested first so that t[6] exists:
        // "600000.SH" has 9 characters with the dot at index 6, while "0005.HK" has 7 and is
        // passed over.
        for (const std::string& t : ATexts)
            if (t.size() == 9 && t[6] == '.' && (t.ends_with(".SH") || t.ends_with(".SZ")) &&
                std::all_of(t.begin(), t.begin() + 6, [](char c) { return c >= '0' && c <= '9'; }))
                return t;
        return std::string();
    };
    // The weight heading is required too, because a code alone could come from the subject shown
    // before the constituents arrived.
    s = Step("deepinfo-index-members", [&](const Screen& s) {
        return !memberCodeOf(DeepInfoGridTexts(s)).empty() && Holds(DeepInfoGridTexts(s), "权重(%)");
    });
    const std::string linked = memberCodeOf(DeepInfoGridTexts(s));
    const ScreenEntry* link = s.textCell(linked);
    ASSERT_TRUE(link) << s.raw();
    display->Click(link->rect.centreX(), link->rect.centreY());
    // "公司概况" belongs to a share's tree, so its presence shows that the page changed from the
    // index's kind to the share's. The journal check below compares only the code, leaving open
    // which subject is asked for.
    s = Step("deepinfo-code-link", [&](const Screen& s) {
        const ScreenEntry* tree = DeepInfoTree(s);
        return tree && ItemBelow(s, *tree, "公司概况") && s.shows(linked.substr(0, 6) + "[");
    });
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            const std::vector<std::string> lines = FileLines(journal);
            return !lines.empty() && lines.back().ends_with(" " + linked);
        },
        10s));

    // A Hong Kong share: its own tree, asked for with its code.
    Command("0005", "汇丰控股");
    Step("deepinfo-hk-share", [](const Screen& s) { return s.shows("汇丰控股"); });
    display->Key(keys::F(9));
    s = Step("deepinfo-hk", [](const Screen& s) {
        const ScreenEntry* tree = DeepInfoTree(s);
        return tree && ItemBelow(s, *tree, "综合损益表") && !DeepInfoGridTexts(s).empty();
    });
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            // The space before the code makes it match as a whole word, so a longer code with the
            // same ending does not pass.
            const std::vector<std::string> lines = FileLines(journal);
            return !lines.empty() && lines.back().ends_with(" 0005.HK");
        },
        10s));

    // Its income statement: the report-type box, "中报" keeps the interim
    // reports only.
    const ScreenEntry* hkIncome = ItemBelow(s, *DeepInfoTree(s), "综合损益表");
    ASSERT_TRUE(hkIncome) << s.raw();
    display->Click(hkIncome->rect.centreX(), hkIncome->rect.centreY());
    const auto reportTypeBox = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* e : s.all("widget", "QComboBox"))
            if (e->values.count("name") && e->values.at("name") == "cbHKReportType")
                return e;
        return nullptr;
    };
    // Both kinds must be listed under "全部" first; otherwise the absence of annual reports after
    // the choice would prove nothing.
    s = Step("deepinfo-hk-income", [&](const Screen& s) {
        const std::vector<std::string> texts = DeepInfoGridTexts(s);
        const ScreenEntry* box = reportTypeBox(s);
        return box && box->text == "全部" && Holds(texts, "年报") && Holds(texts, "中报");
    });
    const ScreenEntry* box = reportTypeBox(s);
    ASSERT_TRUE(box) << s.raw();
    display->Click(box->rect.centreX(), box->rect.centreY());
    // The open list is a window of its own. Waiting for it ensures that the keys below act on the
    // list.
    Step("deepinfo-hk-types", [](const Screen& s) { return s.window("QComboBoxPrivateContainer") != nullptr; });
    // One step up from "全部" lands on "中报", so this relies on the order of the entries in the box.
    display->Key(keys::Up);
    display->Key(keys::Return);
    // Holds requires an exact "中报" cell, so an empty grid cannot satisfy the none_of test for
    // annual reports.
    s = Step("deepinfo-hk-interim", [&](const Screen& s) {
        const std::vector<std::string> texts = DeepInfoGridTexts(s);
        const ScreenEntry* box = reportTypeBox(s);
        return box && box->text == "中报" && s.shows("综合损益表(中报)") && Holds(texts, "中报") &&
               std::none_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("年报") != std::string::npos; });
    });

    // A report's segments behind "分部": the detail window, and its export.
    const ScreenEntry* segments = s.textCell("分部");
    ASSERT_TRUE(segments) << s.raw();
    display->Click(segments->rect.centreX(), segments->rect.centreY());
    s = Step("deepinfo-segments", [](const Screen& s) {
        const ScreenEntry* detail = s.window("TfrmDetailView");
        // Looks inside the detail window only, since the page behind it is still in the dump.
        return detail && s.shows(*detail, "中国内地") && s.shows(*detail, "营业额占比(%)");
    });
    // The count is taken before the click and must grow, so the segments have to be written to a
    // new file and not over an existing one.
    const std::size_t before = workbooks("0005.HK").size();
    const ScreenEntry* detailExcel = nullptr;
    // The page's toolbar has a button with the same caption, so the one whose centre lies within
    // the detail window is taken.
    for (const ScreenEntry* b : s.all("widget", "QToolButton"))
        if (b->text == "导出到Excel" && s.window("TfrmDetailView")->rect.contains(b->rect.centreX(), b->rect.centreY()))
            detailExcel = b;
    ASSERT_TRUE(detailExcel) << s.raw();
    display->Click(detailExcel->rect.centreX(), detailExcel->rect.centreY());
    ASSERT_TRUE(testkit::waitFor([&] { return workbooks("0005.HK").size() > before; }, 20s))
        << "no workbook of the segments";
    // The directory gives no promised order, so every workbook of the share is examined. Both
    // texts must occur in the same book.
    bool segmentSheet = false;
    for (const auto& book : workbooks("0005.HK")) {
        const std::string bytes = WorkbookStream(book);
        segmentSheet = segmentSheet || (bytes.find(Utf16Bytes(u"0005.HK  分部资料")) != std::string::npos &&
                                        bytes.find(Utf16Bytes(u"中国内地")) != std::string::npos);
    }
    EXPECT_TRUE(segmentSheet);
    s = Step("deepinfo-segments-exported", [](const Screen& s) { return s.window("TfrmDetailView") != nullptr; });
    display->Key(keys::Escape);
    s = Step("deepinfo-segments-closed",
             [](const Screen& s) { return !s.window("TfrmDetailView") && DeepInfoTree(s); });

    // The language button: the subject's English name above the grid.
    const ScreenEntry* english = ToolButton(s, "English");
    ASSERT_TRUE(english) << s.raw();
    display->Click(english->rect.centreX(), english->rect.centreY());
    // Only the subject's name changes language; the kind chosen in the box stays "中报" in the
    // caption. The pages remain in English from here on, which the last step relies on.
    Step("deepinfo-hk-english", [](const Screen& s) { return s.shows("Income statement(中报)"); });

    // The composite ranking's menu: "深度资料" of a riser opens its pages.
    Command("80", "综合排名");
    s = Step("deepinfo-ranking", [](const Screen& s) { return s.object("TGPTop8Container") && RankingShowsRows(s); });
    // operator[] creates an empty list for a missing name, so the size check also covers a ranking
    // that is not there. Two rows are needed because the second one is used.
    std::map<std::string, std::vector<RankingRow>> lists = RankingLists(s);
    ASSERT_GE(lists["涨幅排名"].size(), 2u) << s.raw();
    const RankingRow riser = lists["涨幅排名"][1];
    // The ranking moves with the market: any riser of the moment.
    std::set<std::string> risers;
    // Builds the form the page's header uses from the row's code and name: "600000.SH" and "浦发银行"
    // become "600000[浦发银行]". Rows may change places between the dump and the click, hence the
    // whole set is accepted.
    for (const RankingRow& r : lists["涨幅排名"])
        risers.insert(r.texts[1].substr(0, 6) + "[" + r.texts[2] + "]");
    display->Click(riser.rect.left + 60, riser.rect.centreY(), 3);
    s = Step("deepinfo-ranking-menu", [](const Screen& s) {
        const ScreenEntry* m = s.window("QMenu");
        return m && ItemBelow(s, *m, "深度资料");
    });
    // The menu's items by key: "加入自选股", then past the disabled removal
    // "实时行情", "历史走势" and "深度资料".
    if (const ScreenEntry* m = s.window("QMenu"))
        display->Move(m->rect.left - 40, m->rect.top - 40);
    // The pointer was moved off the menu first, since an item under it could become the current
    // one and upset the count. Four steps down reach "深度资料" only while the removal is disabled and
    // skipped; another enabled item above it would need one more.
    for (int i = 0; i < 4; ++i)
        display->Key(keys::Down);
    display->Key(keys::Return);
    Step("deepinfo-from-ranking", [&](const Screen& s) {
        const ScreenEntry* tree = DeepInfoTree(s);
        // The header tells which share was opened, and it must be one of the risers collected
        // before the click.
        const ScreenEntry* header = nullptr;
        for (const ScreenEntry& e : s.entries())
            if (e.kind == "widget" && e.values.count("name") && e.values.at("name") == "F9TreeHeader")
                header = &e;
        // Still in English, as the language button left it.
        return tree && ItemBelow(s, *tree, "Profile") && header && risers.count(header->text) &&
               !DeepInfoGridTexts(s).empty();
    });
}

}  // namespace apptest::tour
