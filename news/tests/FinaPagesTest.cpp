// The information centre's pages through the manager, offscreen: the
// column tree and paged titles from a loopback news server, the tool items,
// attachments through the shell's publisher, the content window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <condition_variable>
#include <fstream>

#include "news/tests/NewsKit.h"
#include "news/uZrFinaInfoManager.h"
#include "news/ui/uZrFinaGrid.h"
#include "news/ui/uZrFinaInfoUi.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "news/ui/ufrmFinaContent.h"
#include "news/ui/ufrmFinaMain.h"
#include "news/ui/ufrmFinanceBase.h"
#include "outside/tools/Tools.h"
#include "outside/tools/ZipReader.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/text/Base64.h"
#include "platform/text/Text.h"
#include "shell/uDataManager.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"
#include "widgets/grid/F9DataGridView.h"

namespace news::ui {
namespace {

// News lists the fields 2, 5 and 13. The grid puts its serial number in front, so column 0 is 序号,
// column 1 the date and column 2 the title, which is the index the tests use.
constexpr const char* kFields = R"(<?xml version="1.0" encoding="utf-8"?>
<config><fields>
  <field id="2" name="FDateTime" displayname="日期" format="yyyy-mm-dd"/>
  <field id="5" name="FCaption" displayname="标题"/>
  <field id="13" name="link" displayname="附件"/>
</fields><subjects>
  <usersubject type="news" fields="2,5,13"/><usersubject type="report" fields="2,5"/>
</subjects></config>)";

// The tree has a plain leaf (101), a parent (102) and a leaf below that parent (1021), so the
// tests can select each kind. The sections p1 to p7 are empty.
constexpr const char* kFinaPagesCatalogue =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><Root><NewsTreeCatalogSection>"
    "<s id=\"p0\" name=\"财经\"><c id=\"101\" name=\"要闻\"/><c id=\"102\" name=\"公司\"><c id=\"1021\" "
    "name=\"年报\"/></c></s>"
    "<s id=\"p1\"/><s id=\"p2\"/><s id=\"p3\"/><s id=\"p4\"/><s id=\"p5\"/><s id=\"p6\"/><s id=\"p7\"/>"
    "</NewsTreeCatalogSection></Root>";

// The titles handler's answer: a 16-bit count, nine texts and a flag each.
std::string TitlesAnswer(const std::vector<std::string>& ACaptions) {
    std::string o;
    // Low byte first, like u32 below. The value must fit in 16 bits, which the handful of captions
    // here does.
    const auto u16 = [&](unsigned v) {
        o += static_cast<char>(v & 0xFF);
        o += static_cast<char>(v >> 8);
    };
    const auto u32 = [&](unsigned v) {
        for (int i = 0; i < 4; ++i)
            o += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto text = [&](const std::string& s) {
        // The length prefix counts CP936 bytes, so the conversion has to come first: 公司 is 6 bytes
        // in UTF-8 but 4 in CP936, and a length taken from s would shift every text after it.
        const std::string b = platform::text::utf8ToCp936(s);
        u32(static_cast<unsigned>(b.size()));
        o += b;
    };
    // No captions means an empty body, without a count and without compression.
    if (ACaptions.empty())
        return {};
    u16(static_cast<unsigned>(ACaptions.size()));
    for (const std::string& c : ACaptions) {
        for (const std::string& t : {std::string("2024-03-15 09:30:00"), std::string(), c, std::string("公司"),
                                     std::string("记者"), std::string("新华社"), std::string(),
                                     std::string("http://x/1.html"), std::string("NEWSSERVER/NewsContent/1.html")})
            text(t);
        u32(0);
    }
    return testkit::gzipBytes(o);
}

// The page (from 1) a titles request asks for: after the column ids and the 16-bit 0.
std::uint32_t PageOf(const std::string& ABody) {
    // at is the read position that get moves forward, so the order of the calls below is the
    // layout of the request.
    std::size_t at = 0;
    const auto get = [&](std::size_t n) {
        std::uint32_t v = 0;
        // Bytes past the end count as zero while the position still advances, so a short or empty
        // body gives page 0 instead of reading outside the string.
        for (std::size_t i = 0; i < n && at + i < ABody.size(); ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(ABody[at + i])) << (8 * i);
        at += n;
        return v;
    };
    const std::uint32_t count = get(2);
    // get(4) first moves at past the length, then the addition skips the text itself; C++17
    // evaluates the right side of += before the left. With the single id "101" the steps are 2 + 4
    // + 3 and then 2 for the 16-bit value, so the page number starts at byte 11.
    for (std::uint32_t i = 0; i < count; ++i)
        at += get(4);
    // The 16-bit value is skipped only when there are ids; with a count of 0 the page number
    // follows the count directly.
    if (count > 0)
        get(2);
    return get(4);
}

// Widgets without a meta-object of their own are found by their C++ type.
template <class T>
T* FindChild(QObject* AParent) {
    // findChildren searches the whole tree below AParent, so a page nested inside other widgets is
    // found too. The first match wins, and null means there is none.
    for (QWidget* w : AParent->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w))
            return t;
    return nullptr;
}

// texts collects both the reader's Message callback and the MessageBox hook, so a test sees each
// message in one list whichever way it was raised.
struct Boxes {
    std::vector<std::string> texts;
    std::vector<std::filesystem::path> opened;
};

// The news server's handler records requests while the test's thread runs the widgets, so
// titleBodies is reached under titlesLock. The host widget plays the master page: pages are
// created inside it, and the tests look for them there.
struct FinaPagesTest : test::NewsFixture {
    QWidget host;
    Boxes boxes;
    std::mutex titlesLock;
    std::vector<std::string> titleBodies;
    std::vector<std::string> pageOne{"甲公司发布年报", "乙公司回购股份", "丙公司签订合同"};

