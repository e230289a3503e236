// The Hong Kong news page, the RSS reader and their windows and dialogs,
// offscreen over real files: updates through a fetch the test gives, the
// list and pages they show, the refusals and checks of the dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <atomic>
#include <fstream>

#include "core/xml/XmlHelpers.h"
#include "news/tests/NewsKit.h"
#include "news/ui/uZrFeedBrowser.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "news/ui/ufrmETNETMainFrame.h"
#include "news/ui/ufrmPopNews.h"
#include "news/ui/ufrmRssDialogs.h"
#include "news/ui/ufrmRssMainFrame.h"
#include "outside/tools/ZipWriter.h"
#include "testkit/WaitFor.h"
#include "widgets/grid/F9DataGridView.h"

namespace news::ui {
namespace {

// Drives the two news pages and their dialogs without a screen. The fixture swaps message boxes,
// questions, file opening and the save dialog for recorders, and the page tests write menu files,
// build a frame over them and hand it a fetch function. Updates finish away from the test's
// thread, so the tests act and then call Until, which runs Qt's event loop between its checks,
// before they look at the tree, grid, page and files. WhenShown has to be called before the action
// that opens a modal dialog, because that action does not return until the dialog closes.
bool Until(const std::function<bool()>& ACondition) {
    return testkit::waitFor([&] {
        QApplication::processEvents();
        return ACondition();
    });
}

// The search goes on one character after each hit, so overlapping hits would count too; the block
// marker looked for here cannot overlap itself.
std::size_t Occurrences(const std::string& AText, const std::string& APart) {
    std::size_t n = 0;
    for (std::size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1))
        ++n;
    return n;
}

// News AFrom down to ATo (newest first), every third in category 01 only.
std::string ETNZip(int AFrom, int ATo) {
    // Both ends are included: ETNZip(153, 151) gives three rows. The rows 153 and 150 divide by
    // three and go to 01, while 152 and 151 go to 02.
    std::string out = "<NewDataSet>";
    for (int n = AFrom; n >= ATo; --n)
        out += "<Table><F1_4048>N" + std::to_string(n) +
               "</F1_4048><F3_4048>20240105</F3_4048><F4_4048>09:30:00"
               "</F4_4048><F5_4048>新闻" +
               std::to_string(n) + "</F5_4048><F6_4048>正文" + std::to_string(n) + "</F6_4048><F8_4048>" +
               (n % 3 == 0 ? "M7,01,M9" : "02") + "</F8_4048><F9_4048>" + std::to_string(n) + "</F9_4048></Table>";
    return tools::ZipOneEntry(out + "</NewDataSet>", "a.xml");
}

// Items count up from 1 and share one date, so titles such as C1 and C2 tell them apart. ACount 0
// gives a well-formed feed without news, and AVersion lets a test offer a version the reader
// refuses.
std::string RssFeed(const std::string& ATitle, int ACount, const std::string& AVersion = "2.0") {
    std::string out = "<rss version=\"" + AVersion + "\"><channel><title>" + ATitle + "</title>";
    for (int i = 1; i <= ACount; ++i)
        out += "<item><title>" + ATitle + std::to_string(i) + "</title><link>http://x/" + std::to_string(i) +
               "</link><pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate></item>";
    return out + "</channel></rss>";
}

struct FeedUiTest : test::NewsFixture {
    // The hooks below write into these lists, so a test can check which boxes came up, in which
    // order, and which files were opened or asked for.
    std::vector<std::string> boxes;
    std::vector<std::filesystem::path> opened;
    std::vector<TZrFinaSaveDialog> saves;
    std::filesystem::path saveTo;

