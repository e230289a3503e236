// The add-in's registrations and commands with the real page container and
// a recording browser factory.
#include <gtest/gtest.h>

#include <QWidget>

#include "core/contracts/ICommand.h"
#include "news/ZrURLManager.h"
#include "news/tests/NewsKit.h"
#include "news/uZrFinaInfoManager.h"
#include "news/ui/uQ1103AddInBase.h"
#include "news/ui/uZrNewsModuleCommands.h"
#include "news/ui/ufrmFinaContent.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace news::ui {
namespace {

// Records registrations and runs them by id.
class Commands : public fakes::Commands {
public:
    // Plain pointers in the order of registration; Ids() relies on that order.
    std::vector<TZrCommand*> registered;
    void RegisterCommand(TZrCommand* c) override { registered.push_back(c); }
    void RemoveCommand(TZrCommand* c) override { std::erase(registered, c); }
    // Matches the name exactly, including case, and returns null when nothing fits. Catalogue keys
    // written in lower case are found here in upper case.
    TZrCommand* Find(const std::string& name) const {
        for (TZrCommand* c : registered)
            if (c->CommandName() == name)
                return c;
        return nullptr;
    }
};

class EmbeddingPagr : public zrfakes::Pagr {
public:
    // Holds a reference to each page handed out, so a test can read where it navigated.
    std::vector<ZrPtr<zrfakes::PagrPage>> embedded;
    // Makes a new page on every call and ignores the master page. Reuse per master page must
    // therefore come from the add-in, and the length of embedded tells how often it asked.
    ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession*, IZrMasterPage*, ZrHandle) override {
        embedded.push_back(zrMake<zrfakes::PagrPage>());
        return embedded.back();
    }
};

// One entry per case: abc has a session macro and an alias, embedded is of type Form and hidden
// from smart input, and broken uses RANDOM without the argument it needs.
constexpr const char* kCatalogue = R"(<r>
  <URLITEM id="9001" key="abc" caption="甲"><SERVER>NEWSSERVER</SERVER><URL>/a.aspx</URL>
    <PARAMS><p name="s" value=":ZELMSESSION"/></PARAMS><ALIASES><a>甲页</a></ALIASES></URLITEM>
  <URLITEM id="9002" key="embedded" type="Form" smartinput="0"><SERVER>NEWSSERVER</SERVER><URL>/e.aspx</URL></URLITEM>
  <URLITEM id="9003" key="broken"><SERVER>NEWSSERVER</SERVER><PARAMS><p name="r" value=":RANDOM"/></PARAMS></URLITEM>
</r>)";

// Makes one page and records the content windows it is asked for.
class ContentUi : public IZrFinaInfoUi {
public:
    // Only a reference is kept, so the caller's vector must outlive this object.
    explicit ContentUi(std::vector<std::string>& AShown) : shown(AShown) {}
    class Page : public IZrFinaInfoPage {
    public:
        void ShowInfoType(std::uint8_t) override {}
        IZrChildPage* ChildPage() override { return nullptr; }
        void PostRebuild() override {}
        bool ShowContentToolBar() override { return false; }
        bool Alive() const override { return true; }
    };
    std::unique_ptr<IZrFinaInfoPage> CreateFinanceInfoForm(TZrFinaUIType, ZrHandle) override {
        return std::make_unique<Page>();
    }
    void ShowRSSNews(ZrHandle) override {}
    void ShowETNNews(ZrHandle) override {}
    void ShowInfoContent(IZrFinaInfoPage&, const TZrRecordItem& i, std::uint8_t t, const std::string&,
                         const std::string& file) override {
        // Joins caption, type and bare file name with spaces; the folder is cut off because it
        // differs per run. With an empty file name the entry ends in a space, as in "甲 1 ".
        shown.push_back(i.FCaption + " " + std::to_string(t) + " " + std::filesystem::path(file).filename().string());
    }
    bool EditSubscribe(std::uint8_t, TZrFinaInfoCondition&, const TStringList&, TZrInfoColumnItem*) override {
        return false;
    }
    PZrFinaInfoCondition SelectSubscribe(const TZrFinaInfoConditions&) override { return nullptr; }
    bool EditAdvSearch(std::uint8_t, TZrFinaInfoCondition&, const TStringList&, TZrInfoColumnItem*) override {
        return false;
    }
    bool AdjustFields(const TZrFinaView&, std::vector<PZrFinaInfoField>&) override { return false; }
    std::vector<std::string>& shown;
};