    void SetUp() override {
        NewsFixture::SetUp();
        Etc("financefields.config", kFields);
        Etc("financeinfo.xml", "<Root><DefaultSelectColumn><news>101</news></DefaultSelectColumn></Root>");
        server.on("GET", "/NewsWebHandler/LudexNewsTreeHandler.aspx", [](const testkit::HttpRequest&) {
            return testkit::HttpAnswer{.body = testkit::gzipBytes(kFinaPagesCatalogue), .contentType = "text/xml"};
        });
        // Page 1 answers with the three captions and any other page with an empty body, so paging
        // forward leads to an empty list.
        server.on("POST", "/NewsWebHandler/LudexNewsHandler.aspx", [this](const testkit::HttpRequest& r) {
            std::lock_guard g(titlesLock);
            titleBodies.push_back(r.body);
            return testkit::HttpAnswer{.body = PageOf(r.body) == 1 ? TitlesAnswer(pageOne) : std::string(),
                                       .contentType = "application/octet-stream"};
        });
        host.resize(1024, 700);
        // The manager knows master pages by handle; using the widget's address makes new pages
        // children of host, where FindChild looks for them.
        context->master = reinterpret_cast<ZrHandle>(&host);
        TZrInfoReaderSettings settings;
        settings.ContentFolder = dir / "content";
        settings.Message = [this](const std::string& t, const std::string&) { boxes.texts.push_back(t); };
        // The settings and the Ui are put in place before Open calls InitInstance, so the shared
        // manager starts with them.
        TZrFinaInfoManager::SetReaderSettings(settings);
        TZrFinaInfoManager::SetUi(NewFinaInfoUi());
        FinaUiHooks().MessageBox = [this](QWidget*, const std::string& t, const std::string&, TZrBoxKind) {
            boxes.texts.push_back(t);
        };
        FinaUiHooks().OpenFile = [this](const std::filesystem::path& f) {
            boxes.opened.push_back(f);
            return true;
        };
    }
    // The manager goes first, while the context and the callbacks it may use still exist. The
    // reader settings and the hooks capture this fixture by pointer, so they are reset here;
    // otherwise the next test could call into a destroyed object.
    void TearDown() override {
        TZrFinaInfoManager::FreeInstance();
        TZrFinaInfoManager::SetReaderSettings({});
        ResetFinaUiHooks();
        NewsFixture::TearDown();
    }
    std::size_t TitleRequests() {
        std::lock_guard g(titlesLock);
        return titleBodies.size();
    }
    std::uint32_t LastPage() {
        std::lock_guard g(titlesLock);
        // Pages count from 1, so 0 means that no request has arrived.
        return titleBodies.empty() ? 0 : PageOf(titleBodies.back());
    }
    // Runs the Qt events before each look at the condition. Tree changes are posted and answers
    // come back through the event loop, so a wait without processEvents would keep the very thing
    // it waits for from happening.
    static bool Until(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            QApplication::processEvents();
            return ACondition();
        });
    }
    // Opens a page the way a command does: the default node name is set before ShowFinanceInfo, so
    // that the tree can open on it. 8501 gives type 1 and the node name news, which
    // financeinfo.xml maps to column 101.
    TfrmFinanceBase& Open(std::int32_t ACommand) {
        TZrFinaInfoManager& m = TZrFinaInfoManager::InitInstance(context.get());
        m.SetDefaultNodeName(DefaultNodeNameOfCommand(ACommand));
        m.ShowFinanceInfo(InfoTypeOfCommand(ACommand));
        auto* page = FindChild<TfrmFinanceBase>(&host);
        EXPECT_TRUE(page);
        return *page;
    }
    // Reads the captions back from the grid's visible rows in display order, not from the
    // manager's data, so a list that was fetched but not shown is noticed.
    static std::vector<std::string> Captions(TfrmFinaMain& AFrame) {
        std::vector<std::string> out;
        widgets::TZrF9DataGrid& g = AFrame.GridView()->grid();
        for (int i = 0; i < g.VisibleNodeCount(); ++i)
            out.push_back(TZrFinaGird::RecordOf(g.GetVisibleNode(i))->FCaption);
        return out;
    }
};