    void SetUp() override {
        NewsFixture::SetUp();
        FinaUiHooks().MessageBox = [this](QWidget*, const std::string& t, const std::string&, TZrBoxKind) {
            boxes.push_back(t);
        };
        // Questions are answered with yes, so a deletion that asks first goes through without a
        // dialog.
        FinaUiHooks().Question = [](QWidget*, const std::string&, const std::string&) { return true; };
        FinaUiHooks().OpenFile = [this](const std::filesystem::path& f) {
            opened.push_back(f);
            return true;
        };
        // The path a test has put into saveTo plays the user's choice; the dialog's own proposal
        // is kept in saves.
        FinaUiHooks().SaveFile = [this](QWidget*, const TZrFinaSaveDialog& d) {
            saves.push_back(d);
            return saveTo;
        };
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture, so they are put back before it goes away.
        ResetFinaUiHooks();
        NewsFixture::TearDown();
    }
};

using ETNPageTest = FeedUiTest;

TEST_F(ETNPageTest, UpdatesFillTheChannelAndPutNewNewsOnTop) {
    Etc("DJN/ETNETNEWSMENU.XML", R"(<menu>
      <group name="即时" type="g">
        <item name="全部" dir="ETNALL.xml" property="w" type="c"/>
        <item name="港股" dir="ETN01.xml" code="01" property="w" type="c"/>
        <item name="中国" dir="ETN02.xml" code="02" property="w" type="c"/>
      </group>
      <group type="g"><item name="藏起" dir="ETN09.xml" code="09" property="w" type="c"/></group>
    </menu>)");
    // The constructor reads the menu, makes the empty channel files and chooses the first channel,
    // so the checks below need no event loop.
    TfrmETNETMain frame(nullptr, context.get());
    frame.resize(957, 646);
    // The element without a name hides its subtree; the channels' files exist, empty.
    EXPECT_EQ(frame.tv1->topLevelItemCount(), 1);
    // The "全部" channel has no code and so is not a category, though it has a file of its own.
    EXPECT_EQ(frame.CategoryCodes(), (std::vector<std::string>{"01", "02"}));
    EXPECT_TRUE(std::filesystem::exists(frame.NewsFolder() / "ETN02.xml"));
    EXPECT_FALSE(std::filesystem::exists(frame.NewsFolder() / "ETN09.xml"));
    ASSERT_EQ(frame.tv1->currentItem()->text(0), "全部");
    EXPECT_EQ(frame.LatestOrder(), "0");
    EXPECT_TRUE(frame.Items().empty());

    std::atomic<int> calls{0};
    std::mutex m;
    std::vector<std::string> actions;
    frame.SetFetch(
        [&](const std::string& AAlias, const std::string& AAction) -> std::optional<std::string> {
            // The fetch runs outside the test's thread, so the list of actions is locked here and
            // again where the test reads it.
            std::lock_guard g(m);
            actions.push_back(AAlias + AAction);
            // The first call answers with 150 rows and later ones with the three newer rows, as a
            // server would that is asked from order 150.
            return ++calls == 1 ? ETNZip(150, 1) : ETNZip(153, 151);
        },
        "127.0.0.1");
    frame.PostStartUpdate();
    // The count of finished updates is waited for and not the row count, so the grid, page and
    // order number are complete when they are checked.
    ASSERT_TRUE(Until([&] { return frame.UpdatesFinished() == 1; }));
    widgets::TZrF9DataGrid& g = frame.FInfoGrid->grid();
    ASSERT_EQ(g.Nodes().Count(), 150);
    EXPECT_EQ(g.Nodes().GetNode(0)->GetValue(0), "新闻150");
    // The row's separate date 20240105 and time 09:30:00 are joined into one readable column.
    EXPECT_EQ(g.Nodes().GetNode(0)->GetValue(1), "2024-01-05 09:30:00");
    EXPECT_EQ(g.Nodes().GetNode(0)->GetValue(2), "ETNET");
    // The grid lists all 150 rows, while the page stops at 100 blocks.
    EXPECT_EQ(Occurrences(frame.wb1->Html(), "<div id='block'>"), 100u);
    EXPECT_NE(frame.wb1->Html().find("<div id='channel'>全部</div>"), std::string::npos);
    EXPECT_EQ(frame.LatestOrder(), "150");

    // Three more: on top in file order; the rows below still show their own items.
    frame.DoPageEnter();
    ASSERT_TRUE(Until([&] { return frame.UpdatesFinished() == 2; }));
    EXPECT_EQ(frame.UpdatesStarted(), 2);
    ASSERT_EQ(g.Nodes().Count(), 153);
    // Row r shows 153 - r: rows 0 to 2 are new, row 3 is the former first row 150 and row 152 is
    // news 1.
    for (int r : {0, 1, 2, 3, 152})
        EXPECT_EQ(g.Nodes().GetNode(r)->GetValue(0), "新闻" + std::to_string(153 - r));
    for (int r = 0; r < g.Nodes().Count(); ++r) {
        // Column 3 holds the row's index into Items(). After rows were put on top, an index that
        // was not brought up to date would open another item than the one clicked, so each row is
        // compared with the item it points to.
        const std::size_t index = std::stoul(g.Nodes().GetNode(r)->GetValue(3));
        ASSERT_LT(index, frame.Items().size());
        EXPECT_EQ(frame.Items()[index].FTitle, g.Nodes().GetNode(r)->GetValue(0));
    }
    // Row 3 is news 150, which was row 0 before the second update; its page must show its own text
    // and not that of 153.
    g.SetCurrentNode(g.Nodes().GetNode(3));
    EXPECT_NE(frame.wb1->Html().find("正文150"), std::string::npos);
    {
        std::lock_guard lock(m);
        ASSERT_EQ(actions.size(), 2u);
        // The second request carries the order the first update reached, so rows already stored
        // are not asked for again.
        EXPECT_EQ(actions[1], "etnnewsserver/ZelmHkBulletinNews/topicsurveyzip.aspx?funcname=GetETNETNews&NewsID=150");
    }

    // Category 01 holds only the news filed under it (M7 and M9 are no channels).
    frame.tv1->setCurrentItem(frame.tv1->topLevelItem(0)->child(1));
    // Of the numbers 1 to 153 every third is filed under 01, and 153 / 3 gives 51.
    EXPECT_EQ(g.Nodes().Count(), 51);
    EXPECT_EQ(g.Nodes().GetNode(0)->GetValue(0), "新闻153");
    // A group empties the list.
    frame.tv1->setCurrentItem(frame.tv1->topLevelItem(0));
    EXPECT_EQ(g.Nodes().Count(), 0);
}

TEST_F(ETNPageTest, ADamagedChannelFileIsSaidAndShowsNothing) {
    Etc("DJN/ETNETNEWSMENU.XML",
        R"(<menu><group name="G"><item name="坏" dir="bad.xml" property="w"/></group></menu>)");
    // The broken file has to lie in the folder before the frame is built, as the constructor makes
    // missing channel files and loads the first channel.
    std::filesystem::create_directories(std::filesystem::path(GetDataPathForced()) / "ETNETNEWS");
    std::ofstream(std::filesystem::path(GetDataPathForced()) / "ETNETNEWS" / "bad.xml") << "<NewDataSet><Table>";
    TfrmETNETMain frame(nullptr, context.get());
    // Exactly one box comes up, and it does so while the frame is being built.
    EXPECT_EQ(boxes, std::vector<std::string>{"数据文件被破坏或者格式不符，请检查！"});
    EXPECT_EQ(frame.FInfoGrid->grid().Nodes().Count(), 0);
}

TEST_F(ETNPageTest, PopUpWindowsExportAndCloseOnEscape) {
    // QPointer turns null when the window is deleted, which is how the test sees that a window
    // freed itself.
    QPointer<TfrmPopNews> first =
        new TfrmPopNews(nullptr, "恒指/收市:升", "ETNET", "2024-01-05 09:30:00", "<html></html>", "正文");
    QPointer<TfrmPopNews> second = new TfrmPopNews(nullptr, "B", "ETNET", "", "<html></html>", "B");
    first->show();
    second->show();
    first->dbbExportTxtClick();
    // The second export goes to the same path as the first, so repeated exports do not pile up
    // files.
    first->dbbExportTxtClick();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], opened[1]);
    EXPECT_EQ(opened[0].filename(), "_content.txt");
    std::ifstream in(opened[0]);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The date and author follow the title on lines of their own, and the body comes after two
    // blank lines.
    EXPECT_EQ(text, "恒指/收市:升\n发布时间:2024-01-05 09:30:00\n作者:ETNET\n\n\n正文\n");
    saveTo = dir / "saved.txt";
    first->dbbSaveTxtClick();
    ASSERT_EQ(saves.size(), 1u);
    // The title 恒指/收市:升 holds a slash and a colon, which cannot stand in a Windows file name, so
    // the proposal leaves them out.
    EXPECT_EQ(saves[0].FileName, "恒指收市升");
    EXPECT_TRUE(std::filesystem::exists(saveTo));
    saveTo = dir / "saved.docx";
    first->dbbSaveWordClick();
    EXPECT_TRUE(std::filesystem::exists(saveTo));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(first.data(), &esc);
    // The window is deleted through the event loop after the key was handled, so the test has to
    // keep events running until the pointer is null.
    ASSERT_TRUE(Until([&] { return first.isNull(); }));
    // Escape closes just the window that got the key; the other one stays and is freed by hand
    // below.
    EXPECT_FALSE(second.isNull());
    delete second.data();
}

