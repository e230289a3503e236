/*
 * Checks the report centre's lookup, command and sector services against a context with a small
 * in-memory cache and a recorder of commands, and then the order in which a sector helper clears a
 * check tree. The fixture puts one security, 600000.SH, into the cache; the tests compare that
 * known code with unknown ones to pin the fallbacks. Commands are not carried out but noted by
 * name.
 */
#include <gtest/gtest.h>

#include "core/contracts/ICommand.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"
#include "outside/cache/ZrCache.h"
#include "reportcentre/common/URCSectorHelper.h"
#include "reportcentre/common/URCServices.h"

namespace reportcentre::tests {
namespace {

// The command manager's side the services use: what ran, by name.
using Commands = zrfakes::RecordingCommands;

struct Services : ::testing::Test {
    // SetUp fills just the cache and the commands; the other services stay unset, which the K-line
    // check relies on.
    ZrPtr<zrfakes::BasicContext<IZrCache, IZrSession, IZrUser, IZrConfiguration, Commands>> context =
        zrMake<zrfakes::BasicContext<IZrCache, IZrSession, IZrUser, IZrConfiguration, Commands>>();
    void SetUp() override {
        auto cache = zrMake<cachelib::TZrCache>();
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("600000.SH", "浦发银行", "A").get()));
        context->cache = ZrPtr<IZrCache>(cache.get());
        context->commands = zrMake<Commands>();
    }
};

TEST_F(Services, LookUpsByTextAndCode) {
    EXPECT_EQ(FindSecurityStockCode(context.get(), "浦发银行"), "600000.SH");
    // A search without a match falls back to 000001.SH, and so does a search without a context,
    // whereas a name asked for by an unknown code comes back empty.
    EXPECT_EQ(FindSecurityStockCode(context.get(), "nothing like it"), "000001.SH");
    EXPECT_EQ(GetSecurityStockName(context.get(), "600000.SH"), "浦发银行");
    EXPECT_EQ(GetSecurityStockType(context.get(), "600000.SH"), "A");
    EXPECT_EQ(GetSecurityStockName(context.get(), "999999.SH"), "");
    EXPECT_EQ(FindSecurityStockCode(nullptr, "x"), "000001.SH");
}

TEST_F(Services, F9RunsForKnownCodesOrWhenForced) {
    EXPECT_FALSE(RunSecurityF9Command(context.get(), "999999.SH", false));
    // A refused call leaves no trace: no command has run and the current code is unchanged.
    EXPECT_TRUE(context->commands->ran.empty());
    EXPECT_EQ(context->current, "");
    EXPECT_TRUE(RunSecurityF9Command(context.get(), "600000.SH", false));
    EXPECT_EQ(context->current, "600000.SH");
    EXPECT_TRUE(RunSecurityF9Command(context.get(), "999999.SH", true));
    // Two entries for three calls: the known code and the forced one ran, the refused one did not.
    EXPECT_EQ(context->commands->ran, (std::vector<std::string>{"F9", "F9"}));
    // No quote service: no K-line.
    EXPECT_FALSE(OpenSecurityKLine(context.get(), "600000.SH"));
}

struct Items : core::TZrSectorListTarget {
    std::vector<std::string> captions;
    void AddItem(const std::string& ACaption, IZrSecurity*) override { captions.push_back(ACaption); }
};

TEST_F(Services, SectorsAndTheirMembers) {
    // The context holds the cache as IZrCache, so the test goes back to the concrete type to add
    // sectors.
    auto* cache = dynamic_cast<cachelib::TZrCache*>(context->cache.get());
    ASSERT_TRUE(cache);
    cache->AddSector(ZrPtr<IZrSector>(zrMake<fakes::Sector>("银行", TStringList{"600000.SH", "999999.SH"}).get()));
    cache->AddSector(ZrPtr<IZrSector>(zrMake<fakes::Sector>("沪深股票", TStringList{}, true, 2).get()));
    cache->AddSector(ZrPtr<IZrSector>(zrMake<fakes::Sector>("上证A股", TStringList{}, true, 3).get()));
    Items items;
    FillSectorMemberList(context.get(), "银行", items);
    EXPECT_EQ(items.captions, std::vector<std::string>{"600000.SH[浦发银行]"});  // unknown members left out
    // An unknown sector adds nothing. The target is not emptied between the calls, so the one
    // caption from before remains.
    FillSectorMemberList(context.get(), "没有", items);
    EXPECT_EQ(items.captions.size(), 1u);
    EXPECT_TRUE(IsSelectableSector(context.get(), "银行"));
    EXPECT_FALSE(IsSelectableSector(context.get(), "沪深股票"));
    EXPECT_TRUE(IsSelectableSector(context.get(), "上证A股"));
    EXPECT_FALSE(IsSelectableSector(context.get(), "没有"));
}

}  // namespace
}  // namespace reportcentre::tests

namespace reportcentre::tests {
namespace {

// A check tree of three nodes and a filler that notes what it releases.
struct CheckTree : TZrURCCheckTree {
    // Node handles are pointers into this vector, so AddChild may invalidate handles given out
    // earlier; fetch them again after adding.
    std::vector<int> nodes{1, 2, 3};
    void Clear() override { nodes.clear(); }
    Node AddChild(Node, const std::string&) override {
        nodes.push_back(static_cast<int>(nodes.size()) + 1);
        return &nodes.back();
    }
    std::vector<Node> AllNodes() const override {
        std::vector<Node> out;
        for (const int& n : nodes)
            out.push_back(const_cast<int*>(&n));
        return out;
    }
};

struct Filler : TZrBaseURCSectorHelper {
    std::vector<int> released;
    void ReleaseNode(TZrURCCheckTree::Node ANode) override {
        // The tree still holds the node while it is released.
        released.push_back(*static_cast<int*>(ANode));
    }
    // The fills do nothing, as the test drives only ClearNodes.
    void FillStockSectorTree(TZrURCCheckTree&) override {}
    void FillFundManagerSectorTree(TZrURCCheckTree&) override {}
    void FillFundSectorTree(TZrURCCheckTree&) override {}
    void FillBondSectorTree(TZrURCCheckTree&) override {}
    void FillHKSectorTree(TZrURCCheckTree&) override {}
    void FillHKWarrantSectorTree(TZrURCCheckTree&) override {}
    void FillTWSectorTree(TZrURCCheckTree&) override {}
    void FillYGSMSectorTree(TZrURCCheckTree&) override {}
    void FillBrokersSectorTree(TZrURCCheckTree&) override {}
};

TEST(URCSectorHelper, ClearingReleasesEveryNodeBeforeTheTreeEmpties) {
    CheckTree tree;
    Filler filler;
    // ReleaseNode reads the number through the handle, so the nodes must still exist at that
    // point. Had the tree been emptied first, AllNodes would return nothing and released would
    // stay empty.
    filler.ClearNodes(tree);
    EXPECT_EQ(filler.released, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(tree.nodes.empty());
}

}  // namespace
}  // namespace reportcentre::tests