TEST_F(FinaPagesTest, NewsOpensOnItsColumnAndPagesThroughTheTitles) {
    TfrmFinaMain& f = Open(8501).MainFrame();
    // The first list comes after posted events, so it has to be waited for.
    ASSERT_TRUE(Until([&] { return Captions(f) == pageOne; }));
    ASSERT_TRUE(f.Tree()->currentItem());
    EXPECT_EQ(f.Tree()->currentItem()->text(0).toStdString(), "要闻");
    EXPECT_EQ(f.Tree()->topLevelItem(0)->text(0).toStdString(), "收藏夹");
    EXPECT_EQ(f.Tree()->topLevelItem(1)->text(0).toStdString(), "信息订阅");
    EXPECT_EQ(f.lblPageNo->text().toStdString(), "1");
    EXPECT_EQ(LastPage(), 1u);
    // The list's columns: the serial number, then the user's fields.
    EXPECT_EQ(f.GridView()->grid().Columns().GetColumn(0)->Caption, "序号");
    EXPECT_EQ(f.GridView()->grid().Columns().GetColumn(2)->Caption, "标题");

    // On the first page, back and home ask nothing.
    const std::size_t asked = TitleRequests();
    f.actPageUp->trigger();
    f.actHomePage->trigger();
    EXPECT_EQ(TitleRequests(), asked);
    // Next always asks; an empty answer is an empty page with its number.
    f.actPageDown->trigger();
    // This is checked straight after trigger, without Until: paging has to send its request and
    // show the answer inside the call, unlike a change of the tree's selection, which is posted.
    EXPECT_EQ(TitleRequests(), asked + 1);
    EXPECT_EQ(LastPage(), 2u);
    EXPECT_TRUE(Captions(f).empty());
    EXPECT_EQ(f.lblPageNo->text().toStdString(), "2");
    f.actHomePage->trigger();
    EXPECT_EQ(LastPage(), 1u);
    EXPECT_EQ(Captions(f), pageOne);

    // Favourites show page "1", whatever the request's page.
    f.actPageDown->trigger();
    // Page 2 came back empty, so the manager may have no item to offer; null is passed then, and
    // AddFavorite ignores it. The page number below has to be right for an empty favourites list
    // as well.
    TZrFinaInfoManager::Instance()->AddFavorite(TZrFinaInfoManager::Instance()->CurrentData().empty()
                                                    ? nullptr
                                                    : TZrFinaInfoManager::Instance()->CurrentData().front().get());
    f.Tree()->setCurrentItem(f.FavoriteNode());
    ASSERT_TRUE(Until([&] { return f.IsShowFavorite(); }));
    EXPECT_EQ(f.lblPageNo->text().toStdString(), "1");
}

