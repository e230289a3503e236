// The curve tree, the spaces and their registry, the links' files and the
// tree stream of the service.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "bond/yieldcurve/uZrYCCurveTree.h"
#include "bond/yieldcurve/uZrYCSpace.h"
#include "bond/yieldcurve/uZrYCSpaceLink.h"
#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace bond::yieldcurve {
namespace {

// Checks how flat node records become a curve tree and how spaces hold, show, save and replace
// such trees. Most tests make records with this helper and pass them to BuildBondCurves, which
// links them by ParentID, where "0" means the top level. The result goes to a space, which takes
// it over, and a manager holds the spaces. Views are then filled from the manager, while links and
// registry texts carry the data to and from disk. The last part builds the service's byte stream
// by hand to test its reader at the edges.
BondCurveCfgNode node(std::string AID, std::string AName, std::string AParent, bool ACurve = false,
                      TYCModelType AModel = TYCModelType::ymtNone, std::int32_t AStatus = 1) {
    BondCurveCfgNode n;
    n.NodeID = std::move(AID);
    n.NodeName = std::move(AName);
    n.ParentID = std::move(AParent);
    n.NodeType = ACurve ? TYCNodeType::yntBondCurve : TYCNodeType::yntRiskGroup;
    n.ModelType = AModel;
    n.Status = AStatus;
    return n;
}

// Link types are found by name in a registry, so the classes must be registered before a registry
// text is loaded. Tests that use a type of their own register it themselves.
struct Links : ::testing::Test {
    static void SetUpTestSuite() { RegisterYieldCurveLinks(); }
};

TEST(YCTree, FindIsPreOrderAndMovesKeepTheTreeSound) {
    TBondCurves curves;
    auto* a = new TRiskGroup(&curves);
    auto* b = new TRiskGroup(&curves);
    auto* c = new TBondCurve(&curves);
    auto* twin = new TBondCurve(&curves);
    a->NodeID = "a";
    b->NodeID = "b";
    c->NodeID = "x";
    twin->NodeID = "x";
    // New nodes start at the top level, and Add moves a node away from where it was. The top level
    // goes from a, b, c, twin to a, c, twin and then to a, twin.
    a->Add(b);
    b->Add(c);
    EXPECT_EQ(curves.Count(), 2);  // a and twin at the top
    // The search visits a, b, c and then twin. A search level by level would meet twin first, so
    // the shared ID "x" tells the two orders apart.
    EXPECT_EQ(curves.FindRiskNodeByID("x"), c) << "three levels deep comes first in pre-order";
    // The lookup by ID minds the case, unlike the linking of parents in BuildBondCurves.
    EXPECT_EQ(curves.FindRiskNodeByID("X"), nullptr);

    try {
        // c lies under b, which lies under a, so hanging a below c would close a ring and cut it
        // off from the top.
        a->SetParentNode(c);
        ADD_FAILURE();
    } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "Con't set parent to child ");
    }
    EXPECT_THROW(a->Add(a), EAssertionFailed);
    TBondCurves other;
    // A node belongs to the TBondCurves it was made with and cannot move into another one. The new
    // group stays with other.
    EXPECT_THROW(a->Add(new TRiskGroup(&other)), EAssertionFailed);

    // A null parent means the top level. b goes behind a and twin there and takes c along.
    b->SetParentNode(nullptr);
    EXPECT_EQ(b->Index(), 2) << "after the top-level nodes";
    EXPECT_EQ(b->ParentNode(), nullptr);
    b->MoveTo(nullptr, 0);
    EXPECT_EQ(curves.GetNode(0), b);
    EXPECT_EQ(c->GrandParent(), nullptr);
    // Remove gives back the index the node had, here 0. c leaves together with b, so neither
    // pointer is used after this.
    EXPECT_EQ(curves.Remove(b), 0);
    EXPECT_EQ(curves.FindRiskNodeByID("x"), twin) << "the subtree went with its group";
}