struct NewsAddInTest : test::NewsFixture {
    ZrPtr<Commands> commands{new Commands};
    ZrPtr<EmbeddingPagr> pagr{new EmbeddingPagr};
    std::unique_ptr<QWidget> master1{new QWidget}, master2{new QWidget};
    // Stays null until Register has run, and TearDown uses that to tell whether there is anything
    // to unregister.
    TZrNewsAddIn_News* addInObject = nullptr;

    void SetUp() override {
        NewsFixture::SetUp();
        // Must be in place before Register, because registration turns the entries of this
        // catalogue into commands 9001 to 9003.
        Etc("UrlInfo.xml", kCatalogue);
        Etc("financefields.config", "<config><fields/></config>");
        context->commands = commands;
        context->pagr = pagr;
        // The add-in sees a master page only as a handle, here the address of the widget. Full
        // text search keeps its pages apart by this value.
        context->master = reinterpret_cast<ZrHandle>(master1.get());
        // Pages show inside their master page, which is on screen.
        master1->show();
        master2->show();
    }
    // The role has to be set before RegisterCommands, since it decides which commands are
    // registered. The context is attached before that call as well.
    void Register(const std::string& ARole) {
        context->user->role = ARole;
        CreateNewsAddIn();
        ZrPtr<IZrAddIn> intf;
        GetNewsAddInIntf(intf);
        ASSERT_TRUE(intf);
        intf->SetContext(context.get());
        intf->RegisterCommands();
        addInObject = NewsAddIn();
    }
    // Undoes Register backwards: commands out, context detached, add-in finalized. The master
    // widgets follow, so the add-in is gone before the windows its pages sit in.
    void TearDown() override {
        if (addInObject) {
            addInObject->UnRegisterCommands();
            addInObject->SetContext(nullptr);
        }
        FinalizeNewsAddIn();
        master1.reset();
        master2.reset();
        NewsFixture::TearDown();
    }
    std::vector<std::uint32_t> Ids() const {
        std::vector<std::uint32_t> ids;
        for (TZrCommand* c : commands->registered)
            ids.push_back(c->CommandID());
        return ids;
    }
};

TEST_F(NewsAddInTest, RoleSGetsTheWholeCentre) {
    // The whole list is compared in order, so moving a registration fails here too: 8511 comes
    // before 8509, for example. The catalogue's commands come last, in file order.
    Register("S");
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{8501, 8502, 8503, 8504, 8505, 8506, 8511, 8509, 8510, 8520, 8521,
                                                 8522, 8523, 8524, 8525, 8527, 8528, 8507, 8508, 9001, 9002, 9003}));
    for (TZrCommand* c : commands->registered) {
        EXPECT_EQ(c->FunctionID(), "F_BASE") << c->CommandName();
        EXPECT_EQ(c->SourceAddinDescription(), "News");
    }
    EXPECT_FALSE(commands->Find("SHOWCONTENT")->IsShowInSmartInput());
    EXPECT_TRUE(commands->Find("FULLTEXTSEARCH")->IsShowInSmartInput());
    EXPECT_EQ(commands->Find("FULLTEXTSEARCH")->CommandDesc(), "全文检索");
    // The feed pages' commands, by name or alias, in smart input.
    for (const auto& [name, alias] : {std::pair{"ETNNEWS", "经济通新闻"}, std::pair{"RSSNEWS", "RSS阅读器"}}) {
        TZrCommand* c = commands->Find(name);
        ASSERT_TRUE(c) << name;
        EXPECT_TRUE(c->IsShowInSmartInput()) << name;
        EXPECT_EQ(c->CommandDesc(), alias);
        EXPECT_EQ(c->CommandAliases(), TStringList{alias});
    }
    EXPECT_EQ(commands->Find("NEWS")->CommandAliases(), TStringList{"财经新闻"});
    TZrCommand* abc = commands->Find("ABC");
    ASSERT_TRUE(abc);
    EXPECT_EQ(abc->CommandAliases(), TStringList{"甲页"});
    EXPECT_EQ(abc->CommandDesc(), "甲");
    // ABC has no type and cannot be played back, while EMBEDDED, of type Form, can. Its
    // smartinput="0" is what hides it from smart input.
    EXPECT_FALSE(abc->IsCanPlayback());
    EXPECT_TRUE(commands->Find("EMBEDDED")->IsCanPlayback());
    EXPECT_FALSE(commands->Find("EMBEDDED")->IsShowInSmartInput());
}