TEST_F(FinaPagesTest, AParentColumnOfNewsListsNothing) {
    TfrmFinaMain& f = Open(8501).MainFrame();
    ASSERT_TRUE(Until([&] { return !Captions(f).empty(); }));
    const std::size_t asked = TitleRequests();
    QTreeWidgetItem* parent = f.Tree()->findItems("公司", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_TRUE(parent);
    f.Tree()->setCurrentItem(parent);
    // The condition is never true, so this runs events for the full 300 milliseconds. A request
    // that must not happen can't be waited for; the count is compared after the posted change has
    // had time to run.
    testkit::waitFor(
        [] {
            QApplication::processEvents();
            return false;
        },
        std::chrono::milliseconds(300));  // the posted change runs meanwhile
    EXPECT_EQ(TitleRequests(), asked);
    QTreeWidgetItem* leaf = f.Tree()->findItems("年报", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    f.Tree()->setCurrentItem(leaf);
    // Selecting the leaf 1021 sends exactly one request, which also shows that the tree still
    // reacts after the silent parent.
    EXPECT_TRUE(Until([&] { return TitleRequests() == asked + 1; }));
}

TEST_F(FinaPagesTest, AParentColumnOfBulletinsListsItsChildren) {
    // ParentID links the flat list into a tree: 11 and 12 hang below 10, so 公告 is a parent column
    // and the one the page opens on.
    soap["GetColumnByIDEx"] =
        "<GetColumnByIDExResult>"
        "<Column><ID>10</ID><Name>公告</Name><ParentID>0</ParentID><Index>0</Index></Column>"
        "<Column><ID>11</ID><Name>年报</Name><ParentID>10</ParentID><Index>1</Index></Column>"
        "<Column><ID>12</ID><Name>季报</Name><ParentID>10</ParentID><Index>2</Index></Column>"
        "</GetColumnByIDExResult>";
    soap["GetFocusTopicEx"] = "<GetFocusTopicExResult/>";
    soap["AdvanceSearchTitle2Ex"] =
        "<AdvanceSearchTitle2ExResult><Title><ID>1</ID><Caption>年报公告</Caption>"
        "<DateTime>2024-03-15T09:30:00</DateTime></Title></AdvanceSearchTitle2ExResult>"
        "<totalNum>1</totalNum><totalPage>1</totalPage>";
    TfrmFinaMain& f = Open(8502).MainFrame();
    ASSERT_TRUE(Until([&] { return Captions(f) == std::vector<std::string>{"年报公告"}; }));
    EXPECT_EQ(f.Tree()->currentItem()->text(0).toStdString(), "公告");
    // The ids searched are those of the two children; the parent's own 10 is not among them. This
    // is the opposite of news, where a parent column sends no request.
    EXPECT_EQ(f.CurrentCondition().FSubjectIDs, "11,12");
}

TEST_F(FinaPagesTest, ATitleSearchInASubscriptionWritesItsKeyword) {
    std::filesystem::create_directories(UserFolder() / "financeinfo");
    // The file has to exist before Open creates the manager, so that the subscription is there
    // when the tree is built. Its condition is empty, so a keyword found later can only come from
    // the search.
    std::ofstream(UserFolder() / "financeinfo/document.config")
        << (R"(<config><news><columns><column name="我的订阅" id="-101"><condition/></column></columns></news></config>)");
    TfrmFinaMain& f = Open(8501).MainFrame();
    ASSERT_TRUE(Until([&] { return !Captions(f).empty(); }));
    ASSERT_TRUE(f.SubscribeNode());
    ASSERT_EQ(f.SubscribeNode()->childCount(), 1);
    f.Tree()->setCurrentItem(f.SubscribeNode()->child(0));
    const std::size_t asked = TitleRequests();
    // Waits until the subscription is the listed condition. A search triggered earlier would still
    // belong to the column that was open before.
    ASSERT_TRUE(Until([&] { return TitleRequests() > asked; }));
    f.edtSearchText->setText("年报");
    f.actTitleSearch->trigger();
    // The search changes the stored subscription itself and not a copy held by the page.
    EXPECT_EQ(TZrFinaInfoManager::Instance()->CurrentSubscribe(0)->FKeyword, "年报");
}

// The request lists a subscription that then goes away: deleted (what the
// selection dialog does) or reloaded by a type switch. The next page or a
// title search ends with a message instead of touching the freed condition,
// and the request falls back to the page's own condition.
struct FinaSubscriptionGoneTest : FinaPagesTest {
    // Both ways leave the page with a request that refers to a condition which no longer exists,
    // and each is followed by a different action: paging after a deletion, a title search after a
    // switch.
    void Run(bool ABySwitch) {
        std::filesystem::create_directories(UserFolder() / "financeinfo");
        std::ofstream(UserFolder() / "financeinfo/document.config")
            << (R"(<config><news><columns><column name="我的订阅" id="-101"><condition/></column></columns></news></config>)");
        TfrmFinaMain& f = Open(8501).MainFrame();
        TZrFinaInfoManager& m = *TZrFinaInfoManager::Instance();
        ASSERT_TRUE(Until([&] { return !Captions(f).empty(); }));
        ASSERT_TRUE(f.SubscribeNode());
        ASSERT_EQ(f.SubscribeNode()->childCount(), 1);
        f.Tree()->setCurrentItem(f.SubscribeNode()->child(0));
        const std::size_t listed = TitleRequests();
        ASSERT_TRUE(Until([&] { return TitleRequests() > listed; }));
        const std::vector<std::string> shown = Captions(f);
        if (ABySwitch) {
            // Switching to type 2 and back loads the subscriptions again. The one in the list
            // afterwards has the same name but is a new object, so finding it by name would hide
            // the problem this case covers.
            m.ShowFinanceInfo(2);
            m.ShowFinanceInfo(1);
        } else {
            m.RemoveSubscribe(m.CurrentSubscribe(0));
        }
        // Messages raised up to here don't count; the comparison below is for the next action
        // alone.
        boxes.texts.clear();
        const std::size_t asked = TitleRequests();
        if (ABySwitch) {
            f.edtSearchText->setText("年报");
            f.actTitleSearch->trigger();
        } else {
            f.actPageDown->trigger();
        }
        // The action ends before anything is sent, so the request count must not move.
        EXPECT_EQ(TitleRequests(), asked);
        EXPECT_EQ(boxes.texts, (std::vector<std::string>{"该订阅已被删除，请重新选择订阅或栏目。"}));
        if (!ABySwitch) {  // a switch shows the other type's list itself
            EXPECT_EQ(Captions(f), shown);
        }
        // After the message the page has to be usable again: a refresh sends one request, now with
        // the page's own condition.
        f.actRefresh->trigger();
        EXPECT_EQ(TitleRequests(), asked + 1);
    }
};

TEST_F(FinaSubscriptionGoneTest, DeletedThroughTheSelectionDialog) { Run(false); }
TEST_F(FinaSubscriptionGoneTest, ReloadedByATypeSwitch) { Run(true); }

TEST_F(FinaPagesTest, AFileHeldOpenKeepsTheExportDialog) {
    TfrmFinaMain& f = Open(8501).MainFrame();
    const std::filesystem::path file = dir.write("out/list.xls", "x");
    // An existing file that nobody holds passes without a message, and so does a name that doesn't
    // exist yet. The single message expected at the end proves that both were silent.
    EXPECT_TRUE(f.DoExportFileCheck(file));
    EXPECT_TRUE(f.DoExportFileCheck(dir / "out/new.xls"));
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // flock locks belong to the open file description, so this lock also conflicts with a second
    // open of the file in the same process. That lets one test play both the holder and the
    // checker.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_FALSE(f.DoExportFileCheck(file));
    ::close(fd);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"该文件正在被使用，请重新指定一个文件名称！"});
}