TEST_F(Links, RegistryReadsReadOnlyAndLinksAndWritesGb2312) {
    TZrBondCurveSpaceManager manager;
    manager.LoadRegSpaceText(R"(<BondCurveSpaces>
        <BondCurveSpace SpaceName="A"><SpaceLink Type="spacelinkwebservice" WebServiceAddress="x"/></BondCurveSpace>
        <BondCurveSpace SpaceName="B" ReadOnly="false"/>
        <BondCurveSpace SpaceName="C" ReadOnly="False" CurrentUserDefine="True">
          <SpaceLink Type="SpaceLinkFileSystem" FileRootPath="C:\x"/></BondCurveSpace>
        <BondCurveSpace SpaceName="D"><SpaceLink Type="Unknown"/></BondCurveSpace></BondCurveSpaces>)");
    ASSERT_EQ(manager.Count(), 4);
    EXPECT_TRUE(manager.GetSpace(0)->IsReadOnly);
    EXPECT_TRUE(manager.GetSpace(1)->IsReadOnly) << "only False in that case makes a space writable";
    EXPECT_FALSE(manager.GetSpace(2)->IsReadOnly);
    EXPECT_TRUE(manager.GetSpace(2)->IsCurrentUserDefine);
    EXPECT_TRUE(manager.GetSpace(2)->CanEdit());
    ASSERT_TRUE(manager.GetSpace(0)->SpaceLink());
    // The text says "spacelinkwebservice" in lower case. Link types are matched without regard to
    // case, and the link reports its registered spelling, which is also what gets saved.
    EXPECT_STREQ(manager.GetSpace(0)->SpaceLink()->SpaceLinkTypeID(), "SpaceLinkWebService");
    // The address "x" from the text is not taken over; it reads as empty here and is written as
    // empty further down.
    EXPECT_EQ(static_cast<TZrBondCurveSpaceLinkWebService*>(manager.GetSpace(0)->SpaceLink())->WebServiceAddress, "");
    // A missing backslash at the end of the root path is added on reading, so C:\x becomes C:\x\.
    EXPECT_EQ(static_cast<TZrBondCurveSpaceLinkFileSystem*>(manager.GetSpace(2)->SpaceLink())->FileRootPath(),
              "C:\\x\\");
    EXPECT_FALSE(manager.GetSpace(3)->SpaceLink()) << "an unknown link type leaves the space without one";
    // Creating a link of an unknown type directly throws, while the loading above got past space
    // D's unknown type and went on.
    EXPECT_THROW(TBondCurveSpaceLink::CreateSpaceLink("Nope", nullptr), EAssertionFailed);

    // The delivered nodes reach the space whose link is the web service. The group comes first
    // here, but the order of the nodes does not matter to the linking.
    manager.ConnectSpaces({node("g", "国债", "0"), node("c", "国债曲线", "g", true, TYCModelType::ymtTermStructure)});
    ASSERT_TRUE(manager.GetSpace(0)->BondCurves());
    EXPECT_EQ(manager.GetSpace(0)->FindRiskNodeByNodeID("c")->NodeName, "国债曲线");

    testkit::TempDir dir{"ycreg"};
    manager.SaveFile = dir / "BondCurveSpaceReg.config";
    std::string error;
    ASSERT_TRUE(manager.SaveRegSpace(error)) << error;
    const std::string bytes = *platform::file::readFile(manager.SaveFile, 1 << 20);
    // Saved as GB2312, so the text is converted before the names are compared.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"GB2312\"?>", 0), 0u);
    const std::string text = platform::text::cp936ToUtf8(bytes);
    EXPECT_NE(text.find(R"(<BondCurveSpace SpaceName="C" ReadOnly="False" CurrentUserDefine="True">)"),
              std::string::npos);
    EXPECT_NE(text.find(R"(<SpaceLink Type="SpaceLinkWebService" WebServiceAddress="" />)"), std::string::npos);
}

