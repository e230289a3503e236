/*
 * Loads XML catalogues into the URL manager and checks which entries it keeps, which addresses
 * they expand to and which file it reads. Server aliases, the session id and the current code come
 * from the context the base fixture installs, so an expanded address leads to its loopback server.
 * Entries are looked up by id after a load, and a load that fails leaves the earlier entries in
 * place.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "core/des/ObfuscationKeys.h"
#include "core/format/ZrFormat.h"
#include "news/ZrURLManager.h"
#include "news/tests/NewsKit.h"
#include "news/uZrFinaInfoTypes.h"

namespace news {
namespace {

using test::NewsFixture;

// `logged` is declared before `manager`, whose log callback writes to it, so it is built earlier
// and destroyed later.
struct URLManagerTest : NewsFixture {
    std::vector<std::string> logged;
    TZrURLManager manager{Settings()};
    TZrURLManagerSettings Settings() {
        TZrURLManagerSettings s;
        s.WorkAreaWidth = 1280;
        // An entry without a usable height gets 910 from this 1000, while the default width is the
        // full 1280.
        s.WorkAreaHeight = 1000;
        s.Log = [this](const std::string& t) { logged.push_back(t); };
        return s;
    }
    // A method and not a field, because the port is known once SetUp has started the server.
    std::string Address() const { return "127.0.0.1:" + std::to_string(server.port()); }
};

// Four entries survive. The second 9001 loses to the first, the items with no id or with "x9" are
// passed over, and OTHER is not an entry. The lower-case element names of 9002 are read like the
// upper-case ones.
constexpr const char* kCatalogue = R"(<?xml version="1.0" encoding="utf-8"?>
<Catalogue>
  <URLITEM id="9001" key="abc" caption="甲">
    <SERVER>NEWSSERVER</SERVER><URL>/a.aspx</URL>
    <PARAMS><p name="sid" value=":ZelmSession"/><p name="r" value=":RANDOM,5"/><p name="x" value="Lit"/></PARAMS>
    <ALIASES><a>甲页</a><a></a><a>JY</a></ALIASES>
  </URLITEM>
  <URLITEM id="9001" key="second"/>
  <urlitem id="9002" key="empty" type="form" smartinput="0" showaddr="1">
    <server>NEWSSERVER</server><url>/e.aspx</url>
    <params><p name="u" value=":nosuchmacro"/><p name="c" value=":CURRENTZELMCODE"/></params>
  </urlitem>
  <URLITEM id="9003" key="dup" width="640" height="x">
    <SERVER>MARVEKNEWSSERVER</SERVER><URL>/d.aspx</URL>
    <PARAMS><p name="a" value="1"/><p name="a" value="2"/><p value="3"/><p name="b" value="lower"/>
      <p name="d" value=":now,yyyymmdd"/></PARAMS>
  </URLITEM>
  <URLITEM key="noid"/>
  <URLITEM id="x9" key="badid"/>
  <OTHER id="9004"/>
  <URLITEM id="9005" key="bare"/>
</Catalogue>)";

TEST_F(URLManagerTest, EntriesBecomeWhatTheCommandsNeed) {
    manager.LoadFromText(kCatalogue);
    EXPECT_EQ(manager.URLList().size(), 4u);  // 9001, 9002, 9003, 9005

    const TZrURLInfo* abc = manager.Find(9001);
    ASSERT_TRUE(abc);
    EXPECT_EQ(abc->Key, "abc");  // the first of two equal ids
    EXPECT_EQ(abc->FormType, uftFloat);
    EXPECT_EQ(abc->Purview, "F_BASE");
    EXPECT_EQ(abc->Width, 1280);
    EXPECT_EQ(abc->Height, 910);
    // Without the attributes an entry is shown in smart input and its address is not; 9002 sets
    // both the other way round.
    EXPECT_TRUE(abc->IsShowInSmartInput);
    EXPECT_FALSE(abc->IsShowURL);
    EXPECT_EQ(abc->Protocol, "http");
    // The empty alias between the two is dropped.
    EXPECT_EQ(abc->Aliases, (TStringList{"甲页", "JY"}));

    const TZrURLInfo* form = manager.Find(9002);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->FormType, uftForm);
    EXPECT_FALSE(form->IsShowInSmartInput);
    EXPECT_TRUE(form->IsShowURL);

    EXPECT_EQ(manager.Find(9003)->Width, 640);
    EXPECT_EQ(manager.Find(9003)->Height, 910);   // not a number: the default
    EXPECT_EQ(manager.Find(9005)->Protocol, "");  // no child element at all
}

TEST_F(URLManagerTest, TheFullAddressExpandsItsMacros) {
    manager.LoadFromText(kCatalogue);
    context->current = "600036.SH";
    // The digit is random, so one pass could miss a value out of range. ":RANDOM,5" draws from 0
    // to 4, and the tail is that digit and the six characters of "&x=Lit", 7 in all.
    for (int i = 0; i < 20; ++i) {
        const std::string url = manager.Find(9001)->GetFullURL(nullptr);
        const std::string head = "http://" + Address() + "/a.aspx?sid=SID-1&r=";
        ASSERT_EQ(url.rfind(head, 0), 0u) << url;
        const std::string rest = url.substr(head.size());
        ASSERT_EQ(rest.size(), 7u) << url;
        EXPECT_GE(rest[0], '0');
        EXPECT_LE(rest[0], '4');
        EXPECT_EQ(rest.substr(1), "&x=Lit");
    }
    // An unknown macro takes its parameter's name with it, so no "u=" is left and the query starts
    // at c.
    EXPECT_EQ(manager.Find(9002)->GetFullURL(nullptr), "http://" + Address() + "/e.aspx?c=600036.SH");
    context->current.clear();
    // A macro that expands to nothing drops its parameter too, but the question mark stays.
    EXPECT_EQ(manager.Find(9002)->GetFullURL(nullptr), "http://" + Address() + "/e.aspx?");
    const std::string today = core::format::FormatDateTime("yyyymmdd", ServerNow());
    // Of two parameters named a the first wins, and the one without a name is left out.
    EXPECT_EQ(manager.Find(9003)->GetFullURL(nullptr), "http://" + Address() + "/d.aspx?a=1&b=lower&d=" + today);
    // Parameters dropped in these ways are not logged.
    EXPECT_TRUE(logged.empty());
}

TEST_F(URLManagerTest, TheSessionIdGoesOnlyToTheSessionsOwnServers) {
    manager.LoadFromText(R"(<r>
      <URLITEM id="1"><SERVER>evil.example</SERVER><URL>/x</URL><PARAMS><p name="s" value=":ZELMSESSION"/>
        <p name="k" value="v"/></PARAMS></URLITEM>
    </r>)");
    // The server text is no alias of the session, so it is taken as the host itself. The session
    // id parameter is left out and k stays.
    const std::string url = manager.Find(1)->GetFullURL(nullptr, [this](const std::string& t) { logged.push_back(t); });
    EXPECT_EQ(url, "http://evil.example/x?k=v");
    // The manager's own log and the callback both write to `logged`, so one line counts for the
    // two together.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("evil.example"), std::string::npos);
    // The line names the host but must not carry the id it withheld.
    EXPECT_EQ(logged[0].find("SID-1"), std::string::npos);
}

TEST_F(URLManagerTest, AMacroWithoutItsArgumentRaisesBeforeAnythingOpens) {
    manager.LoadFromText(R"(<r>
      <URLITEM id="1"><SERVER>NEWSSERVER</SERVER><PARAMS><p name="r" value=":RANDOM"/></PARAMS></URLITEM>
      <URLITEM id="2"><SERVER>NEWSSERVER</SERVER><PARAMS><p name="n" value=":NOW"/></PARAMS></URLITEM>
      <URLITEM id="3"><SERVER>NEWSSERVER</SERVER><PARAMS><p name="r" value=":RANDOM,"/></PARAMS></URLITEM>
    </r>)");
    EXPECT_THROW(manager.Find(1)->GetFullURL(nullptr), EConvertError);
    EXPECT_THROW(manager.Find(2)->GetFullURL(nullptr), EConvertError);
    // With a bound of 1 the draw can only be 0. The entry has no URL element, so the query follows
    // the port directly.
    EXPECT_EQ(manager.Find(3)->GetFullURL(nullptr), "http://" + Address() + "?r=0");  // an empty argument is 1
}

TEST_F(URLManagerTest, FilesPlainEncipheredMissingAndBroken) {
    const std::filesystem::path plain = Etc("UrlInfo.xml", kCatalogue);
    manager.LoadFromFile(plain);
    EXPECT_EQ(manager.URLList().size(), 4u);

    // The enciphered form under the name without extension.
    std::filesystem::remove(plain);
    std::string ciphered;
    const std::string& key = core::obfuscationKeys().urlInfoKey;
    // The span has a fixed extent of 16, so the key must hold at least 16 bytes.
    ASSERT_TRUE(tools::RijndaelEncodeStreamWithKey(
        R"(<r><URLITEM id="7" key="k"/></r>)", ciphered,
        std::span<const std::uint8_t, 16>(reinterpret_cast<const std::uint8_t*>(key.data()), 16)));
    const std::filesystem::path hidden = Etc("UrlInfo", ciphered);
    // Still asked for UrlInfo.xml; as that is gone, the name without extension is tried.
    manager.LoadFromFile(plain);
    // A successful load replaces the list: 1 entry, not 4 + 1.
    ASSERT_EQ(manager.URLList().size(), 1u);
    EXPECT_EQ(manager.Find(7)->Key, "k");

    std::filesystem::remove(hidden);
    // With neither file there the load logs one line, naming the path without extension, and does
    // not raise.
    manager.LoadFromFile(plain);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "配置文件" + (dir / "inst/etc/UrlInfo").string() + "文件未找到，请检查！");
    EXPECT_EQ(manager.URLList().size(), 1u);  // nothing read, nothing lost

    Etc("UrlInfo.xml", "<r><URLITEM id=");
    // Unlike a missing file, a broken one raises, and entry 7 is still there afterwards.
    EXPECT_THROW(manager.LoadFromFile(plain), EReadError);
    EXPECT_EQ(manager.URLList().size(), 1u);
}

}  // namespace
}  // namespace news