TEST_F(FinaPagesTest, PagesOfferTheirToolItems) {
    TfrmFinaQuoltMainPage full(nullptr, TZrFinaInfoManager::InitInstance(context.get()));
    TfrmFinaQuoltGlobalMainPage reduced(nullptr, TZrFinaInfoManager::InitInstance(context.get()));
    // Indexes run from 0 to 10, so 11 is the first one outside and yields null; the reduced page
    // does the same at 5.
    ASSERT_EQ(full.GetToolButtonCount(), 11);
    EXPECT_EQ(full.GetToolButton(11), nullptr);
    EXPECT_EQ(full.GetToolButton(10)->FID, 8506);
    EXPECT_EQ(full.GetToolButton(1)->FToolType, ttSeperator);
    ASSERT_EQ(reduced.GetToolButtonCount(), 5);
    EXPECT_EQ(reduced.GetToolButton(5), nullptr);
    EXPECT_EQ(reduced.GetToolButton(2)->FID, 8505);
    EXPECT_EQ(reduced.GetToolButton(4)->FNameCN, "法律法规");
    EXPECT_FALSE(reduced.MainFrame().ShowFavorites);
}

// The address keeps its letter case, its .zip and any dots in the action, with backslashes turned
// into slashes. The local file is the last part alone, without .zip in either case: "../../up.pdf"
// is saved as /docs/up.pdf. The .zip ending is also what sets FCompressed.
TEST(FinaAttachments, RequestsByAddress) {
    const struct {
        const char* url;
        const char* action;
        const char* file;
        bool compressed;
    } cases[] = {{"a/b/report.pdf.zip", "/ZelmNET/a/b/report.pdf.zip", "report.pdf", true},
                 {"a\\b\\c.doc", "/ZelmNET/a/b/c.doc", "c.doc", false},
                 {"A/Report.PDF.ZIP", "/ZelmNET/A/Report.PDF.ZIP", "Report.PDF", true},
                 {"../../up.pdf", "/ZelmNET/../../up.pdf", "up.pdf", false}};
    for (const auto& c : cases) {
        const std::unique_ptr<TZrDataReq> r = AttachmentRequest(c.url, "/docs");
        EXPECT_EQ(r->FServerAlias, "NEWSSERVER");
        EXPECT_EQ(r->FAction, c.action);
        EXPECT_EQ(r->FLocalFile, std::string("/docs/") + c.file) << c.url;
        EXPECT_EQ(r->FCompressed, c.compressed) << c.url;
        EXPECT_FALSE(r->FIsPost);
    }
}

// Adds a publisher that reports to the message target main. Its messages arrive when main.pump()
// runs, so the waits below pump both this queue and the Qt events.
struct FinaDownloadTest : FinaPagesTest {
    platform::MsgTarget main;
    ZrPtr<TZrDataManager> publisher;
    void SetUp() override {
        FinaPagesTest::SetUp();
        publisher = zrMake<TZrDataManager>(context->pool, main.handle());
        context->publisher = publisher;
    }
    // The manager is freed before the publisher it reaches through the context, and the context's
    // pointer is cleared before the last reference here goes. The base TearDown then calls
    // FreeInstance a second time, when no instance is left.
    void TearDown() override {
        TZrFinaInfoManager::FreeInstance();
        context->publisher = nullptr;
        publisher = nullptr;
        FinaPagesTest::TearDown();
    }
};

TEST_F(FinaDownloadTest, AttachmentsAreFetchedSavedAndOpenedOnlyWhenDocuments) {
    std::string zipped;
    ASSERT_EQ(tools::ZipToStream("%PDF-1.4 report", zipped, "report.pdf"), 1);
    server.answer("GET", "/ZelmNET/a/b/report.pdf.zip", testkit::HttpAnswer{.body = zipped});
    // Named like a document, but the content starts like an ELF program, so it must not be opened.
    // The literal is split because E is a hexadecimal digit and would otherwise become part of the
    // \x7F escape.
    server.answer("GET", "/ZelmNET/a/b/tool.pdf",
                  testkit::HttpAnswer{.body = "\x7F"
                                              "ELF\x02\x01"});
    TfrmFinanceBase& page = Open(8501);
    const std::filesystem::path folder = dir / "docs";
    // One address for each outcome: the zipped report is unpacked and opened, the false pdf is
    // refused, and the doc has no answer on the server. That makes two messages and one opened
    // file, the numbers awaited below.
    page.DoDownloadAttachments({"a/b/report.pdf.zip", "a\\b\\tool.pdf", "a/missing.doc"}, folder);
    ASSERT_TRUE(Until([&] {
        main.pump();
        return boxes.texts.size() == 2 && boxes.opened.size() == 1;
    })) << boxes.texts.size();
    EXPECT_EQ(boxes.opened.front(), folder / "report.pdf");
    std::ifstream saved(folder / "report.pdf", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "%PDF-1.4 report");
    EXPECT_NE(std::find(boxes.texts.begin(), boxes.texts.end(), "文件下载失败，错误原因: 请求的资源未找到！"),
              boxes.texts.end());
    // Finished requests must leave the publisher, the failed one included.
    EXPECT_TRUE(Until([&] {
        main.pump();
        return publisher->ItemCount() == 0;
    }));
}