using RssPageTest = FeedUiTest;

TEST_F(RssPageTest, ChannelsUpdateWhenChosenAndTheSelectionWaitsForTheUpdate) {
    Etc("DJN/remmenu.xml", R"(<menu name="推荐" property="w" type="g">
      <submenu name="G" property="w" type="g"><submenu1 name="S" property="w" type="g">
        <item name="C" url="http://h/c.rss" dir="c.xml" property="w" type="c"/>
      </submenu1></submenu></menu>)");
    const std::filesystem::path djn = UserFolder() / "DJN";
    std::filesystem::create_directories(djn);
    // The user's menu carries its refresh interval in rinterval, in milliseconds: 1800000 is half
    // an hour.
    std::ofstream(djn / "usermenu.xml")
        << R"(<?xml version="1.0" encoding="UTF-8"?><menu name="自定义频道" property="w" type="g" rinterval="1800000">)"
        << R"(<item name="U" url="http://h/u.rss" dir="u.xml" type="c"/></menu>)";
    std::atomic<bool> hold{false};
    TfrmRssMainFrame frame(nullptr, context.get());
    frame.SetFetcher([&](const std::string& AUrl) {
        // The fetch waits here while hold is set, which keeps an update open as long as the test
        // needs it. It runs outside the test's thread, so hold is atomic.
        while (hold)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return TZrFeedFetch{AUrl == "http://h/c.rss" ? RssFeed("C", 150) : RssFeed("U", 3), false, {}};
    });
    // The fetcher is set before Init, so no update can start with the real one.
    frame.Init();
    frame.resize(960, 600);
    EXPECT_EQ(frame.RefreshInterval(), 1800000);
    ASSERT_EQ(frame.tv1->topLevelItemCount(), 2);
    QTreeWidgetItem* c = frame.tv1->topLevelItem(0)->child(0)->child(0)->child(0);
    QTreeWidgetItem* u = frame.tv1->topLevelItem(1)->child(0);
    // The title joins the names below the top node, so "推荐" is left out; a top node chosen itself
    // gives its own name.
    EXPECT_EQ(frame.ChannelTitleOf(c), "G-S-C");
    EXPECT_EQ(frame.ChannelTitleOf(frame.tv1->topLevelItem(1)), "自定义频道");

    // A channel without a stored feed is updated, then shown: 150 rows, 100 blocks.
    frame.tv1->setCurrentItem(c);
    // Both conditions are needed: the update has to be over and the fresh feed has to be shown in
    // the grid.
    ASSERT_TRUE(Until([&] { return !frame.Updating() && frame.InfoGrid->grid().Nodes().Count() == 150; }));
    // Feeds of shipped channels are stored under RemNews, while those of the user's channels lie
    // directly in DJN.
    EXPECT_TRUE(std::filesystem::exists(djn / "RemNews" / "c.xml"));
    // The feed says 04:00 GMT, and the grid shows the time eight hours ahead, 12:00.
    EXPECT_EQ(frame.InfoGrid->grid().Nodes().GetNode(0)->GetValue(2), "2003-06-10 12:00:00");
    EXPECT_EQ(Occurrences(frame.wb1->Html(), "<div id='block'>"), 100u);
    EXPECT_EQ(frame.stb1->text(), "频道【C】成功更新 150 条新闻");
    // A shipped channel's item page shows its title as plain text.
    frame.InfoGrid->grid().SetCurrentNode(frame.InfoGrid->grid().Nodes().GetNode(1));
    EXPECT_EQ(frame.edtLink->text(), "http://x/2");
    EXPECT_NE(frame.wb1->Html().find("<div id='title'>C2</div>"), std::string::npos);

    // A group clears the grid.
    frame.tv1->setCurrentItem(frame.tv1->topLevelItem(0));
    EXPECT_EQ(frame.InfoGrid->grid().Nodes().Count(), 0);

    // While U updates, the selection stays and nothing is deleted.
    hold = true;
    frame.tv1->setCurrentItem(u);
    ASSERT_TRUE(frame.Updating());
    frame.tv1->setCurrentItem(c);
    // The tree went back to U by itself: were C left selected, the arriving news of U would be
    // shown under the wrong channel.
    EXPECT_EQ(frame.tv1->currentItem(), u);
    frame.actDelFeedExecute();
    EXPECT_EQ(boxes.back(), "更新中，不得删除频道！");
    hold = false;
    // The three rows are those of U, the channel that stayed selected, so the refused change to C
    // left no trace.
    ASSERT_TRUE(Until([&] { return !frame.Updating() && frame.InfoGrid->grid().Nodes().Count() == 3; }));
    EXPECT_TRUE(frame.actRefreshAll->isEnabled());
    // Shipped nodes are never deleted; the user's channel goes with its files.
    frame.tv1->setCurrentItem(c);
    frame.actDelFeedExecute();
    EXPECT_EQ(boxes.back(), "不得删除系统提供的频道和频道组！");
    frame.tv1->setCurrentItem(u);
    // The same action was refused twice above, first because of the running update and then
    // because of a shipped channel; here neither applies.
    frame.actDelFeedExecute();
    EXPECT_FALSE(std::filesystem::exists(djn / "u.xml"));
    EXPECT_EQ(frame.tv1->topLevelItem(1)->childCount(), 0);
    std::ifstream in(djn / "usermenu.xml");
    const std::string menu((std::istreambuf_iterator<char>(in)), {});
    // The menu file is written anew without the channel, and the interval on its root has to
    // survive that.
    EXPECT_EQ(menu.find("u.rss"), std::string::npos);
    EXPECT_NE(menu.find("rinterval=\"1800000\""), std::string::npos);
}