// A link that counts the spaces freed with it.
int gFreedLinks = 0;
class CountedLink : public TZrBondCurveSpaceLinkWebService {
public:
    using TZrBondCurveSpaceLinkWebService::TZrBondCurveSpaceLinkWebService;
    // A space owns its link, so this runs when the space is freed and the counter stands for freed
    // spaces.
    ~CountedLink() override { ++gFreedLinks; }
};
// One space with one link, so each load that is freed raises the counter by exactly one.
const char* const kCountedRegistry =
    R"(<BondCurveSpaces><BondCurveSpace SpaceName="A"><SpaceLink Type="CountedLink"/></BondCurveSpace></BondCurveSpaces>)";

// A reload's old spaces go once nothing shows them.
TEST(YCTree, AReloadFreesTheSpacesNothingShows) {
    TBondCurveSpaceLink::RegisterSpaceLinkClass(
        "CountedLink", [](TZrYCSpace* ASpace) { return std::make_unique<CountedLink>(ASpace); });
    // The counter is shared by the tests that use it and has to start from zero in each.
    gFreedLinks = 0;
    {
        TZrBondCurveSpaceManager manager(true);
        // The first load has nothing to replace, the second frees the first and the third frees
        // the second, which makes 2. The third set is still current and goes with the manager at
        // the end of the block, which makes 3.
        for (int i = 0; i < 3; ++i)
            manager.LoadRegSpaceText(kCountedRegistry);
        EXPECT_EQ(gFreedLinks, 2) << "the two reloads freed their old spaces";
    }
    EXPECT_EQ(gFreedLinks, 3);
}

// A view that holds its spaces keeps them, and the curves it shows, across
// reloads; they go at the reload after it let go.
TEST(YCTree, HeldSpacesStayUntilTheirViewLetsGo) {
    // Registered here again so that this test also works when it runs alone; a repeated name is
    // accepted.
    TBondCurveSpaceLink::RegisterSpaceLinkClass(
        "CountedLink", [](TZrYCSpace* ASpace) { return std::make_unique<CountedLink>(ASpace); });
    gFreedLinks = 0;
    TZrBondCurveSpaceManager manager(true);
    manager.LoadRegSpaceText(kCountedRegistry);
    // CountedLink derives from the web service link, so its space receives the delivered tree like
    // a web service space does.
    manager.ConnectSpaces({node("g", "国债", "0"), node("c", "国债曲线", "g", true, TYCModelType::ymtTermStructure)});
    TRiskGroup* shown = manager.GetSpace(0)->FindRiskNodeByNodeID("c");
    ASSERT_TRUE(shown);
    std::shared_ptr<const void> view = manager.HoldSpaces();
    // The hold can also be reached from a node of the tree. It is the same object, so either
    // holder keeps the whole set of spaces alive.
    EXPECT_EQ(HoldCurveSpaces(shown), view);
    // The first set is held, so this load retires it instead of freeing it. The next load replaces
    // the second set, which nobody holds, and frees it: one freed, one retired.
    manager.LoadRegSpaceText(kCountedRegistry);
    manager.LoadRegSpaceText(kCountedRegistry);
    EXPECT_EQ(gFreedLinks, 1) << "the unheld second load went; the shown one stays";
    EXPECT_EQ(manager.RetiredCount(), 1u);
    EXPECT_EQ(shown->NodeName, "国债曲线");
    // A page that takes the shown curve holds it too.
    std::shared_ptr<const void> page = HoldCurveSpaces(shown);
    // The page still has the hold, so the shown curve stays valid. This load frees just the third
    // set and brings the count to 2.
    view.reset();
    manager.LoadRegSpaceText(kCountedRegistry);
    EXPECT_EQ(gFreedLinks, 2);
    EXPECT_EQ(shown->NodeName, "国债曲线");
    // Letting go does not free anything by itself. The load that follows frees the retired first
    // set and the fourth one, from 2 to 4, and shown must not be used after it.
    page.reset();
    manager.LoadRegSpaceText(kCountedRegistry);
    EXPECT_EQ(gFreedLinks, 4);
    EXPECT_EQ(manager.RetiredCount(), 0u);
}