TEST(FinaContentWindow, AttachmentsWrapEighteenPixelsLower) {
    // An icon of 16 is followed by its label 17 further on, so the first label is at 1 + 17 = 18.
    // The second label runs from 145 to 245, past the width of 200, and still stays on the first
    // row: an attachment wraps when its start is past the width, not its end. The next row is 18
    // lower, so Y goes from 1 to 19.
    const std::vector<TZrAttachmentPlace> p = LayoutAttachments({{16, 100}, {16, 100}, {16, 100}}, 200);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].IconX, 1);
    EXPECT_EQ(p[0].LabelX, 18);
    EXPECT_EQ(p[1].IconX, 128);  // 18 + 100 + 10
    EXPECT_EQ(p[1].Y, 1);
    EXPECT_EQ(p[2].IconX, 1);  // 128 + 17 + 110 = 255 passed 200
    EXPECT_EQ(p[2].Y, 19);
}

TEST_F(FinaPagesTest, TheContentWindowShowsItsItemAndClosesOnEscape) {
    TfrmFinaContent* w = new TfrmFinaContent(nullptr, 1);
    bool told = false;
    w->OnUserClose = [&](TfrmFinaContent*) { told = true; };
    std::vector<std::vector<std::string>> downloads;
    w->OnDownloadAttachment = [&](const std::vector<std::string>& u, const std::filesystem::path&) {
        downloads.push_back(u);
    };
    TZrRecordItem item;
    item.FCaption = "公告一";
    item.FSource = "公司公告";
    item.FLink = "a/x.pdf,b/y.doc";
    w->SetInfoRecord(item);
    w->show();
    EXPECT_EQ(w->windowTitle().toStdString(), "公告一");
    // An item whose source is 公司公告 hides the top panel. The later check with the source 新华社 relies
    // on this to show that nothing was updated.
    EXPECT_FALSE(w->pnlTop->isVisible());
    EXPECT_EQ(w->Attachments(), (std::vector<std::string>{"a/x.pdf", "b/y.doc"}));
    EXPECT_TRUE(w->actAttachment->isEnabled());
    // The same caption again changes nothing, not even the attachments.
    TZrRecordItem same = item;
    // Both the links and the source differ now, so a window that took the record over would lose
    // its attachments. The caption alone decides whether a record is new.
    same.FLink.clear();
    same.FSource = "新华社";
    w->SetInfoRecord(same);
    EXPECT_EQ(w->Attachments().size(), 2u);
    EXPECT_FALSE(w->pnlTop->isVisible());
    // The second attachment's name downloads only it.
    QList<QLabel*> labels = w->Panel10->findChildren<QLabel*>();
    QLabel* second = nullptr;
    for (QLabel* l : labels)
        if (l->text() == "y.doc")
            second = l;
    ASSERT_TRUE(second);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), second->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the click before it returns, so downloads can be compared at once.
    QApplication::sendEvent(second, &press);
    EXPECT_EQ(downloads, (std::vector<std::vector<std::string>>{{"b/y.doc"}}));

    // A QPointer turns null when its object is destroyed, so the deletion can be awaited without
    // touching w again.
    QPointer<TfrmFinaContent> alive(w);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
    EXPECT_TRUE(told);
    EXPECT_TRUE(Until([&] { return alive.isNull(); }));
}

