/*
 * Checks how the sub-sectors of a user's root become shortcut keys and how those keys become
 * commands in the shell's command list. LoadUserSectorShortCutKeyList fills the "name=key" list
 * from the root, and ModifyUserSectorCommandList then builds the commands from that list, so
 * loading has to come first. The root double and the context stay in the test's hands, which lets
 * it change the sectors between loads and count the commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/addin/tests/ShellDouble.h"
#include "core/sector/tests/SectorFakes.h"
#include "quotes/addin/adapter/UUserSectorKey.h"
#include "widgets/commands/UHQCommands.h"

namespace quotes::addin::test {
namespace {

// A user sector root whose sub-sectors the test lists; an empty name stands
// for a sub-sector the root cannot give.
class Root final : public fakes::Sector {
public:
    // The base class has a names-free constructor argument of its own; the list is moved into the
    // member, which tests change later to act out deleted or missing sectors.
    explicit Root(std::vector<std::string> names) : fakes::Sector("root"), names(std::move(names)) {}
    std::int32_t GetSubSectorTotal() override { return static_cast<std::int32_t>(names.size()); }
    ZrPtr<IZrSector> GetSubSector(std::int32_t i) override {
        const std::string& n = names.at(static_cast<std::size_t>(i));
        return n.empty() ? nullptr : ZrPtr<IZrSector>(zrMake<fakes::Sector>(n));
    }
    std::vector<std::string> names;
};

// Numbers start at 1, so the sector at index 0 ends in 1 and gets key 061.
std::vector<std::string> Sectors(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i)
        out.push_back("自选" + std::to_string(i));
    return out;
}

class UserSectorKeyTest : public ::testing::Test {
protected:
    // Declared before keys and therefore destroyed after it: keys removes its commands from this
    // context when it goes.
    shelldouble::Context context;
    ZrPtr<Root> root = zrMake<Root>(Sectors(12));
    ZrPtr<TZrUserSectorKey> keys = zrMake<TZrUserSectorKey>(root, ZrPtr<IZrContext>(&context));
};

// Keys run from 061 to 069 and command ids from 21500 to 21508 in the same order. The last three
// of the twelve sectors get neither.
TEST_F(UserSectorKeyTest, TwelveSectorsGetTheFirstNineKeysAndCommands) {
    keys->LoadUserSectorShortCutKeyList();
    const TStringList list = keys->GetShortCutKeyList();
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list.front(), "自选1=061");
    EXPECT_EQ(list.back(), "自选9=069");

    keys->ModifyUserSectorCommandList();
    ASSERT_EQ(context.commands.GetCount(), 9);
    for (std::uint32_t id = 21500; id <= 21508; ++id)
        EXPECT_NE(context.commands.GetCommandByID(id), nullptr) << id;
    EXPECT_EQ(context.commands.GetCommandByID(21509), nullptr);
    // The look-up gives a general command, so the cast also proves that the right kind was created
    // before its own fields are read.
    auto* first = dynamic_cast<widgets::TZrHQConfigCommand*>(context.commands.GetCommandByID(21500));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Caption(), "061 自选1");
    EXPECT_EQ(first->DispName, "061 自选1");
    EXPECT_EQ(first->HQCommandName, "HQCMD_STOCKLIST");
    EXPECT_EQ(first->Args, (std::vector<ZrVariant>{std::string("自选1"), std::string("报价")}));
    EXPECT_TRUE(first->SwitchToHQForm);
    EXPECT_TRUE(first->IsShowInSmartInput());
    EXPECT_EQ(first->FunctionID(), "F_BASE");

    // Rebuilding replaces, never adds.
    keys->ModifyUserSectorCommandList();
    EXPECT_EQ(context.commands.GetCount(), 9);
}

TEST_F(UserSectorKeyTest, KeysFollowTheRootsOrderAndSkipMissingSectors) {
    keys->LoadUserSectorShortCutKeyList();
    EXPECT_EQ(keys->GetShortCutKeyBySectorName("自选3"), "063");
    // With the second sector gone, the third moves up to position two, so its key changes from 063
    // to 062 on the next load. The deleted name then gives an empty string.
    root->names.erase(root->names.begin() + 1);  // the second sector deleted
    keys->LoadUserSectorShortCutKeyList();
    EXPECT_EQ(keys->GetShortCutKeyBySectorName("自选3"), "062");
    EXPECT_EQ(keys->GetShortCutKeyBySectorName("自选2"), "");

    // The sector that cannot be given uses up no key, so B gets 062 and not 063.
    root->names = {"A", "", "B"};
    keys->LoadUserSectorShortCutKeyList();
    EXPECT_EQ(keys->GetShortCutKeyList(), (TStringList{"A=061", "B=062"}));
    // The look-up ignores case to find a name, then wants it exact.
    EXPECT_EQ(keys->GetShortCutKeyBySectorName("b"), "");
    EXPECT_EQ(keys->GetShortCutKeyBySectorName("B"), "062");
}

// The new key is one above the largest in the list, and gaps are not filled: 061 and 065 give 066,
// not 062. Adding may reach 070, one more than loading hands out; after that the answer is empty.
TEST_F(UserSectorKeyTest, NextKeyAfterTheLargestUntilSeventy) {
    struct Case {
        TStringList list;
        std::string key;
    };
    const std::vector<Case> cases{
        {{}, "061"},     {{"A=061", "B=065"}, "066"}, {{"A=069"}, "070"},
        {{"A=070"}, ""}, {{"A=x", "B="}, "062"},  // a key that is no number counts as 061
    };
    for (const Case& c : cases) {
        keys->SetShortCutKeyList(c.list);
        EXPECT_EQ(keys->AddToShortCutKeyList("N"), c.key) << testing::PrintToString(c.list);
        const TStringList after = keys->GetShortCutKeyList();
        // A refused name must leave the list as it was; an accepted one adds exactly one entry, at
        // the end.
        EXPECT_EQ(after.size(), c.list.size() + (c.key.empty() ? 0 : 1));
        if (!c.key.empty()) {
            EXPECT_EQ(after.back(), "N=" + c.key);
        }
    }
}

TEST_F(UserSectorKeyTest, ClearingRemovesEveryCommandOnceAndDestructionClears) {
    keys->LoadUserSectorShortCutKeyList();
    keys->ModifyUserSectorCommandList();
    ASSERT_EQ(context.commands.GetCount(), 9);
    keys->ClearCommandList();
    EXPECT_EQ(context.commands.GetCount(), 0);
    EXPECT_TRUE(keys->GetSectorCommand().empty());
    keys->ClearCommandList();  // nothing left to do
    EXPECT_EQ(context.commands.GetCount(), 0);

    // The commands return without another load, so clearing them must have left the key list in
    // place.
    keys->ModifyUserSectorCommandList();
    ASSERT_EQ(context.commands.GetCount(), 9);
    // Drops the fixture's reference, and the command count falling to 0 shows that the destructor
    // ran and cleared up.
    keys = nullptr;
    EXPECT_EQ(context.commands.GetCount(), 0);
}

}  // namespace
}  // namespace quotes::addin::test