TEST_F(NewsAddInTest, GlobalRolesGetFourCentreCommands) {
    // Both roles run in one test, so the add-in is registered twice on the same command list.
    for (const char* role : {"S7", "PLOVAN"}) {
        Register(role);
        const std::vector<std::uint32_t> ids = Ids();
        // Stops the test before begin() + 5 could run past the end of a shorter list.
        ASSERT_GE(ids.size(), 5u);
        // Only the first five are compared. They keep the order of role S with 8502, 8504 and 8506
        // left out.
        EXPECT_EQ(std::vector<std::uint32_t>(ids.begin(), ids.begin() + 5),
                  (std::vector<std::uint32_t>{8501, 8503, 8505, 8511, 8509}))
            << role;
        // The list must be empty before the next role, or its IDs would follow those of the first
        // one and the comparison would read the old five.
        addInObject->UnRegisterCommands();
        EXPECT_TRUE(commands->registered.empty());
    }
}

TEST_F(NewsAddInTest, FullTextSearchReusesItsPagePerMasterPageAndGoesHome) {
    Register("S");
    TZrCommand* full = commands->Find("FULLTEXTSEARCH");
    full->Execute(nullptr);
    full->Execute(nullptr);
    ASSERT_EQ(pagr->embedded.size(), 1u);
    const std::string home = "http://127.0.0.1:" + std::to_string(server.port()) + "/FullTextSearch/";
    // The reused page is sent home again on the second run, so it does not stay where the user had
    // browsed to.
    EXPECT_EQ(pagr->embedded[0]->navigated, (std::vector<std::string>{home, home}));
    EXPECT_EQ(context->pages->activated.size(), 2u);
    // The command reads the master page when it runs, so changing the context is enough to make it
    // ask for a second page.
    context->master = reinterpret_cast<ZrHandle>(master2.get());
    full->Execute(nullptr);
    EXPECT_EQ(pagr->embedded.size(), 2u);
}

TEST_F(NewsAddInTest, URLCommandsOpenTheirPagesOrNothing) {
    Register("S");
    commands->Find("ABC")->Execute(nullptr);
    ASSERT_EQ(pagr->pages.size(), 1u);
    // The macro :ZELMSESSION in the catalogue has become the session's ID, SID-1, in the query.
    EXPECT_EQ(pagr->pages[0]->navigated,
              std::vector<std::string>{"http://127.0.0.1:" + std::to_string(server.port()) + "/a.aspx?s=SID-1"});
    EXPECT_EQ(pagr->pages[0]->caption, "甲");
    EXPECT_TRUE(pagr->pages[0]->shown);

    commands->Find("BROKEN")->Execute(nullptr);  // RANDOM without its argument
    // Still the one page from ABC: the URL fails before a page is made, so no empty page is left
    // behind.
    EXPECT_EQ(pagr->pages.size(), 1u);
    std::string log;
    // Log files are in code page 936 and are converted before the search. At most 1 << 20 bytes, 1
    // MiB, is asked for per file, and an unreadable file counts as empty text.
    for (const auto& e : std::filesystem::directory_iterator(platform::paths::logDir() / "FinanceNews"))
        log += platform::text::cp936ToUtf8(platform::file::readFile(e.path(), 1 << 20).value_or(""));
    EXPECT_NE(log.find("URL 9003 (broken) not opened: URL macro RANDOM wants an argument after a comma"),
              std::string::npos)
        << log;

    // Being of type Form, this entry goes through GetPagrPageEmbedded and lands in embedded, not
    // in pages as ABC did.
    commands->Find("EMBEDDED")->Execute(nullptr);
    ASSERT_EQ(pagr->embedded.size(), 1u);
    EXPECT_EQ(pagr->embedded[0]->navigated.back(), "http://127.0.0.1:" + std::to_string(server.port()) + "/e.aspx");
}