// A news item's text is its server page: read off the window's thread,
// written without its scripts; a window closed while the page is still on
// its way writes nothing and is not touched by the late answer.
TEST_F(FinaPagesTest, ANewsItemSavesItsServerPagesText) {
    // gate guards the values shared between the server's handler and the test. hold keeps an
    // answer back, entered counts requests that arrived and answered those let through, so the
    // test can close a window at a known moment instead of relying on timing.
    std::mutex gate;
    std::condition_variable opened;
    bool hold = false;
    int entered = 0, answered = 0;
    std::string sessionHeader;
    server.on("GET", "/NewsContent/7.html", [&](const testkit::HttpRequest& r) {
        std::unique_lock g(gate);
        sessionHeader = r.header("zelm.sessionid");
        ++entered;
        // With hold false this passes at once. The predicate copes with wake-ups that have no
        // cause, and the ten seconds keep the server's handler from waiting forever when the test
        // stops early.
        opened.wait_for(g, std::chrono::seconds(10), [&] { return !hold; });
        ++answered;
        return testkit::httpAnswer(200,
                                   "<html><head><title>页</title><script>document.write('脚本')</script></head>"
                                   "<body><p>央行今日公布&lt;数据&gt;。</p><p>市场反应平稳。</p></body></html>",
                                   "text/html; charset=utf-8");
    });
    TZrRecordItem item;
    item.FCaption = "央行公布数据";
    item.FSource = "新华社";
    item.FSnapShot = "NEWSSERVER/NewsContent/7.html";
    item.FDateTime = 45366;  // 2024-03-15
    std::filesystem::path chosen;
    // The dialog stub returns chosen as it is at that moment, so each save has to set it before
    // triggering its action.
    FinaUiHooks().SaveFile = [&](QWidget*, const TZrFinaSaveDialog&) { return chosen; };
    const auto open = [&] {
        auto* w = new TfrmFinaContent(nullptr, 1);
        w->SetInfoRecord(item);
        w->SetContentFileName("");
        return w;
    };
    const auto read = [](const std::filesystem::path& AFile) {
        std::ifstream in(AFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    TfrmFinaContent* w = open();
    chosen = dir / "saved" / "item.txt";
    w->actSavetoText->trigger();
    // The page is fetched in the background, so trigger returns with the save still running and
    // the other save action disabled.
    EXPECT_FALSE(w->actSavetoWord->isEnabled());  // one save at a time
    ASSERT_TRUE(Until([&] { return std::filesystem::exists(chosen); }));
    // The caption, source and date come from the item, the rest from the page: the paragraphs
    // become lines, the entities &lt; and &gt; become < and >, and the page's title and script are
    // left out.
    EXPECT_EQ(read(chosen), "央行公布数据\n来源：新华社\n日期：2024-03-15\n\n\n央行今日公布<数据>。\n市场反应平稳。\n");
    EXPECT_TRUE(w->actSavetoWord->isEnabled());
    // The request for the page carries the session of the running program, as the handler recorded
    // it.
    EXPECT_EQ(sessionHeader, context->session->GetSessionID());

    // The Word file comes in the shipped news template.
    std::filesystem::create_directories(dir / "inst/etc/financeinfo");
    std::filesystem::copy_file(testkit::sourceDir() / "etc/financeinfo/newstemplate.dotx",
                               dir / "inst/etc/financeinfo/newstemplate.dotx");
    chosen = dir / "saved" / "item.docx";
    w->actSavetoWord->trigger();
    ASSERT_TRUE(Until([&] { return std::filesystem::exists(chosen); }));
    // A docx file is a zip package, so its parts can be read directly.
    tools::TZipReader zip;
    const std::string package = read(chosen);
    ASSERT_TRUE(zip.Open(package));
    std::string body;
    ASSERT_TRUE(zip.Read("word/document.xml", body));
    EXPECT_NE(body.find("市场反应平稳。"), std::string::npos);
    EXPECT_EQ(body.find("脚本"), std::string::npos);
    // The footer is not part of the item's text, so it shows that the package was built from the
    // template.
    EXPECT_TRUE(zip.Has("word/footer1.xml"));
    delete w;

    // Closed before the page arrives.
    {
        std::lock_guard g(gate);
        hold = true;
    }
    w = open();
    chosen = dir / "saved" / "late.txt";
    w->actSavetoText->trigger();
    ASSERT_TRUE(Until([&] {
        std::lock_guard g(gate);
        // The text save, the Word save and this one each fetch the page once, so the third arrival
        // is the held one. The window is deleted only after the request has reached the server,
        // which makes the answer late for certain.
        return entered == 3;
    }));
    delete w;
    {
        std::lock_guard g(gate);
        hold = false;
    }
    // hold is changed under the lock first and the waiting handler woken afterwards; notifying
    // with hold still true would send it back to waiting.
    opened.notify_all();
    // The late answer (or its abort) reaches no window; nothing is written.
    ASSERT_TRUE(Until([&] {
        std::lock_guard g(gate);
        return answered == 3;
    }));
    // Gives a result already queued for the closed window the chance to run before the checks that
    // nothing happened.
    QApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FinaPagesTest, ADoubleClickedTitleOpensItsContentWindow) {
    TfrmFinaMain& f = Open(8501).MainFrame();
    ASSERT_TRUE(Until([&] { return Captions(f) == pageOne; }));
    widgets::TZrF9DataGrid& g = f.GridView()->grid();
    g.SetCurrentNode(g.GetVisibleNode(1));
    // Raises the grid's double-click event directly, with the row and the title column as
    // arguments. Row 1 is the second caption, because rows count from 0.
    g.OnNodeDataDblClick(&g, g.Columns().GetColumn(2), g.GetVisibleNode(1));
    TfrmFinaContent* w = FindChild<TfrmFinaContent>(&host);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle().toStdString(), "乙公司回购股份");
    // The address comes from the last text of the titles answer, turned into a full address by
    // GetServerUrl.
    EXPECT_EQ(w->Address(), GetServerUrl("NEWSSERVER/NewsContent/1.html"));
}

// Qt frees the page with its master page; a master page at the same address
// later gets a page of its own, and content opens beside a live page.
TEST_F(FinaPagesTest, APageFreedWithItsMasterPageLeavesNoEntry) {
    TfrmFinanceBase* first = &Open(8501);
    TZrFinaInfoManager& m = *TZrFinaInfoManager::Instance();
    ASSERT_EQ(m.PageCount(), 1u);
    // Deleting the widget directly is what Qt does to the children of a destroyed master page. The
    // manager isn't called, so its entry has to disappear by itself.
    delete first;
    EXPECT_EQ(m.PageCount(), 0u);
    TZrRecordItem item;
    item.FCaption = "丁公司增发";
    m.ShowInfoContent(item, 1, false);
    auto* second = FindChild<TfrmFinanceBase>(&host);
    ASSERT_TRUE(second);
    EXPECT_EQ(m.PageCount(), 1u);
    // The content window has to be a child of the new page and not merely somewhere inside host,
    // hence the search from second.
    TfrmFinaContent* w = FindChild<TfrmFinaContent>(second);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle().toStdString(), "丁公司增发");
    m.ShowFinanceInfo(1);
    EXPECT_EQ(m.PageCount(), 1u);
    EXPECT_EQ(FindChild<TfrmFinanceBase>(&host), second);
}