TEST(YCTree, RiskPropertyTexts) {
    // Semicolons separate the properties, a colon ends the key and commas separate the values. The
    // blanks around the second value are trimmed.
    const auto p = ParseRiskProperty("BondType:国债, 金融债 ;TradeMarket:银行间");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->BondType, (TStringList{"国债", "金融债"}));
    EXPECT_EQ(p->TradeMarket, (TStringList{"银行间"}));
    // A key without a value gives an empty list, not a list with one empty text.
    const auto empty = ParseRiskProperty("TradeMarket:");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->TradeMarket.empty());
    // An unknown key is ignored but still yields a property object, whereas an empty text yields
    // none.
    const auto other = ParseRiskProperty("Other:x");
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->BondType.empty() && other->TradeMarket.empty());
    EXPECT_FALSE(ParseRiskProperty(""));
}

TEST(YCTree, NodesFindParentsThatComeLaterAndSurviveCycles) {
    // c names its parent in another case and before that parent appears. p and q name each other:
    // p is hung under q first, and q then stays on top because going under p would close the ring.
    const auto curves = BuildBondCurves(
        {node("c", "国债", "G"), node("g", "中债收益率曲线", "0"), node("p", "p", "q"), node("q", "q", "p")});
    // The top level holds g and q; c and p have gone below them.
    ASSERT_EQ(curves->Count(), 2);
    EXPECT_EQ(curves->TopNode(0)->NodeID, "g");
    EXPECT_EQ(curves->TopNode(0)->Child(0)->NodeID, "c") << "ParentID compared without case";
    EXPECT_EQ(curves->TopNode(1)->NodeID, "q");
}

// A chain of groups "n0" at the top, "n1" under it and so on.
ArrayOfBondCurveCfgNode chainNodes(int ALength) {
    ArrayOfBondCurveCfgNode nodes;
    nodes.reserve(std::size_t(ALength));
    for (int i = 0; i < ALength; ++i)
        nodes.push_back(node("n" + std::to_string(i), "g", i == 0 ? "0" : "n" + std::to_string(i - 1)));
    return nodes;
}

TEST(YCTree, ADeliveredTreeIsHeldToTheServerTreeDepth) {
    const int cap = core::ServerTreeDepth();
    const auto atCap = BuildBondCurves(chainNodes(cap));
    ASSERT_EQ(atCap->Count(), 1);
    // The nodes count from 0, so the deepest of cap nodes is n(cap - 1).
    const TRiskGroup* deepest = atCap->FindRiskNodeByID("n" + std::to_string(cap - 1));
    ASSERT_TRUE(deepest);
    int levels = 1;
    for (const TRiskGroup* g = deepest; g->ParentGroup(); g = g->ParentGroup())
        ++levels;
    EXPECT_EQ(levels, cap);
    EXPECT_EQ(BuildBondCurves(chainNodes(cap + 1))->Count(), 0) << "one level more: refused whole";
    // The size the tree stream allows, refused in linear time.
    EXPECT_EQ(BuildBondCurves(chainNodes(560000))->Count(), 0);

    // The shape as linking the nodes in order makes it: a cycle's last node stays on top.
    EXPECT_EQ(CurveTreeParents({node("p", "p", "q"), node("q", "q", "P"), node("r", "r", "r"), node("s", "s", "x")}),
              (std::vector<int>{1, -1, -1, -1}));
    EXPECT_EQ(CurveTreeDepth(CurveTreeParents(chainNodes(5))), 5);
    EXPECT_EQ(CurveTreeDepth({}), 0);
}

