#include <gtest/gtest.h>

#include "core/des/ObfuscationKeys.h"
#include "core/http/tests/ZipFixture.h"
#include "core/url/UrlMgr.h"
#include "testkit/TempDir.h"

using namespace core;

namespace {

const char* const kTemplates = R"(<?xml version="1.0" encoding="UTF-8"?>
<Root>
  <UrlItem name="F7_SECTORLIST">
    <url>http://news.example.com/sector.aspx</url>
    <PARAMS><p name="A"/><p name="b"/></PARAMS>
    <PostContent>body=1</PostContent>
  </UrlItem>
  <UrlItem name="WithQuery">
    <URL>http://h/x.aspx?fixed=1</URL>
    <PARAMS><p name="a"/></PARAMS>
  </UrlItem>
  <UrlItem name="Bare"><URL>http://h/bare</URL><Other>ignored</Other></UrlItem>
  <UrlItem name="bare"><URL>http://h/second</URL><PARAMS><p name="extra"/><p/></PARAMS></UrlItem>
</Root>)";

struct UrlMgrFixture : ::testing::Test {
    testkit::TempDir dir;
    std::vector<std::string> messages;
    std::unique_ptr<TURLMgr> load(const std::string& bytes) {
        return std::make_unique<TURLMgr>(dir.write("HQ/UrlFactory.xml", bytes),
                                         [this](const std::string& m) { messages.push_back(m); });
    }
};

}  // namespace

TEST_F(UrlMgrFixture, PlainZippedAndScrambledFilesGiveTheSameTemplates) {
    const std::string zip = httptest::zipOneEntry("UrlFactory.xml", kTemplates);
    for (const std::string& bytes :
         {std::string(kTemplates), zip, httptest::scramble(zip, obfuscationKeys().templateZipKey)}) {
        messages.clear();
        auto mgr = load(bytes);
        EXPECT_EQ(mgr->Count(), 3u);
        ZrPtr<IURLItem> item = mgr->GetTheUrlItem("f7_sectorlist");
        ASSERT_TRUE(item);
        item->setValues({"x", ""});
        EXPECT_EQ(item->GetTheUrl(), "http://news.example.com/sector.aspx?a=x&b=");
        EXPECT_EQ(item->GetPostContent(), "body=1");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "存在重复UrlItem名称bare,请检查!");
    }
}

TEST_F(UrlMgrFixture, ItemRules) {
    auto mgr = load(kTemplates);
    EXPECT_FALSE(mgr->GetTheUrlItem("nothing"));

    ZrPtr<IURLItem> q = mgr->GetTheUrlItem("WITHQUERY");
    q->setValues({"1"});
    EXPECT_EQ(q->GetTheUrl(), "http://h/x.aspx?fixed=1&a=1");

    // The first template of a duplicated name stays; its parameters grew.
    ZrPtr<IURLItem> bare = mgr->GetTheUrlItem("Bare");
    EXPECT_EQ(bare->GetBaseUrl(), "http://h/bare");
    EXPECT_EQ(bare->GetParams(), "extra=&=");

    ZrPtr<IURLItem> item = mgr->GetTheUrlItem("F7_SECTORLIST");
    item->setValues({"only"});
    EXPECT_EQ(messages.back(), "参数个数和默认参数个数不匹配，请先Clear，然后使用setParamsWithValues方法！");
    EXPECT_EQ(item->GetParams(), "a=only&b=");
    EXPECT_THROW(item->setValues({"1", "2", "3"}), EListError);

    item->Clear();
    EXPECT_EQ(item->GetTheUrl(), "http://news.example.com/sector.aspx");
    EXPECT_EQ(item->GetPostContent(), "");
    EXPECT_EQ(item->GetParams(), "");
    item->setParamsWithValues({"n", "v", "dangling"});
    EXPECT_EQ(messages.back(), "要添加的参数缺少参数名或参数值，请检查！");
    EXPECT_EQ(item->GetTheUrl(), "http://news.example.com/sector.aspx?n=v");

    // Items are copies: changing one leaves the template alone.
    EXPECT_EQ(mgr->GetTheUrlItem("F7_SECTORLIST")->GetParams(), "a=&b=");
}

TEST_F(UrlMgrFixture, ValuesCannotAddParameters) {
    auto mgr = load(kTemplates);
    ZrPtr<IURLItem> item = mgr->GetTheUrlItem("F7_SECTORLIST");
    item->setValues({"A&B=C", "中 文"});
    EXPECT_EQ(item->GetTheUrl(), "http://news.example.com/sector.aspx?a=A%26B%3DC&b=%E4%B8%AD%20%E6%96%87");
}

TEST_F(UrlMgrFixture, BadFilesGiveNoTemplates) {
    EXPECT_EQ(load("")->Count(), 0u);
    EXPECT_EQ(load("<Root><UrlItem name='x'>")->Count(), 0u);
    const std::string zip = httptest::zipOneEntry("UrlFactory.xml", kTemplates);
    EXPECT_EQ(load(zip.substr(0, 40))->Count(), 0u);
    EXPECT_EQ(TURLMgr(dir / "missing.xml").Count(), 0u);
}