// The bulletin preview: 打开预览 shows the focused bulletin's title, date and
// security beside its content file, follows the focused row and closes again.
TEST_F(FinaPagesTest, TheBulletinPreviewFollowsTheFocusedBulletin) {
    std::string zipped;
    // The service delivers a bulletin's content as a zip file in Base64, so the preview has to
    // decode and unpack it before there is a file to show.
    ASSERT_EQ(tools::ZipToStream("<html>公告正文</html>", zipped, "c.html"), 1);
    soap["GetContent"] = "<GetContentResult>" + platform::text::base64Encode(zipped) + "</GetContentResult>";
    soap["GetColumnByIDEx"] =
        "<GetColumnByIDExResult><Column><ID>10</ID><Name>公告</Name><ParentID>0</ParentID><Index>0</Index></Column>"
        "</GetColumnByIDExResult>";
    soap["GetFocusTopicEx"] = "<GetFocusTopicExResult/>";
    soap["AdvanceSearchTitle2Ex"] =
        "<AdvanceSearchTitle2ExResult>"
        "<Title><ID>1</ID><Caption>年报公告</Caption><DateTime>2024-03-15T09:30:00</DateTime>"
        "<StockCode>600000.SH</StockCode><StockName>浦发银行</StockName></Title>"
        "<Title><ID>2</ID><Caption>分红公告</Caption><DateTime>2024-04-02T16:00:00</DateTime>"
        "<StockCode>000001.SZ</StockCode><StockName>平安银行</StockName></Title>"
        "</AdvanceSearchTitle2ExResult><totalNum>2</totalNum><totalPage>1</totalPage>";
    TfrmFinaMain& f = Open(8502).MainFrame();
    ASSERT_TRUE(Until([&] { return Captions(f).size() == 2; }));
    widgets::TZrF9DataGrid& g = f.GridView()->grid();
    g.SetCurrentNode(g.GetVisibleNode(0));
    // host is never shown, so isVisible would be false either way. isVisibleTo asks whether the
    // pane would be visible if host were, which follows the toggle.
    ASSERT_FALSE(f.PreviewPane()->isVisibleTo(&host));

    f.actPreview->trigger();
    EXPECT_EQ(f.actPreview->text().toStdString(), "取消预览");
    EXPECT_TRUE(f.PreviewPane()->isVisibleTo(&host));
    // The texts come from the focused row, but the content has to be fetched first, so the address
    // is awaited.
    ASSERT_TRUE(Until([&] { return !f.PreviewAddress().empty(); }));
    // The time is dropped from the date, and the security is written as its code with the name in
    // brackets.
    EXPECT_EQ(f.PreviewTexts(),
              (std::vector<std::string>{"年报公告", "公告日期:", "2024-03-15", "相关证券:", "600000.SH[浦发银行]"}));
    EXPECT_EQ(std::filesystem::path(f.PreviewAddress()).parent_path(), dir / "content");
    std::ifstream in(f.PreviewAddress());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<html>公告正文</html>");
    // A local file is shown by its file address.
    EXPECT_EQ(FinaBrowserAddress(f.PreviewAddress()), "file://" + f.PreviewAddress());

    // A copy of the address, since the next row replaces it. Both bulletins get the same content
    // here, so a changed address proves that each has a file of its own.
    const std::string first = f.PreviewAddress();
    g.SetCurrentNode(g.GetVisibleNode(1));
    ASSERT_TRUE(Until([&] { return f.PreviewAddress() != first; }));
    EXPECT_EQ(f.PreviewTexts().front(), "分红公告");
    EXPECT_EQ(f.PreviewTexts()[2], "2024-04-02");

    // The same action closes the pane again, and its text goes back to offering the preview.
    f.actPreview->trigger();
    EXPECT_EQ(f.actPreview->text().toStdString(), "打开预览");
    EXPECT_FALSE(f.PreviewPane()->isVisibleTo(&host));
}

}  // namespace
}  // namespace news::ui
