/*
 * Drives the search form, the note form, the new-indicator dialog, the user data grid and the
 * sample dialog as live widgets while their surroundings are faked. The fixture holds an HTTP
 * server, a main frame that records what it is asked, and the message texts; a test prepares
 * these, shows a form, calls its handlers and checks what was recorded. Answers are built by
 * searchAnswer and noteAnswer as zipped, length-prefixed cp936 strings. Replies reach a form
 * through the Qt event loop, so a wait for one has to call processEvents in its condition. The
 * message notifier, the interface language and the day taken as today are process-wide and are put
 * back after use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/format/UILanguage.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/ui/IKovraCustomTreeHost.h"
#include "kovra/ui/IKovraMainFrame.h"
#include "kovra/ui/ZrKovraSpinDP.h"
#include "kovra/ui/uZrKovraCustomDataGrid.h"
#include "kovra/ui/uZrKovraNote.h"
#include "kovra/ui/uZrKovraSearch.h"
#include "kovra/ui/ufrmKovraCustomDataDlg.h"
#include "kovra/ui/ufrmKovraCustomNewObsDlg.h"
#include "kovra/ui/ufrmKovraNewIndicateDlg.h"
#include "platform/text/Text.h"
#include "testkit/HttpServer.h"
#include "testkit/Packed.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"

namespace kovra {
namespace {

using namespace std::chrono_literals;

std::string gbkText(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

void putSearchText(std::string& AOut, const std::string& AUtf8) {
    // Converted before it is measured, because the length prefix counts cp936 bytes and not
    // characters or UTF-8 bytes: "中国" is 6 bytes in UTF-8 but goes out as a length of 4 and 4
    // bytes.
    const std::string bytes = gbkText(AUtf8);
    AppendKovraLe(AOut, static_cast<std::int32_t>(bytes.size()));
    AOut += bytes;
}

// Holds just the fields the tests vary; searchAnswer fills the rest of a record with constants.
struct TFoundItem {
    std::int32_t id;
    std::string name;
    std::int32_t db;
    bool folder;
    bool note;
};

// A search answer as the tree server zips it.
std::string searchAnswer(const std::vector<TFoundItem>& AItems) {
    std::string out;
    // The record count comes first. The records have no separators or sizes of their own, so the
    // order and width of the fields below are the whole format, and one field added or dropped
    // shifts everything after it.
    AppendKovraLe(out, static_cast<std::int32_t>(AItems.size()));
    for (const TFoundItem& i : AItems) {
        AppendKovraLe(out, i.id);
        putSearchText(out, "ID" + std::to_string(i.id));
        AppendKovraLe(out, std::int32_t{200003});
        AppendKovraLe(out, std::int32_t{202312});
        out.push_back(4);
        putSearchText(out, "中国");
        putSearchText(out, "国家统计局");
        putSearchText(out, "CNY");
        putSearchText(out, "%");
        putSearchText(out, i.name);
        // Flags and other small fields take a single byte here, whereas AppendKovraLe writes the
        // four bytes of an int32.
        out.push_back(2);
        out.push_back(i.note ? 1 : 0);
        AppendKovraLe(out, i.db);
        AppendKovraLe(out, std::int32_t{2052});
        AppendKovraLe(out, std::int32_t{1});
        out.push_back(i.folder ? 1 : 0);
    }
    return ZipStreamToStream(out);
}

// A main frame of the catalogues only.
class TSearchTestFrame : public IKovraMainFrame {
public:
    // The members down to LoadSeriesListFromStream are inert: getters give false, 0 or null and
    // setters drop their arguments. A form that came to depend on one of them would need a real
    // answer here.
    bool IsGraphDataDirty() const override { return false; }
    void SetIsGraphDataDirty(bool) override {}
    void SetStatisticsLabels(const std::string&, const std::string&) override {}
    int DataGraphPageIndex() const override { return 0; }
    TZrKovraChartControl* ActiveChartControl() const override { return nullptr; }
    TZrKovraChartControl* WorkSpaceChartControl() const override { return nullptr; }
    void SendExportInfo(const TZrKovraSeriesList&, std::function<void(int)>) override {}
    void ViewGraph() override {}
    TZrKovraWorkfileSeries* HighestFrequencySeries() const override { return nullptr; }
    TZrKovraState* State() const override { return nullptr; }
    TZrKovraProfile* UserProfile() const override { return nullptr; }
    void SaveSeriesListToStream(std::string&) override {}
    void LoadSeriesListFromStream(std::string_view, std::size_t&) override {}

    int CurrentDBId() const override { return DBId; }
    std::uint32_t SupportDBs() const override { return Support; }
    // The callback runs before SetDBId returns, with DBId already changed, so code that continues
    // in AOnChanged sees the new database.
    void SetDBId(int ADBId, std::function<void()> AOnChanged) override {
        DBId = ADBId;
        if (AOnChanged)
            AOnChanged();
    }
    bool IsCustomMode() const override { return Custom; }
    void SetIsCustomMode(bool AValue) override { Custom = AValue; }
    // Reports success for whatever id it gets, so a test learns from Located which node was asked
    // for, not whether it exists.
    bool LocateCatalogueNode(std::int64_t ANodeId) override {
        Located.push_back(ANodeId);
        return true;
    }
    // Keeps the node ids only, in the order given, which lets a test compare them with a plain
    // list.
    void AddNodesToWorkFile(const std::vector<TKovraFoundIndicator>& AFound) override {
        for (const TKovraFoundIndicator& f : AFound)
            Added.push_back(f.Node->Id);
    }
    TZrKovraCustomTree* LoadedCustomTree() const override { return Tree; }

    int DBId = 0;
    // One bit for each database: 0b101 sets bits 0 and 2, so database 1 is unsupported and its
    // check box is expected to be hidden.
    std::uint32_t Support = 0b101;
    bool Custom = false;
    std::vector<std::int64_t> Located, Added;
    TZrKovraCustomTree* Tree = nullptr;
};

// Message boxes recorded instead of shown.
class KovraSearchDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures the fixture, so it must not outlive it; TearDown removes it before
        // the fixture is destroyed. Returning kMsgOk lets the code under test carry on as if OK
        // had been pressed, with no modal box to block the run.
        SetMessageNotifier([this](const std::string& AText, const std::string&, int) {
            Told.push_back(AText);
            return kMsgOk;
        });
    }
    void TearDown() override { SetMessageNotifier(nullptr); }

    // A form on a server of its own, the frame given.
    std::unique_ptr<TfrmKovraSearch> searchForm() {
        auto form = std::make_unique<TfrmKovraSearch>(nullptr, nullptr);
        // The form keeps working with the fixture's own Frame. Frame is a fixture member and the
        // form a local of the test body, so the form is gone first.
        form->SetMainFrame(&Frame);
        form->SearchUrl = Server.url("/KovraTreeServerWeb/KovraTreeItemSearchHandler2.aspx");
        form->show();
        return form;
    }
    std::vector<std::string> rowNames(const TfrmKovraSearch& AForm) {
        std::vector<std::string> out;
        // Only top-level rows are read, and only column 0, in display order. That order is what
        // the narrowing test relies on.
        const QTreeWidget* view = AForm.ResultTreeView();
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            out.push_back(view->topLevelItem(i)->text(0).toStdString());
        return out;
    }

    testkit::HttpServer Server;
    TSearchTestFrame Frame;
    std::vector<std::string> Told;
};

TEST_F(KovraSearchDialogs, ASearchPostsTheWordsAndListsTheAnswerWithTheMatchedWordsBold) {
    Server.answer(
        "POST", "/KovraTreeServerWeb/KovraTreeItemSearchHandler2.aspx",
        testkit::httpAnswer(200, searchAnswer({{11, "GDP:当季值", 0, false, true}, {12, "GDP表", 0, true, false}})));
    Server.start();
    auto form = searchForm();
    // Databases 0 and 2 may be opened; 0 is shown and ticked, 2 is ticked too.
    ASSERT_TRUE(form->FDBCheckBoxList[0]->isChecked());
    // The check boxes are indexed by database, and a box is hidden rather than left out, so index
    // 2 still means database 2.
    EXPECT_TRUE(form->FDBCheckBoxList[1]->isHidden());
    form->FDBCheckBoxList[2]->setChecked(true);
    form->CBInput->setEditText(QStringLiteral("GDP"));
    form->BtnSearchClick();
    // The click returns while the request is still under way; the rows and the count are there
    // only after the loop below has run the events.
    EXPECT_TRUE(form->IsSearching());
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !form->IsSearching();
    }));
    const std::vector<testkit::HttpRequest> sent = Server.requests();
    ASSERT_EQ(sent.size(), 1u);
    // Reads as 01, then length 3 and "GDP", length 3 and "0,2" for the two ticked databases, a
    // zero length, four single bytes and 2052 in little-endian order (04 08 00 00). The sum is 1 +
    // 7 + 7 + 4 + 4 + 4 = 27, passed explicitly because the text holds zero bytes that would
    // otherwise end the string early. "0,2" is a literal of its own, since a digit right after
    // \x00 would be read as part of the escape.
    EXPECT_EQ(sent[0].body, std::string("\x01"
                                        "\x03\x00\x00\x00GDP"
                                        "\x03\x00\x00\x00"
                                        "0,2"
                                        "\x00\x00\x00\x00"
                                        "\x00\x00\x01\x01"
                                        "\x04\x08\x00\x00",
                                        27));
    EXPECT_EQ(rowNames(*form), (std::vector<std::string>{"GDP:当季值", "GDP表"}));
    EXPECT_EQ(form->lblNumber->text(), QStringLiteral("2"));
    // Painting the first row records its pieces: the word bold, the rest plain.
    form->ResultTreeView()->LastPaintedRuns.clear();
    form->ResultTreeView()->resize(700, 200);
    // grab() paints the form at once, so LastPaintedRuns, cleared above, holds the pieces of this
    // painting when it is read.
    const QPixmap shot = form->grab();
    shot.save(QString::fromStdString((testkit::binDir().parent_path() / "kovra-search-form.png").string()));
    const auto& runs = form->ResultTreeView()->LastPaintedRuns;
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front(), (std::pair<std::string, bool>{"GDP", true}));
    // Only the table selected: nothing to add to the work file.
    form->ResultTreeView()->topLevelItem(1)->setSelected(true);
    // Deleting is open to a table row but adding is not, so the two buttons follow different rules
    // for the same selection.
    EXPECT_TRUE(form->btnDeleteSelected->isEnabled());
    EXPECT_FALSE(form->btnAddToWorkFile->isEnabled());
    form->ResultTreeView()->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(form->btnAddToWorkFile->isEnabled());
    form->btnAddToWorkFileClick();
    // Table 12 was selected a moment earlier, yet only indicator 11 may reach the frame.
    EXPECT_EQ(Frame.Added, (std::vector<std::int64_t>{11}));
    // A double click shows the indicator in the catalogue.
    form->ResultTreeView()->DoTreeDblClick(form->ResultTreeView()->topLevelItem(0));
    EXPECT_EQ(Frame.Located, (std::vector<std::int64_t>{11}));
    // The list is one of the economic database's trees: its header, and a
    // press on a row's note icon (the description's right end) opens the note.
    TSearchResultTreeView& list = *form->ResultTreeView();
    EXPECT_EQ(list.header()->height(), TZrKovraTreeView::kHeaderHeight);
    std::vector<std::int64_t> notes;
    // Set on the list directly, so a press on the icon ends up in this vector and opens no note
    // form.
    list.OnShowNote = [&notes](const TZrKovraSearchItem& AItem) { notes.push_back(AItem.NodeId); };
    const int y = list.visualItemRect(list.topLevelItem(0)).center().y();
    // The two clicks pin the icon's hit area on the first row, whose item has a note: 40 pixels in
    // from the column's right edge misses it, 8 pixels in hits it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(list.ColumnRight(0) - 40, y));
    EXPECT_TRUE(notes.empty()) << "left of the icon";
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(list.ColumnRight(0) - 8, y));
    EXPECT_EQ(notes, (std::vector<std::int64_t>{11}));
    EXPECT_TRUE(list.IsClickNote());
}

TEST_F(KovraSearchDialogs, BlankWordsAreRefusedAndNarrowingKeepsTheCacheOrder) {
    Server.answer("POST", "/KovraTreeServerWeb/KovraTreeItemSearchHandler2.aspx",
                  testkit::httpAnswer(200, searchAnswer({{1, "GDP 增长", 0, false, false},
                                                         {2, "GDP 当季", 0, false, false},
                                                         {3, "GDP 增长率", 0, false, false}})));
    Server.start();
    auto form = searchForm();
    // The blanks include a full-width space (U+3000), so a check that strips ASCII spaces alone
    // would let this text through as a search.
    form->CBInput->setEditText(QStringLiteral("  　 "));
    form->BtnSearchClick();
    EXPECT_EQ(Told, (std::vector<std::string>{"搜索的字符串不能为空。"}));
    EXPECT_FALSE(form->IsSearching());
    form->CBInput->setEditText(QStringLiteral("gdp"));
    form->BtnSearchClick();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        // The row count is part of the condition, so the narrowing below starts from a list that
        // is known to hold all three rows.
        return !form->IsSearching() && form->ResultTreeView()->topLevelItemCount() == 3;
    }));
    EXPECT_EQ(Server.requestCount(), 1u);
    // Within the results, eliminating 当季 alone: the rest stay in their order.
    form->chkInResult->setChecked(true);
    // setChecked changes the box without emitting clicked(), so the handler is called by hand.
    form->chkInResultClick();
    EXPECT_FALSE(form->FDBCheckBoxList[0]->isEnabled());
    // An empty search text is accepted this time because a word to eliminate is given. Of the
    // three names only "GDP 当季" contains 当季, which leaves items 1 and 3.
    form->CBInput->setEditText({});
    form->cbbKick->setEditText(QStringLiteral("当季"));
    form->BtnSearchClick();
    EXPECT_EQ(rowNames(*form), (std::vector<std::string>{"GDP 增长", "GDP 增长率"}));
    // Still one request, and no wait was needed: narrowing works on the rows already received and
    // is finished when the click returns.
    EXPECT_EQ(Server.requestCount(), 1u);
    EXPECT_FALSE(form->IsSearching());
}

TEST_F(KovraSearchDialogs, AStoppedSearchShowsNothingAndANewOneOnlyItsOwnAnswer) {
    // Atomic because the handler increments it outside the test's thread while the test polls it.
    std::atomic<int> calls{0};
    Server.on("POST", "/KovraTreeServerWeb/KovraTreeItemSearchHandler2.aspx", [&calls](const testkit::HttpRequest&) {
        // The first answer comes late, after the second search has begun.
        const bool first = calls.fetch_add(1) == 0;
        testkit::HttpAnswer a =
            testkit::httpAnswer(200, searchAnswer({{first ? 1 : 2, first ? "GDP old" : "GDP new", 0, false, false}}));
        if (first)
            a.delay = 600ms;
        return a;
    });
    Server.start();
    auto form = searchForm();
    form->CBInput->setEditText(QStringLiteral("GDP"));
    form->BtnSearchClick();
    // The first request's handler has taken its answer before the second
    // search begins (handlers of two connections may run at once).
    ASSERT_TRUE(testkit::waitFor([&] { return calls >= 1; }));
    // The same button starts and stops: a click during a search ends it at once, which is why
    // three clicks make two requests.
    form->BtnSearchClick();  // stop
    EXPECT_FALSE(form->IsSearching());
    form->BtnSearchClick();  // a new search
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        // Requires both requests to have been taken, so an idle form alone cannot end the wait
        // before the second search has reached the server.
        return calls == 2 && !form->IsSearching();
    }));
    // The stopped search's answer arrives after the new one's and is dropped.
    const auto until = std::chrono::steady_clock::now() + 1s;
    // The late answer is held back 600 ms from a moment already past, so it falls due within this
    // one-second window. Events are pumped throughout, otherwise it would stay undelivered and the
    // check below would prove nothing.
    while (std::chrono::steady_clock::now() < until)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(rowNames(*form), (std::vector<std::string>{"GDP new"}));
    EXPECT_FALSE(form->IsSearching());
}

TEST_F(KovraSearchDialogs, AUserIndicatorFoundSwitchesToTheUserIndicators) {
    Server.answer("POST", "/KovraTreeServerWeb/KovraTreeItemSearchHandler2.aspx",
                  testkit::httpAnswer(200, searchAnswer({{5, "GDP own", -1, false, false}})));
    Server.start();
    auto form = searchForm();
    form->CBInput->setEditText(QStringLiteral("GDP"));
    form->BtnSearchClick();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return form->ResultTreeView()->topLevelItemCount() == 1;
    }));
    // The item was sent with database -1, which selects the other path: the frame is switched to
    // custom mode and LocateCatalogueNode is not called.
    form->ResultTreeView()->DoTreeDblClick(form->ResultTreeView()->topLevelItem(0));
    EXPECT_TRUE(Frame.Custom);
    EXPECT_TRUE(Frame.Located.empty());
}

// --- the note -----------------------------------------------------------------------

std::string noteAnswer(const std::string& AUtf8) {
    // A note is a single length-prefixed string without a count in front, unlike a search answer.
    std::string entry;
    putSearchText(entry, AUtf8);
    return ZipStreamToStream(entry);
}

TEST_F(KovraSearchDialogs, ACatalogueNoteIsAskedInTheLanguageAndShown) {
    Server.answer("GET", "/KovraTreeServerWeb/KovraItemHelpHandler.aspx",
                  testkit::httpAnswer(200, noteAnswer("季度核算")));
    Server.start();
    // The interface language is shared by the whole process, so the current one is kept here to be
    // restored once the note has arrived.
    const int language = core::format::UILanguageID();
    core::format::SwitchUILanguage(1033);
    TfrmKovraNote note(nullptr, nullptr);
    // Only the base address is given; the form adds the path and the query itself, as the request
    // target checked below shows. With language 1033 the query carries lan=e.
    note.ServerAddress = Server.url("");
    note.SetNodeId(123);
    note.show();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !note.MemoNote->toPlainText().isEmpty();
    }));
    core::format::SwitchUILanguage(language);
    ASSERT_EQ(Server.requestCount(), 1u);
    EXPECT_EQ(Server.requests()[0].target, "/KovraTreeServerWeb/KovraItemHelpHandler.aspx?id=123&lan=e");
    EXPECT_EQ(note.MemoNote->toPlainText().toStdString(), "季度核算");
}

TEST_F(KovraSearchDialogs, OwnNotesComeFromTheLoadedTreeAndOthersNotAtAll) {
    Server.answer("GET", "/KovraTreeServerWeb/KovraItemHelpHandler.aspx", testkit::httpAnswer(200, noteAnswer("x")));
    Server.start();
    TZrKovraCustomTree tree;
    auto* own = new TZrKovraCustomIndicate;
    own->SetId(77);
    own->SetIndicateNote("门店口径");
    tree.AddIndicate(own);
    // Frame stores a bare pointer, so the tree has to stay alive as long as a note form may ask
    // for it.
    Frame.Tree = &tree;
    // Owner 9 equals CurrentUserID, so the note is read from the tree. Owner 10 is someone else:
    // the same node 77 is in the tree, but the form stays empty.
    for (const std::int64_t owner : {std::int64_t{9}, std::int64_t{10}}) {
        TfrmKovraNote note(nullptr, nullptr);
        note.ServerAddress = Server.url("");
        note.SetMainFrame(&Frame);
        note.CurrentUserID = 9;
        note.SetOwnerID(owner);
        note.SetNodeId(77);
        note.show();
        QApplication::processEvents();
        EXPECT_EQ(note.MemoNote->toPlainText().toStdString(), owner == 9 ? "门店口径" : "") << owner;
        // Neither case may go to the server, although a note is ready there; an "x" in the memo or
        // a counted request would give it away.
        EXPECT_FALSE(note.IsRequesting());
    }
    EXPECT_EQ(Server.requestCount(), 0u);
}

TEST_F(KovraSearchDialogs, ANoteThatComesAfterTheFormClosedOrEmptyWritesNothing) {
    testkit::HttpAnswer late = testkit::httpAnswer(200, noteAnswer("迟到"));
    late.delay = 300ms;
    Server.answer("GET", "/KovraTreeServerWeb/KovraItemHelpHandler.aspx", late);
    Server.start();
    {
        TfrmKovraNote note(nullptr, nullptr);
        note.ServerAddress = Server.url("");
        note.SetNodeId(1);
        note.show();
        // Waits until the request has reached the server, so that reject() closes the form with an
        // answer still to come and not before anything was asked.
        ASSERT_TRUE(Server.waitForRequests(1));
        note.reject();
        ASSERT_TRUE(testkit::waitFor([&] {
            QApplication::processEvents();
            // The request runs to its end even though the form is closed. The form object itself
            // still lives in this block, so its memo can be read afterwards.
            return !note.IsRequesting();
        }));
        QApplication::processEvents();
        EXPECT_TRUE(note.MemoNote->toPlainText().isEmpty());
    }
    std::string empty;
    // A zero length and no bytes after it: a well-formed note with empty text, to be told apart
    // from a failed request.
    AppendKovraLe(empty, std::int32_t{0});
    Server.answer("GET", "/KovraTreeServerWeb/KovraItemHelpHandler.aspx",
                  testkit::httpAnswer(200, ZipStreamToStream(empty)));
    TfrmKovraNote note(nullptr, nullptr);
    note.ServerAddress = Server.url("");
    note.SetNodeId(2);
    note.show();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !note.IsRequesting();
    }));
    QApplication::processEvents();
    EXPECT_TRUE(note.MemoNote->toPlainText().isEmpty());
}

// --- the new indicator --------------------------------------------------------------

// A user tree host over a set of the test's own.
class TTestCustomHost : public IKovraCustomTreeHost {
public:
    TZrKovraCustomTree* CustomTree() override { return &Tree; }
    // Reaching the limit exactly is still allowed; only a count above kNodeCountLimit is out.
    bool CheckIsOutOfNodeCountLimit(int AAdd) override { return Tree.Count() + AAdd > kNodeCountLimit; }
    bool IsHasSameNameChildNode(const TZrKovraCustomIndicate* AParent, const std::string& AName,
                                bool AIsFolder) override {
        // A name clashes only with a child of the same parent and the same kind, so a folder and
        // an indicator may share one. With no parent the answer is false for any name.
        for (int i = 0; i < Tree.Count(); ++i) {
            const TZrKovraCustomIndicate* p = Tree.Indicates(i);
            if (AParent && p->ParentId() == AParent->Id() && p->IsFolder() == AIsFolder && p->IndicateName() == AName)
                return true;
        }
        return false;
    }
    std::vector<TZrKovraCustomIndicate*> SelectedIndicates() override { return {}; }
    void SetSelectedIndicates(const std::vector<TZrKovraCustomIndicate*>&) override {}
    void DeleteIndicateNode(TZrKovraCustomIndicate*) override {}
    void RebuildKovraTreeNodes() override {}
    TZrKovraCustomTree Tree;
};

TZrKovraCustomIndicate* addTestIndicate(TZrKovraCustomTree& ATree, std::int64_t AId, std::int64_t AParent,
                                        const std::string& AName, bool AFolder) {
    // The id, parent, name and kind are set before AddIndicate, so the tree receives a complete
    // node. Parent 0 is used for the two top folders.
    auto* p = new TZrKovraCustomIndicate;
    p->SetId(AId);
    p->SetParentId(AParent);
    p->SetIndicateName(AName);
    p->SetIsFolder(AFolder);
    ATree.AddIndicate(p);
    return p;
}

TEST_F(KovraSearchDialogs, ANewIndicatorsNameIsCheckedBeforeAnythingIsWritten) {
    // Fixes today at 15 May 2024, so the begin date a new indicator is given can be compared with
    // a known day.
    SetKovraTodayForTesting([] { return EncodeKovraDay(2024, 5, 15); });
    TTestCustomHost host;
    TZrKovraCustomIndicate* first = addTestIndicate(host.Tree, 1, 0, "宏观", true);
    TZrKovraCustomIndicate* second = addTestIndicate(host.Tree, 2, 0, "门店", true);
    // GDP exists under folder 1 only. The last two cases offer the same name under folder 1, where
    // it clashes, and under folder 2, where it is free.
    addTestIndicate(host.Tree, 3, 1, "GDP", false);
    struct Case {
        const char* name;
        const TZrKovraCustomIndicate* parent;
        bool accepted;
        const char* told;
    } cases[] = {
        {"   ", first, false, "请输入指标名称!"},
        {"a?b", first, false, "节点名不能包含以下任何字符之一:"},
        {"GDP", first, false, "同级指标之间不允许有相同的名称,请重新输入指标名称!"},
        {"GDP", second, true, ""},
    };
    for (const Case& c : cases) {
        // Told keeps growing over the loop, and the refusal branch expects exactly one message for
        // its own case.
        Told.clear();
        // Declared before the dialog, which holds a pointer to it, so it is destroyed after the
        // dialog.
        TZrKovraCustomIndicate made;
        TfrmKovraNewIndicateDlg dialog(nullptr);
        dialog.SetIndicate(&made);
        dialog.SetParentNode(c.parent);
        dialog.SetTreeHost(&host);
        dialog.show();
        dialog.edtName->setText(QString::fromUtf8(c.name));
        dialog.FFrequencyComboBox->SetSelectType(TZrKovraFreqType::ftMonthly);
        EXPECT_EQ(dialog.btnOKClick(), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_TRUE(Told.empty());
            EXPECT_EQ(made.IndicateName(), c.name);
            EXPECT_EQ(made.IndicateFreq(), TZrKovraFreqType::ftMonthly);
            // The test never enters a unit, so this is the one the dialog supplies by itself. The
            // same goes for the missing note and the dates below.
            EXPECT_EQ(made.IndicateUnit(), "元");
            EXPECT_FALSE(made.IndicateHasNote());
            // EXPECT_EQ takes its arguments by reference; byCopy gives it a copy of the field
            // instead.
            EXPECT_EQ(testkit::byCopy(made.Props.BeginDate), EncodeKovraDay(2024, 5, 15));
            EXPECT_EQ(testkit::byCopy(made.Props.EndDate), testkit::byCopy(made.Props.UpdateDate));
        } else {
            ASSERT_EQ(Told.size(), 1u) << c.name;
            // rfind from position 0 tests for a prefix, so a message may go on after the expected
            // start.
            EXPECT_EQ(Told[0].rfind(c.told, 0), 0u) << Told[0];
            // A refusal must leave the indicator untouched, which the still empty name shows.
            EXPECT_TRUE(made.IndicateName().empty());
        }
    }
    SetKovraTodayForTesting(nullptr);
}

// --- the grid and its dialogs ------------------------------------------------------------

TEST_F(KovraSearchDialogs, TheEditorSavesOnlyAfterAnEditAndStaysOpenWhenTheStoreRefuses) {
    TZrKovraCustomIndicate indicate;
    indicate.SetIndicateName("社零总额");
    indicate.SetIndicateFreq(TZrKovraFreqType::ftMonthly);
    indicate.DataList = {{static_cast<std::uint16_t>(EncodeKovraDay(2024, 1, 31)), 10}};
    indicate.Update();
    TfrmKovraCustomDataDlg dialog(nullptr);
    dialog.Indicate = &indicate;
    dialog.TableName = "门店";
    int sent = 0;
    bool accept = false;
    // Stands in for the store: it counts the attempts and returns the verdict held in accept,
    // which the test flips between the two tries.
    dialog.UpdateNode = [&](const TZrKovraCustomIndicate& AIndicate) {
        ++sent;
        EXPECT_EQ(AIndicate.DataList.size(), 1u);
        return accept;
    };
    dialog.resize(540, 400);
    dialog.show();
    EXPECT_FALSE(dialog.btnOK->isEnabled());
    TZrKovraCustomDataGrid* grid = dialog.Grid();
    // One properties row on top plus one row for the single observation, which is why the value is
    // edited at row 1, column 2.
    ASSERT_EQ(grid->model()->rowCount({}), 2);
    EXPECT_EQ(grid->model()->index(1, 2).data().toString().toStdString(), "10");
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(1, 2), QStringLiteral("12.5"), Qt::EditRole));
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    EXPECT_FALSE(dialog.btnOKClick());
    EXPECT_EQ(Told, (std::vector<std::string>{"指标数据编辑失败!"}));
    EXPECT_TRUE(dialog.isVisible());
    dialog.grab().save(QString::fromStdString((testkit::binDir().parent_path() / "kovra-userdata-grid.png").string()));
    // No further edit is made before the second try: the refused value 12.5 is still in the
    // dialog, and the save that now succeeds writes it to the indicate.
    accept = true;
    EXPECT_TRUE(dialog.btnOKClick());
    // Both tries reached the store, the refused one included.
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(testkit::byCopy(indicate.DataList[0].Value), 12.5);
}

// A click on the properties row's value or date cell sorts the rows by it,
// the sort glyph on that cell; a second click turns the order.
TEST_F(KovraSearchDialogs, TheUserDataGridSortsByAClickOnItsPropertiesRow) {
    TZrKovraCustomIndicate indicate;
    indicate.SetIndicateName("社零总额");
    indicate.SetIndicateFreq(TZrKovraFreqType::ftMonthly);
    // Gives month ends, and is right only for February 2024 and the months with 31 days; the calls
    // use 1 and 3.
    const auto day = [](int AMonth) {
        return static_cast<std::uint16_t>(EncodeKovraDay(2024, AMonth, AMonth == 2 ? 29 : 31));
    };
    indicate.DataList = {{day(1), 5}, {day(3), -1}};
    indicate.Update();
    TfrmKovraCustomDataDlg dialog(nullptr);
    dialog.Indicate = &indicate;
    dialog.resize(540, 400);
    dialog.show();
    TZrKovraCustomDataGrid* grid = dialog.Grid();
    // The properties row and three months: February has no observation but lies between January
    // and March, so it gets a row with a blank value.
    ASSERT_EQ(grid->model()->rowCount({}), 4);
    const auto values = [&] {
        std::vector<std::string> out;
        for (int r = 1; r < grid->model()->rowCount({}); ++r)
            out.push_back(grid->model()->index(r, 2).data().toString().toStdString());
        return out;
    };
    const auto clickHeader = [&](int ACol) {
        // The properties row is row 0 of the model and not a header view, so its cell is located
        // through visualRect, in the viewport's coordinates.
        const QRect cell = grid->visualRect(grid->model()->index(0, ACol));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    clickHeader(2);
    // The first click sorts by value from high to low, with the blank after -1. The second
    // reverses the whole order, so the blank moves to the top.
    EXPECT_EQ(values(), (std::vector<std::string>{"5", "-1", ""}));
    EXPECT_FALSE(grid->model()->index(0, 2).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(grid->model()->index(0, 1).data(Qt::DecorationRole).isNull());
    clickHeader(2);
    EXPECT_EQ(values(), (std::vector<std::string>{"", "-1", "5"}));
    // By date, the latest first.
    clickHeader(1);
    // March (-1), February (blank), January (5): a blank value does not affect the order by date.
    EXPECT_EQ(values(), (std::vector<std::string>{"-1", "", "5"}));
    EXPECT_FALSE(grid->model()->index(0, 1).data(Qt::DecorationRole).isNull());
}

TEST_F(KovraSearchDialogs, TheSampleDialogWithoutSampleOffersTheRangeAndTakesTheStatesRange) {
    TZrKovraState state;
    // The state asks for the last observations, a choice this dialog cannot offer without a
    // sample, so the range has to be chosen instead.
    state.CustomNewObsType = TZrKovraCustomNewObsTFType::notLastObs;
    state.CustomObsFrom = static_cast<std::uint16_t>(EncodeKovraDay(2020, 1, 31));
    state.CustomObsTo = static_cast<std::uint16_t>(EncodeKovraDay(2020, 12, 31));
    TfrmKovraCustomNewObsDlg dialog(nullptr);
    dialog.State = &state;
    dialog.IsInit = false;
    dialog.HighestFreqType = TZrKovraFreqType::ftMonthly;
    // A single day in 2024, well away from the state's range, so the begin date checked below can
    // only have come from the state.
    dialog.ObsFrom = dialog.ObsTo = static_cast<std::uint16_t>(EncodeKovraDay(2024, 5, 31));
    dialog.show();
    EXPECT_TRUE(dialog.rbBetween->isChecked());
    EXPECT_FALSE(dialog.rbLast->isEnabled());
    EXPECT_FALSE(dialog.seBefore->isEnabled());
    EXPECT_EQ(dialog.FBeginDatePicker->Value(), EncodeKovraDay(2020, 1, 31));
    dialog.btnOKClick();
    EXPECT_EQ(dialog.NewObsTFType, TZrKovraCustomNewObsTFType::notObsBetween);
    EXPECT_EQ(dialog.NewObsTFTo, EncodeKovraDay(2020, 12, 31));
    // OK also writes the choice back to the state, replacing the notLastObs it started with.
    EXPECT_EQ(state.CustomNewObsType, TZrKovraCustomNewObsTFType::notObsBetween);
}

}  // namespace
}  // namespace kovra