TEST_F(RssPageTest, AddingIsRefusedInShippedChannels) {
    Etc("DJN/remmenu.xml", R"(<menu name="推荐" property="w" type="g"><submenu name="G" property="w" type="g">
        <item name="C" url="http://h/c.rss" dir="c.xml" property="w" type="c"/></submenu></menu>)");
    TfrmRssMainFrame frame(nullptr, context.get());
    frame.Init();
    // The user menu is made when missing.
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "DJN" / "usermenu.xml"));
    QTreeWidgetItem* top = frame.tv1->topLevelItem(0);
    // The second field marks the failure and no text is returned, so an update started by a
    // selection ends in a message box and stores nothing.
    frame.SetFetcher([](const std::string&) { return TZrFeedFetch{std::nullopt, true, "down"}; });
    // Tried in turn are the shipped group G, the top node and the channel itself. Every attempt is
    // refused before a dialog opens; an opened one would block the test, since nothing here
    // answers it.
    frame.tv1->setCurrentItem(top->child(0));
    frame.actAddFeedGroupExecute();
    frame.actAddFeedExecute();
    frame.tv1->setCurrentItem(top);
    frame.actAddFeedGroupExecute();
    frame.actAddFeedExecute();
    // Choosing the channel starts its update, which the dialog-less test lets fail.
    frame.tv1->setCurrentItem(top->child(0)->child(0));
    frame.actAddFeedGroupExecute();
    ASSERT_TRUE(Until([&] { return !frame.Updating(); }));
    // The network message stands last because the failed update reports through the event loop,
    // which runs only in the wait above, after the refusal for the channel was already given.
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "不可以在系统设定的推荐频道里新增频道组！", "不可以在系统设定的推荐频道里新增频道！",
                         "不可以在系统设定的推荐频道里新增频道组！", "不可以在系统设定的推荐频道组里新增频道！",
                         "不可以在频道下层增加频道组！", "网络无法访问，无法连接到服务器！"}));
}

