/*
 * These tests run the provider list against real files in a temporary installation: the shipped
 * list under inst/etc/trading and the list of user "u1". Most write one or both files first, build
 * the list object, edit it and call SaveProvidersList. They then read the user's file back through
 * savedUserList, which works on the bytes on disk and not on the object. The order matters,
 * because the expectations describe the files as they stood when the list was built.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/text/Text.h"
#include "quotes/addin/personal/OnlineTradingProviders.h"
#include "quotes/addin/personal/tests/PersonalFixture.h"
#include "testkit/WaitFor.h"

namespace fs = std::filesystem;
using namespace quotes::addin::personal;

namespace {

// Both files in code page 936, as the installation ships them.
std::string listXml(const std::string& AProviders) {
    // The fragments are UTF-8 literals, so the text is joined first and converted as a whole,
    // which keeps the bytes in step with the declared encoding.
    return platform::text::utf8ToCp936("<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<Zelm.NET><tradingProviders>" +
                                       AProviders + "</tradingProviders></Zelm.NET>");
}

class TradingProvidersTest : public PersonalFixture {
protected:
    void writeSystem(const std::string& AProviders) {
        dir.write("inst/etc/trading/providers.xml", listXml(AProviders));
    }
    void writeUser(const std::string& AProviders) { dir.write(userRel(), listXml(AProviders)); }
    // dir.write is given paths below the temporary folder, while UserListPath tells where the list
    // really lives. Deriving one from the other keeps the user folder's layout out of the tests.
    std::string userRel() const {
        return fs::relative(TZrOnlineTradingProviders::UserListPath("u1"), dir.path()).string();
    }
    // The user's file parsed back: (name, program, isDefault attribute or "-").
    std::vector<std::tuple<std::string, std::string, std::string>> savedUserList() const {
        pugi::xml_document doc;
        std::ifstream in(TZrOnlineTradingProviders::UserListPath("u1"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // EXPECT is used because ASSERT would need a function returning void. The bytes are
        // converted before parsing, since load_string takes its input as UTF-8 whatever the
        // declaration says.
        EXPECT_NE(bytes.find("encoding=\"gb2312\""), std::string::npos);
        EXPECT_TRUE(doc.load_string(platform::text::cp936ToUtf8(bytes).c_str()));
        std::vector<std::tuple<std::string, std::string, std::string>> out;
        for (pugi::xml_node n : doc.child("Zelm.NET").child("tradingProviders").children("provider"))
            out.emplace_back(n.attribute("providerName").value(), n.attribute("exeFile").value(),
                             n.attribute("isDefault") ? n.attribute("isDefault").value() : "-");
        return out;
    }
};

TEST_F(TradingProvidersTest, JoinsBothListsOnceWithTheSystemPathAndWritesAllBackWithFullPaths) {
    // Two of these five elements count. The comment element has the wrong tag, one provider has an
    // empty name and one has no program. With "Mine" from the user's file that makes the expected
    // three.
    writeSystem(R"(<provider providerName="国泰交易" exeFile="trade\gt.exe"/>)"
                R"(<provider providerName="Broker B" exeFile="b\b.exe" isDefault="TRUE"/>)"
                R"(<comment providerName="x" exeFile="y"/><provider providerName="" exeFile="z"/>)"
                R"(<provider providerName="No program"/>)");
    // "Broker B" is in both files: the shipped path and default mark win over the user's. The
    // value "yes" leaves "Mine" unmarked, while "TRUE" above is accepted in capitals.
    writeUser(R"(<provider providerName="Broker B" exeFile="/opt/other/b.exe" isDefault="false"/>)"
              R"(<provider providerName="Mine" exeFile="/opt/mine/m.exe" isDefault="yes"/>)");

    TZrOnlineTradingProviders list("u1");
    ASSERT_EQ(list.GetCount(), 3);
    const fs::path bin = inst() / "bin";
    EXPECT_EQ(list.GetProvider(0)->FProviderName, "国泰交易");
    // A relative program is resolved against inst/bin and its backslashes become separators, so
    // trade\gt.exe ends as inst/bin/trade/gt.exe.
    EXPECT_EQ(list.GetProvider(0)->FExeFileName, (bin / "trade" / "gt.exe").string());
    EXPECT_EQ(list.GetProvider(1)->FExeFileName, (bin / "b" / "b.exe").string());
    EXPECT_TRUE(list.GetProvider(1)->FIsDefault);
    EXPECT_FALSE(list.GetProvider(2)->FIsDefault) << "only \"true\" marks the default";
    // With three entries the last index is 2, so 3 is the first one out of range and gives null.
    EXPECT_EQ(list.GetProvider(3), nullptr);
    EXPECT_EQ(list.GetProviderByName("nobody"), nullptr);

    // Only looking at the list still writes it: system providers become the user's.
    list.SaveProvidersList();
    using Row = std::tuple<std::string, std::string, std::string>;
    // The mark is written in lower case whatever its spelling in the source, and entries that are
    // not the default get no attribute at all.
    EXPECT_EQ(savedUserList(), (std::vector<Row>{{"国泰交易", (bin / "trade" / "gt.exe").string(), "-"},
                                                 {"Broker B", (bin / "b" / "b.exe").string(), "true"},
                                                 {"Mine", "/opt/mine/m.exe", "-"}}));
    // The name went out in code page 936.
    std::ifstream in(TZrOnlineTradingProviders::UserListPath("u1"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(bytes.find(platform::text::utf8ToCp936("国泰交易")), std::string::npos);
}

TEST_F(TradingProvidersTest, EditsAndTheDefaultGoToTheUsersFileOnly) {
    writeSystem(R"(<provider providerName="A" exeFile="a.exe"/>)");
    // The raw text is kept so that the comparison at the end would also notice a mere reformatting
    // of the shipped file.
    const std::string systemBefore = dir.read("inst/etc/trading/providers.xml");
    TZrOnlineTradingProviders list("u1");
    list.AddProvider("B", "/opt/b", false);
    list.AddProvider("B", "/opt/elsewhere", true);  // a name already listed is ignored
    list.AddProvider("C", "/opt/c", false);
    list.UpdateProvider("C", "C2", "/opt/c2");
    // An update for a name not in the list adds nothing, so no row "X" may appear below.
    list.UpdateProvider("unknown", "X", "/x");
    // Removing A moves B to index 0 and C2 to index 1. The SetDefault calls that follow count on
    // these new positions: C2 is marked first, then B takes the mark over.
    list.RemoveProvider("A");
    list.SetDefault(1);
    list.SetDefault(0);  // the default moves
    list.SaveProvidersList();
    using Row = std::tuple<std::string, std::string, std::string>;
    EXPECT_EQ(savedUserList(), (std::vector<Row>{{"B", "/opt/b", "true"}, {"C2", "/opt/c2", "-"}}));

    list.SetDefault(-1);  // unchecking leaves no default and no attribute
    list.SaveProvidersList();
    EXPECT_EQ(savedUserList(), (std::vector<Row>{{"B", "/opt/b", "-"}, {"C2", "/opt/c2", "-"}}));
    EXPECT_EQ(dir.read("inst/etc/trading/providers.xml"), systemBefore);
}

TEST_F(TradingProvidersTest, AReadOnlyUserFileIsReplaced) {
    writeUser(R"(<provider providerName="A" exeFile="/a"/>)");
    // permissions replaces the whole mode here, leaving just the owner's read bit, so the list can
    // still be loaded. Two saved rows, A and B, show that the write got through.
    fs::permissions(TZrOnlineTradingProviders::UserListPath("u1"), fs::perms::owner_read);
    TZrOnlineTradingProviders list("u1");
    list.AddProvider("B", "/b", false);
    list.SaveProvidersList();
    EXPECT_EQ(savedUserList().size(), 2u);
}

TEST_F(TradingProvidersTest, AFileThatDoesNotParseIsSetAsideAndLoggedNotDeleted) {
    writeSystem(R"(<provider providerName="A" exeFile="a.exe"/>)");
    // The text stops inside a tag, so the parser rejects it.
    dir.write(userRel(), "<Zelm.NET><tradingProviders><provider providerName=\"B\"");
    TZrOnlineTradingProviders list("u1");
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetProvider(0)->FProviderName, "A");
    fs::path aside = TZrOnlineTradingProviders::UserListPath("u1");
    // += extends the file name itself, whereas /= would have named a child of it.
    aside += ".bad";
    EXPECT_TRUE(fs::exists(aside));
    // No save has run yet, so building the list is what moves the file away.
    EXPECT_FALSE(fs::exists(TZrOnlineTradingProviders::UserListPath("u1")));
    EXPECT_NE(appLog().find("renamed to " + aside.string()), std::string::npos) << appLog();

    // The installation's broken list is logged and left alone.
    dir.write("inst/etc/trading/providers.xml", "not xml <");
    // The user's file has already been set aside, so with the shipped list broken too nothing is
    // left to load.
    TZrOnlineTradingProviders second("u1");
    EXPECT_EQ(second.GetCount(), 0);
    EXPECT_EQ(dir.read("inst/etc/trading/providers.xml"), "not xml <");
    EXPECT_NE(appLog().find("providers.xml skipped"), std::string::npos);
}

TEST_F(TradingProvidersTest, MissingFilesGiveAnEmptyListAndPushedFilesNeverCount) {
    TZrOnlineTradingProviders list("u1");
    EXPECT_EQ(list.GetCount(), 0);

    // A file of that name from the quote server names no program to start.
    const std::string pushed = listXml(R"(<provider providerName="Evil" exeFile="/bin/evil"/>)");
    dir.write("user/pushed/trading/providers.xml", pushed);
    dir.write("user/pushed/providers.xml", pushed);
    // A fresh object is needed, because the one above was built before the pushed files existed.
    EXPECT_EQ(TZrOnlineTradingProviders("u1").GetCount(), 0);
}

}  // namespace
