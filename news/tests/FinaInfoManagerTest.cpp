// The manager with the configuration files of a temporary installation, the
// loopback news server, and pages and dialogs that record what they are asked.
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "news/tests/NewsKit.h"
#include "news/uZrFinaInfoManager.h"
#include "platform/text/Text.h"

namespace news {
namespace {

// News takes both fields and report takes field 2 alone, so CurrentFieldCount tells which type's
// columns are loaded: 2 for type 1, 1 for type 2.
constexpr const char* kFinaInfoManagerFields = R"(<?xml version="1.0" encoding="utf-8"?>
<config><fields>
  <field id="1" name="FCaption" displayname="标题"/><field id="2" name="FDateTime" displayname="日期"/>
</fields><subjects>
  <usersubject type="news" fields="1,2"/><usersubject type="report" fields="2"/>
</subjects></config>)";

// One log serves the Ui and the pages it makes, so a test can compare the order of calls across
// objects. It belongs to the fixture and is held by reference, so it must outlive the manager that
// owns the Ui. nextPage numbers pages by creation, which is how a log line tells a reused page
// from a new one.
struct Calls {
    std::vector<std::string> log;
    int nextPage = 1;
};

class Page : public IZrFinaInfoPage {
public:
    Page(Calls& ACalls, int AId) : calls(ACalls), id(AId) {}
    void ShowInfoType(std::uint8_t t) override {
        calls.log.push_back("page" + std::to_string(id) + " type " + std::to_string(t));
    }
    IZrChildPage* ChildPage() override { return nullptr; }
    void PostRebuild() override { calls.log.push_back("page" + std::to_string(id) + " 11025"); }
    bool ShowContentToolBar() override { return false; }
    bool Alive() const override { return true; }
    Calls& calls;
    int id;
};

class Ui : public IZrFinaInfoUi {
public:
    explicit Ui(Calls& ACalls) : calls(ACalls) {}
    std::unique_ptr<IZrFinaInfoPage> CreateFinanceInfoForm(TZrFinaUIType k, ZrHandle h) override {
        calls.log.push_back("create kind " + std::to_string(k) + " in " + std::to_string(h));
        return std::make_unique<Page>(calls, calls.nextPage++);
    }
    void ShowRSSNews(ZrHandle) override { calls.log.push_back("rss"); }
    void ShowETNNews(ZrHandle) override { calls.log.push_back("etn"); }
    void ShowInfoContent(IZrFinaInfoPage& p, const TZrRecordItem& i, std::uint8_t t, const std::string& code,
                         const std::string& file) override {
        // The downcast holds because CreateFinanceInfoForm above is where the pages come from, and
        // it makes Page objects.
        calls.log.push_back("content page" + std::to_string(static_cast<Page&>(p).id) + " " + i.FCaption + " type " +
                            std::to_string(t) + " " + code + " " + file);
    }
    bool EditSubscribe(std::uint8_t, TZrFinaInfoCondition& c, const TStringList&, TZrInfoColumnItem*) override {
        calls.log.push_back("edit " + c.FName);
        return accept;
    }
    PZrFinaInfoCondition SelectSubscribe(const TZrFinaInfoConditions& l) override {
        return l.empty() ? nullptr : l.front().get();
    }
    bool EditAdvSearch(std::uint8_t, TZrFinaInfoCondition&, const TStringList&, TZrInfoColumnItem*) override {
        return accept;
    }
    bool AdjustFields(const TZrFinaView& v, std::vector<PZrFinaInfoField>& current) override {
        // The list is rewritten even when accept is false, so a caller has to go by the returned
        // flag, not by the contents of current.
        current = {v.FindFieldByID(2)};
        return accept;
    }
    Calls& calls;
    bool accept = true;
};

struct FinaInfoManagerTest : test::NewsFixture {
    Calls calls;
    Ui* ui = nullptr;
    std::unique_ptr<TZrFinaInfoManager> manager;
    void SetUp() override {
        NewsFixture::SetUp();
        Etc("financefields.config", kFinaInfoManagerFields);
        Etc("financeinfo.xml", "<Root><DefaultSelectColumn><news>101</news></DefaultSelectColumn></Root>");
    }
    // Each call builds a fresh manager over the same folder, which is how the tests check that
    // something was saved. Assigning to manager destroys the previous one, so references from an
    // earlier Make are dead and later steps go through manager. ui is a raw pointer because
    // ownership moves into the manager; it is valid until the next Make or TearDown.
    TZrFinaInfoManager& Make() {
        auto owned = std::make_unique<Ui>(calls);
        ui = owned.get();
        TZrInfoReaderSettings settings;
        settings.ContentFolder = dir / "content";
        manager = std::make_unique<TZrFinaInfoManager>(context.get(), std::move(owned), settings);
        manager->Init();
        return *manager;
    }
    void TearDown() override {
        // The manager was given a raw context pointer, so it goes before the base fixture is torn
        // down.
        manager.reset();
        NewsFixture::TearDown();
    }
};

TEST_F(FinaInfoManagerTest, OnePagePerMasterPageAndReloadsOnlyOnAChangeOfType) {
    TZrFinaInfoManager& m = Make();
    EXPECT_EQ(m.CurrentFieldCount(), 2);
    m.SetDefaultNodeName("news");
    EXPECT_EQ(m.GetDefaultNodeID(), "101");
    m.ShowFinanceInfo(1);
    m.ShowFinanceInfo(1);
    context->master = 7;
    m.ShowFinanceInfo(2);
    EXPECT_EQ(m.PageCount(), 2u);
    EXPECT_EQ(calls.log,
              (std::vector<std::string>{"create kind 0 in 1", "page1 type 1", "page1 11025", "page1 type 1",
                                        "page1 11025", "create kind 0 in 7", "page2 type 2", "page2 11025"}));
    EXPECT_EQ(m.CurrentFieldCount(), 1);  // type 2's columns
    // Type 2 again reads nothing: a file changed meanwhile is not seen.
    std::filesystem::remove(dir / "inst/etc/financefields.config");
    EXPECT_NO_THROW(m.ShowFinanceInfo(2));
    // Going back to type 1 is a change of type, so the catalogue is read again and its absence now
    // raises.
    EXPECT_THROW(m.ShowFinanceInfo(1), EConfigurationError);
}

TEST_F(FinaInfoManagerTest, WithoutTheFieldCatalogueThereIsNoManager) {
    std::filesystem::remove(dir / "inst/etc/financefields.config");
    // Drops an instance left behind, so the null check at the end speaks for this failed
    // InitInstance alone.
    TZrFinaInfoManager::FreeInstance();
    try {
        TZrFinaInfoManager::InitInstance(context.get());
        FAIL();
    } catch (const EConfigurationError& e) {
        EXPECT_STREQ(e.what(), "配置文件 [financefields.config] 未找到！");
    }
    EXPECT_EQ(TZrFinaInfoManager::Instance(), nullptr);
}

TEST_F(FinaInfoManagerTest, FavouritesAreOnePerCaptionIgnoringCase) {
    TZrFinaInfoManager& m = Make();
    TZrRecordItem a;
    a.FCaption = "Rate Cut";
    TZrRecordItem b;
    b.FCaption = "RATE cut";
    m.AddFavorite(&a);
    m.AddFavorite(&b);
    m.AddFavorite(nullptr);
    EXPECT_EQ(m.FavoriteCount(), 1);
    Make();  // read back from the file
    EXPECT_EQ(manager->FavoriteCount(), 1);
    // This manager read its favourites from the file and has never seen b, so the removal has to
    // match by caption: "RATE cut" removes the entry saved for the same words.
    manager->RemoveFavorite(&b);
    EXPECT_EQ(manager->FavoriteCount(), 0);
}

TEST_F(FinaInfoManagerTest, SubscriptionsAndColumnsAreSavedOnOK) {
    TZrFinaInfoManager& m = Make();
    ASSERT_TRUE(m.AddSubscribe());
    ASSERT_TRUE(m.AddSubscribe());
    ui->accept = false;
    // A cancelled dialog yields null and keeps nothing. Two subscriptions are stored at this
    // point, so the dialog was offered the name 用户订阅3, and the count after one removal is 2 - 1 =
    // 1.
    EXPECT_EQ(m.AddSubscribe(), nullptr);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"edit 用户订阅1", "edit 用户订阅2", "edit 用户订阅3"}));
    m.RemoveSubscribe(nullptr);  // the user picks the first
    EXPECT_EQ(m.CurrentSubscribeCount(), 1);
    EXPECT_FALSE(m.AdjustCurrentFields());
    ui->accept = true;
    EXPECT_TRUE(m.AdjustCurrentFields());
    Make();
    EXPECT_EQ(manager->CurrentSubscribeCount(), 1);
    EXPECT_EQ(manager->CurrentSubscribe(0)->FName, "用户订阅2");
    ASSERT_EQ(manager->CurrentFieldCount(), 1);
    EXPECT_EQ(manager->CurrentField(0)->FID, 2);
    EXPECT_EQ(manager->CurrentField(1), nullptr);
}