// Answers the next modal dialog of that kind once it shows.
template <class Dialog>
void WhenShown(std::function<void(Dialog&)> AAnswer) {
    // The timer fires inside the event loop of the open dialog. When no modal widget of the wanted
    // kind is active yet, it is set again for another 10 ms, so it does not matter how long the
    // dialog takes to appear.
    QTimer::singleShot(10, [AAnswer] {
        if (auto* d = dynamic_cast<Dialog*>(QApplication::activeModalWidget()))
            AAnswer(*d);
        else
            WhenShown<Dialog>(AAnswer);
    });
}

TEST_F(RssPageTest, GroupsChannelsAndPropertiesGoIntoTheUserMenu) {
    Etc("DJN/remmenu.xml", R"(<menu name="推荐" property="w" type="g"/>)");
    TfrmRssMainFrame frame(nullptr, context.get());
    // The feeds do not arrive: names already given are not given again all the same.
    frame.SetFetcher([](const std::string&) { return TZrFeedFetch{std::nullopt, true, "down"}; });
    frame.Init();
    QTreeWidgetItem* own = frame.tv1->topLevelItem(1);
    ASSERT_TRUE(own);
    frame.tv1->setCurrentItem(own);
    // Set up before the action below, which blocks until the dialog it opens has been answered.
    WhenShown<TfrmNChannelGName>([](TfrmNChannelGName& d) {
        d.Edit1->setText("组一");
        d.Button1Click();
    });
    frame.actAddFeedGroupExecute();
    ASSERT_EQ(own->childCount(), 1);
    QTreeWidgetItem* group = own->child(0);
    EXPECT_EQ(group->text(0), "组一");
    // The same address twice: two files of their own.
    for (int i = 0; i < 2; ++i) {
        frame.tv1->setCurrentItem(group);
        WhenShown<TfrmNChannel>([](TfrmNChannel& d) {
            d.Edit1->setText("http://h/a/feed.rss");
            d.Edit2->setText("F");
            // The caption stands for an address already checked, so one click accepts the dialog
            // although no feed answers.
            d.Button1->setText("确定");
            d.Button1Click();
        });
        frame.actAddFeedExecute();
        // The new channel starts an update at once, and the selection cannot move while it runs,
        // so the next round has to wait for its end.
        ASSERT_TRUE(Until([&] { return !frame.Updating(); }));
    }
    ASSERT_EQ(group->childCount(), 2);
    // The file name comes from the last part of the address: feed.rss becomes feed.xml. For the
    // second channel that name is taken, so the channel's title F is put in front, giving
    // Ffeed.xml, and the two do not overwrite each other's news.
    EXPECT_EQ(frame.InfoOf(group->child(0))->FDir, "feed.xml");
    EXPECT_EQ(frame.InfoOf(group->child(1))->FDir, "Ffeed.xml");
    EXPECT_EQ(group->child(1)->text(0), "F");
    frame.tv1->setCurrentItem(group);
    WhenShown<TfrmChannelPro>([](TfrmChannelPro& d) {
        d.Edit1->setText("组二");
        // The third entry of the box stands for one hour, 3600000 milliseconds.
        d.ComboBox1->setCurrentIndex(2);
        d.Button1Click();
    });
    frame.actAttributeExecute();
    EXPECT_EQ(group->text(0), "组二");
    // The interval set in a group's properties holds for the whole reader, and so it is saved on
    // the root of the menu and not on the group.
    EXPECT_EQ(frame.RefreshInterval(), 3600000);
    pugi::xml_document menu;
    ASSERT_TRUE(core::loadXmlFile(menu, UserFolder() / "DJN" / "usermenu.xml"));
    const pugi::xml_node root = menu.child("menu");
    EXPECT_STREQ(root.attribute("rinterval").value(), "3600000");
    const pugi::xml_node sub = root.child("submenu");
    // The rename must reach the file as well as the tree, and the group's two channels must stay
    // under it in their order.
    EXPECT_STREQ(sub.attribute("name").value(), "组二");
    EXPECT_STREQ(sub.attribute("type").value(), "g");
    std::vector<std::string> dirs;
    for (pugi::xml_node item : sub.children("item"))
        dirs.push_back(item.attribute("dir").value());
    EXPECT_EQ(dirs, (std::vector<std::string>{"feed.xml", "Ffeed.xml"}));
    EXPECT_STREQ(sub.child("item").attribute("url").value(), "http://h/a/feed.rss");
}