TEST(YCTree, DeepTreesAreWalkedAndFreedWithoutRecursion) {
    // Deeper than any stack holds a frame per level, linked bottom up as a
    // user may build it (no cap applies).
    constexpr int kDepth = 300000;
    // Created without a manager and handed over by Add, after which the manager owns it.
    auto* space = new TZrYCSpace(nullptr);
    TZrBondCurveSpaceManager manager;
    manager.Add(space);
    auto curves = std::make_unique<TBondCurves>();
    TRiskGroup* below = new TBondCurve(curves.get());
    below->NodeID = "leaf";
    // Each round makes a group at the top level and pulls the chain so far below it, so one node
    // remains on top. The leaf and the kDepth - 1 groups give kDepth levels.
    for (int i = 1; i < kDepth; ++i) {
        auto* g = new TRiskGroup(curves.get());
        g->NodeID = "g" + std::to_string(i);
        g->Add(below);
        below = g;
    }
    space->SetBondCurves(std::move(curves));
    ASSERT_EQ(space->BondCurves()->Count(), 1);
    EXPECT_TRUE(AsCurve(space->FindRiskNodeByNodeID("leaf")));
    EXPECT_EQ(space->FindRiskNodeByNodeID("none"), nullptr);

    auto items = FillCurveTree(manager, TYCTreeFilter::All, nullptr, false, true, true);
    ASSERT_EQ(items.size(), 1u);
    // The walk follows pointers in a loop, since a recursive count would itself run out of stack
    // at this depth.
    int levels = 1;
    for (const TYCTreeViewItem* i = &items[0]; !i->Children.empty(); i = &i->Children[0])
        ++levels;
    EXPECT_EQ(levels, kDepth);
    EXPECT_TRUE(items[0].Expanded);
    // The view items are nested as deep as the tree, so letting them go is part of the test.
    items.clear();
    // Dropping empty groups removes the chain from the bottom once its curve is hidden.
    AsCurve(space->FindRiskNodeByNodeID("leaf"))->Status = 0;
    EXPECT_TRUE(FillCurveTree(manager, TYCTreeFilter::All, nullptr, true, false, false).empty());
    // Frees the chain of 300000 nodes here, inside the test, where a destructor that called itself
    // per level would overflow the stack.
    space->SetBondCurves(nullptr);
}

TEST(YCTree, FilledViewsDropHiddenCurvesEmptyGroupsAndKeepShortTerm) {
    TZrBondCurveSpaceManager manager;
    auto* space = new TZrYCSpace(&manager);
    // The first family holds one curve, c0, whose status is 0. The second has a curve directly
    // below it and a group with two more, one of which carries the family's name in its own.
    space->SetBondCurves(BuildBondCurves({
        node("f", "中债收益率曲线", "0"),
        node("g", "国债曲线", "f"),
        node("c0", "国债", "g", true, TYCModelType::ymtTermStructure, 0),
        node("s", "短期利率曲线", "0"),
        node("s1", "Shibor", "s", true, TYCModelType::ymtOTR),
        node("s2", "回购", "s"),
        node("s3", "回购利率", "s2", true, TYCModelType::ymtOTR),
        node("s4", "短期利率曲线(回购)", "s2", true, TYCModelType::ymtOTR),
    }));
    const auto hidden = FillCurveTree(manager, TYCTreeFilter::All, nullptr, true, false, false);
    ASSERT_EQ(hidden.size(), 1u) << "the status-0 curve went, then its group, then the emptied family";
    EXPECT_EQ(hidden[0].Text, "短期利率曲线");
    EXPECT_TRUE(hidden[0].Bold);
    // The flags differ from the first call, so c0 is listed in spite of its status and keeps g and
    // f in the view. The filter takes out the short-term family.
    const auto shown = FillCurveTree(manager, TYCTreeFilter::NonShortTerm, nullptr, false, false, true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Children.at(0).Children.at(0).Text, "国债");

    // s1 stays although its name lacks the family's text, because it is a direct child. Below s2
    // the text decides: s3 lacks it and is dropped, s4 has it and stays.
    const auto shortTerm = FillCurveTree(manager, TYCTreeFilter::ShortTerm, nullptr, false, false, true);
    ASSERT_EQ(shortTerm.size(), 1u);
    ASSERT_EQ(shortTerm[0].Children.size(), 2u);
    ASSERT_EQ(shortTerm[0].Children[1].Children.size(), 1u) << "grandchildren stay only when they name the text";
    EXPECT_EQ(shortTerm[0].Children[1].Children[0].Text, "短期利率曲线(回购)");
}