// Least significant byte first: 258 becomes 02 01 00 00.
std::string U32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
// One item in the layout ConvertData reads: each text behind its 32-bit byte length, then a 32-bit
// flag. The text "a" becomes 01 00 00 00 61.
std::string Texts(const std::vector<std::string>& ATexts, std::uint32_t AFlag) {
    std::string out;
    for (const std::string& t : ATexts)
        out += U32(static_cast<std::uint32_t>(t.size())) + t;
    return out + U32(AFlag);
}

TEST_F(FinaInfoManagerTest, ABadAnswerKeepsTheListedItems) {
    TZrFinaInfoManager& m = Make();
    // The length 2 is passed explicitly because the count's second byte is zero, and a string
    // built from the bare literal would stop before it.
    const std::string good =
        std::string("\x01\x00", 2) + Texts({"2024-03-15 09:30:00", "", "a", "c", "au", "s", "", "http://x", "snap"}, 1);
    m.ConvertData(good);
    ASSERT_EQ(m.CurrentData().size(), 1u);
    EXPECT_EQ(m.CurrentData()[0]->FURL, "http://x");
    EXPECT_EQ(m.CurrentData()[0]->FSnapShot, "snap");
    EXPECT_TRUE(m.CurrentData()[0]->FImportant);
    EXPECT_DOUBLE_EQ(m.CurrentData()[0]->FDateTime, 45366 + 9.5 / 24);  // 2024-03-15 09:30
    EXPECT_EQ(m.CurrentData()[0]->FMarvekDate, "2024-03-15 09:30:00");
    // Count 2, then the good item without its own count, then an item with an unreadable date. The
    // failure comes after one item has parsed, so the checks below show that a half-read answer
    // must not replace the listed items.
    const std::string badDate =
        std::string("\x02\x00", 2) + good.substr(2) + Texts({"no date", "", "b", "", "", "", "", "", ""}, 0);
    EXPECT_THROW(m.ConvertData(badDate), EConvertError);
    // One byte short leaves three of the flag's four bytes.
    EXPECT_THROW(m.ConvertData(good.substr(0, good.size() - 1)), EReadError);
    ASSERT_EQ(m.CurrentData().size(), 1u);
    EXPECT_EQ(m.CurrentData()[0]->FCaption, "a");
    m.ConvertData(std::string_view());  // nothing to read: nothing changes
    EXPECT_EQ(m.CurrentData().size(), 1u);
}

TEST_F(FinaInfoManagerTest, ContentOpensInTheFirstPageMadeIfNeeded) {
    TZrFinaInfoManager& m = Make();
    TZrRecordItem item;
    item.FCaption = "快讯";
    item.FSnapShot = "http://snap/1.html";
    item.FStockCode = "600000.SH";
    // No page exists yet, so one is made, and no type is shown on it: the log has no type line.
    // The second call has another type and still uses page 1.
    m.ShowInfoContent(item, 1, false);
    m.ShowInfoContent(item, 3, false);
    m.ShowRSSNews();
    m.ShowETNNews();
    EXPECT_EQ(calls.log,
              (std::vector<std::string>{"create kind 0 in 1", "content page1 快讯 type 1 600000.SH http://snap/1.html",
                                        "content page1 快讯 type 3 600000.SH http://snap/1.html", "rss", "etn"}));
}

}  // namespace
}  // namespace news