// The frame freed while it asks a group's name (its page closed meanwhile)
// frees the dialog once and adds nothing to a freed tree after it.
TEST_F(RssPageTest, TheFrameFreedWhileItAsksAGroupNameIsNotTouchedAfter) {
    Etc("DJN/remmenu.xml", R"(<menu name="推荐" property="w" type="g"/>)");
    // Made on the heap and watched by a QPointer, because the test deletes it itself while one of
    // its own methods is still running.
    QPointer<TfrmRssMainFrame> frame = new TfrmRssMainFrame(nullptr, context.get());
    frame->SetFetcher([](const std::string&) { return TZrFeedFetch{std::nullopt, true, "down"}; });
    frame->Init();
    frame->show();
    frame->tv1->setCurrentItem(frame->tv1->topLevelItem(1));
    bool asked = false;
    WhenShown<TfrmNChannelGName>([&](TfrmNChannelGName& d) {
        d.Edit1->setText("组一");
        // Set before the deletion, as the frame takes the dialog with it and nothing of d may be
        // touched afterwards.
        asked = true;
        delete frame.data();
    });
    // The call comes back into a method whose object is gone; from there on it must not use a
    // member or the tree.
    frame->actAddFeedGroupExecute();
    // Shows that the deletion really happened with the dialog open and not that the dialog never
    // came up.
    EXPECT_TRUE(asked);
    EXPECT_FALSE(frame);
}