TEST_F(Links, FileLinkRoundTripsItsTreeAndDeletesOnlyGuidFolders) {
    testkit::TempDir dir{"yclink"};
    // These folders are set for the whole process. They point into the temporary directory during
    // the test and are reset at its end.
    platform::paths::setUserDir(dir / "user");
    platform::paths::setInstallRoot(dir / "inst");
    TZrBondCurveSpaceManager manager(true);
    auto* space = new TZrYCSpace(&manager);
    space->SpaceName = "Sys";
    auto link = std::make_unique<TZrBondCurveSpaceLinkFileSystem>(space);
    // The raw pointer is taken before the link moves into the space, which owns it from then on.
    auto* fileLink = link.get();
    space->SetSpaceLink(std::move(link));
    space->SetBondCurves(BuildBondCurves(
        {node("{11111111-2222-3333-4444-555555555555}", "组", "0"),
         node("c", "曲线", "{11111111-2222-3333-4444-555555555555}", true, TYCModelType::ymtReturnRate)}));
    space->BondCurves()->TopNode(0)->RiskProperty = ParseRiskProperty("BondType:国债");
    // An update of one curve writes the space's tree to ModelConfig.xml, in a folder named after
    // the space. Until then the user's copy did not exist.
    fileLink->SaveChange(space->FindRiskNodeByNodeID("c"), TBondCurveAction::bcaUpdate);
    const std::filesystem::path root = platform::paths::userEtcDir() / "BondAnalysis/Data/Sys";
    ASSERT_TRUE(std::filesystem::exists(root / "ModelConfig.xml"));
    EXPECT_EQ(fileLink->ReadRoot(), root) << "the user's copy wins once it exists";

    // Builds a new tree from the file, separate from the one in the space, so the checks below see
    // what was really written.
    const auto back = fileLink->QueryBondCurves();
    ASSERT_EQ(back->Count(), 1);
    auto* curve = AsCurve(back->FindRiskNodeByID("c"));
    ASSERT_TRUE(curve);
    // The model type is stored as a text, so ymtReturnRate comes back as BCMTReturnRate.
    EXPECT_EQ(curve->ModelType, "BCMTReturnRate");
    EXPECT_EQ(curve->RelatCurveID, "");
    EXPECT_EQ(back->TopNode(0)->RiskProperty->BondType, (TStringList{"国债"}));
    EXPECT_EQ(BondCurvesToXml(*back).find("RelatCurveID"), std::string::npos);

    // A NodeID that climbs out of the data folder deletes nothing.
    std::filesystem::create_directories(root / "Data");
    // This folder lies beside Data, just where Data\..\keep would lead. The file in it shows
    // whether the deletion reached that far.
    std::filesystem::create_directories(root / "keep");
    std::ofstream(root / "keep" / "f.txt") << "x";
    curve->NodeID = "..\\keep";
    space->SetBondCurves(BuildBondCurves({node("..\\keep", "坏", "0", true)}));
    fileLink->SaveChange(space->BondCurves()->TopNode(0), TBondCurveAction::bcaDelete);
    EXPECT_TRUE(std::filesystem::exists(root / "keep" / "f.txt"));

    const std::string guid = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
    // The subfolder makes the data folder non-empty, so it has to be removed with its contents.
    std::filesystem::create_directories(root / "Data" / guid / "sub");
    space->SetBondCurves(BuildBondCurves({node(guid, "好", "0", true), node("k", "留", "0", true)}));
    // The node is still in the space's tree when the call is made, and the saved file must
    // nevertheless leave it out while keeping its neighbour.
    fileLink->SaveChange(space->BondCurves()->TopNode(0), TBondCurveAction::bcaDelete);
    EXPECT_FALSE(std::filesystem::exists(root / "Data" / guid));
    const std::string text = platform::text::cp936ToUtf8(*platform::file::readFile(root / "ModelConfig.xml", 1 << 20));
    EXPECT_EQ(text.find(guid), std::string::npos) << "the deleted node left the file";
    EXPECT_NE(text.find("留"), std::string::npos);
    platform::paths::setUserDir({});
    platform::paths::setInstallRoot({});
}