TEST_F(NewsAddInTest, CentreAndContentCommandsReachTheManager) {
    Register("S");
    commands->Find("MACRONEWS")->Execute(nullptr);
    ASSERT_TRUE(TZrFinaInfoManager::Instance());
    EXPECT_EQ(TZrFinaInfoManager::Instance()->InfoType(), 3);
    // The manager now exists, because a command has run. MACRONEWS names no node, while FUNDNEWS
    // below selects type 1 together with a node.
    EXPECT_EQ(TZrFinaInfoManager::Instance()->DefaultNodeName(), "");
    commands->Find("FUNDNEWS")->Execute(nullptr);
    EXPECT_EQ(TZrFinaInfoManager::Instance()->InfoType(), 1);
    EXPECT_EQ(TZrFinaInfoManager::Instance()->DefaultNodeName(), "fundnews");
    // Drops the manager made above, so that the next command starts with the UI and reader
    // settings given below. With TearDown the finalizer runs three times in this test and has to
    // cope with that.
    FinalizeNewsAddIn();

    // An item's content: a type that is no number is type 1 (its snapshot
    // is the content); "TRUE" asks for the archive form of a SOAP type.
    std::vector<std::string> shown;
    TZrFinaInfoManager::SetUi(std::make_unique<ContentUi>(shown));
    TZrInfoReaderSettings reader;
    reader.ContentFolder = dir / "content";
    TZrFinaInfoManager::SetReaderSettings(reader);
    // This is a bare zlib stream, not a zip archive, and the content must unpack from this form
    // too.
    soap["GetContent"] = "<GetContentResult>eJwrSS0uAQAEXQHB</GetContentResult>";  // zlib of "test"
    TZrParamInfo params;
    params.SetParam("caption", "甲");
    params.SetParam("infotype", "x");
    params.SetParam("ismht", "TRUE");
    // The same params object serves all three runs; only the changed entries differ, and the
    // caption stays.
    commands->Find("SHOWCONTENT")->Execute(&params);
    params.SetParam("infotype", "2");
    commands->Find("SHOWCONTENT")->Execute(&params);
    params.SetParam("ismht", "no");
    commands->Find("SHOWCONTENT")->Execute(&params);
    // Type 1 writes no file and takes no number, so its name is empty and type 2 starts at 000.
    // The archive form gives .mht, and "no" gives .html with the next number.
    EXPECT_EQ(shown, (std::vector<std::string>{"甲 1 ", "甲 2 zelm000.mht", "甲 2 zelm001.html"}));
    EXPECT_EQ(dir.read("content/zelm000.mht"), "test");
    // The settings are static and would otherwise carry this test's folder into later tests.
    TZrFinaInfoManager::SetReaderSettings({});
    FinalizeNewsAddIn();
    EXPECT_EQ(TZrFinaInfoManager::Instance(), nullptr);
    EXPECT_EQ(GetURLManager().URLList().size(), 3u);  // a new catalogue, loaded again
}

TEST_F(NewsAddInTest, AContentWindowOpensItsLocalPageAsAFileAddress) {
    Register("S");
    TfrmFinaContent window(nullptr, 2);  // a type whose content is a local page
    TZrRecordItem item;
    item.FCaption = "公告";
    window.SetInfoRecord(item);  // makes the window's browser page
    ASSERT_EQ(pagr->embedded.size(), 1u);
    window.SetContentFileName("/tmp/news content/1.html");
    EXPECT_EQ(pagr->embedded[0]->navigated.back(), "file:///tmp/news content/1.html");
    window.SetContentFileName("https://example.com/n.html");
    // An address that already has a scheme goes to the browser unchanged.
    EXPECT_EQ(pagr->embedded[0]->navigated.back(), "https://example.com/n.html");
}

}  // namespace
}  // namespace news::ui