TEST_F(RssPageTest, TheNewChannelDialogChecksTheFeedOnce) {
    // Three answers for three outcomes: version 0.91 is refused, a feed without items is refused,
    // and a 2.0 feed with items passes. An address not listed here counts as a network failure.
    std::map<std::string, std::string> feeds{{"http://h/old.rss", RssFeed("Old", 2, "0.91")},
                                             {"http://h/empty.rss", RssFeed("Empty", 0)},
                                             {"http://h/good.rss", RssFeed("Good", 2)}};
    const TZrFeedFetcher fetch = [&](const std::string& AUrl) {
        const auto it = feeds.find(AUrl);
        return it == feeds.end() ? TZrFeedFetch{std::nullopt, true, "down"} : TZrFeedFetch{it->second, false, {}};
    };
    TfrmNChannel dialog(nullptr, fetch, dir / "tmp");
    std::filesystem::create_directories(dir / "tmp");
    // Each address is refused with one box, and the button is enabled again afterwards so the user
    // can correct the address and retry.
    for (const char* url : {"", "http://h/down.rss", "http://h/old.rss", "http://h/empty.rss"}) {
        dialog.Edit1->setText(url);
        dialog.Button1Click();
        EXPECT_FALSE(dialog.Checked()) << url;
        EXPECT_TRUE(dialog.Button1->isEnabled());
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"请输入频道地址！", "网络无法访问，无法连接到服务器！",
                                               "文件格式不正确，请检查！", "文件格式不正确，请检查！"}));
    dialog.Edit1->setText("http://h/good.rss");
    dialog.Button1Click();
    ASSERT_TRUE(dialog.Checked());
    // A passed check fills in the feed's own title as the proposed name, and the dialog stays open
    // for a second click.
    EXPECT_EQ(dialog.Edit2->text(), "Good");
    EXPECT_EQ(dialog.Label3->text(), "验证成功，可以订阅此频道。");
    // Only the first address is checked: a changed one is taken as it is.
    dialog.Edit1->setText("http://h/other.rss");
    dialog.Button1Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Neither the failed checks nor the good one may leave a file in the temporary folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));

    TfrmChannelPro pro(nullptr);
    // 5000 ms matches no entry of the box, so the first choice, 15 minutes or 900000 ms, is taken
    // instead.
    pro.SetInterValue(5000);
    EXPECT_EQ(pro.ComboBox1->currentText(), "15分钟");
    EXPECT_EQ(pro.InterValue(), 900000);
    pro.SetInterValue(3600000);
    EXPECT_EQ(pro.ComboBox1->currentText(), "1小时");
    TfrmNChannelGName group(nullptr);
    // An empty name brings up a box and leaves the dialog unaccepted, so no nameless group can be
    // made.
    group.Button1Click();
    EXPECT_EQ(boxes.back(), "名称不得为空！");
    EXPECT_NE(group.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace news::ui