// --- the tree stream ---------------------------------------------------------

std::string i32(std::int32_t v) {
    std::string s(4, '\0');
    // Copies the number in the machine's own byte order; on a little-endian machine 3 becomes the
    // bytes 3, 0, 0, 0.
    std::memcpy(s.data(), &v, 4);
    return s;
}
std::string text(const std::string& AUtf8) {
    // The length counts the converted bytes, not the characters: two Chinese characters are 4
    // bytes in this code page, where UTF-8 would take 6.
    const std::string t = platform::text::utf8ToCp936(AUtf8);
    return i32(static_cast<std::int32_t>(t.size())) + t;
}
std::string record(const std::string& AID, const std::string& AName, int AType, int AModel,
                   const std::string& AParent) {
    // The order of the fields is the format: three texts with two single bytes for type and model
    // before the third, two more texts, then two numbers, the first of which is read back as
    // Order.
    return text(AID) + text(AName) + char(AType) + char(AModel) + text(AParent) + text("BondType:国债") + text("") +
           i32(3) + i32(1);
}

TEST(YCTreeStream, RecordsTextsAndBounds) {
    // The stream starts with two numbers, the second being the count of records. The second record
    // carries a type and a model outside the known range.
    const std::string stream =
        i32(0) + i32(2) + record("g", "中债收益率曲线", 0, 0, "0") + record("c", "国债", 7, 9, "g");
    ArrayOfBondCurveCfgNode nodes;
    std::string error;
    ASSERT_TRUE(ReadCurveTreeNodes(stream, nodes, error)) << error;
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].NodeName, "中债收益率曲线");
    EXPECT_EQ(nodes[1].NodeType, TYCNodeType::yntRiskGroup) << "type 7 reads as a group";
    EXPECT_EQ(nodes[1].ModelType, TYCModelType::ymtNone) << "model 9 reads as none";
    EXPECT_EQ(nodes[1].Order, 3);

    // A text ends at its zero; a negative length is empty.
    const std::string zero = i32(0) + i32(1) + i32(4) + std::string("ab\0c", 4) + i32(-5) + "\1\1" + text("") +
                             text("") + text("") + i32(0) + i32(1);
    ASSERT_TRUE(ReadCurveTreeNodes(zero, nodes, error)) << error;
    EXPECT_EQ(nodes[0].NodeID, "ab");
    EXPECT_EQ(nodes[0].NodeName, "");

    // A short stream keeps what was read; a huge count is bounded by the bytes.
    EXPECT_FALSE(ReadCurveTreeNodes(stream.substr(0, stream.size() - 3), nodes, error));
    EXPECT_EQ(nodes.size(), 1u);
    // The count promises over two billion records and one is there. It cannot be used to reserve
    // memory; reading stops when the bytes end.
    EXPECT_FALSE(ReadCurveTreeNodes(i32(0) + i32(0x7fffffff) + record("g", "x", 0, 0, "0"), nodes, error));
    EXPECT_EQ(nodes.size(), 1u);
    // Here a text claims that length with a single byte behind it, and the read fails without
    // reaching past the end.
    EXPECT_FALSE(ReadCurveTreeNodes(i32(0) + i32(1) + i32(0x7fffffff) + "x", nodes, error));
    EXPECT_FALSE(ReadCurveTreeNodes("", nodes, error));
}

}  // namespace
}  // namespace bond::yieldcurve
