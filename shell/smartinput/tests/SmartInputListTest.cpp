/*
 * Runs the smart-input list against a real index manager and the fixture's registry. Commands are
 * put into the registry, Build indexes them, and Type sets a text and pumps messages until the
 * search thread's results have arrived; the tests then compare the listed names, the selection and
 * the accepted command. Some tests instead hand reports to the list themselves, or remove
 * commands, unload a library and destroy the list at awkward moments. The list, index and registry
 * are shared through the fixture class, and Build has to run before the first search.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>

#include "core/sector/uZrToolsSector.h"
#include "platform/msgwin/MsgTarget.h"
#include "shell/smartinput/tests/SmartInputFixture.h"
#include "shell/smartinput/uZrSmartInputList.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"

using smartinputtest::Registry;

namespace {

using Names = std::vector<std::string>;

class SmartInputListTest : public ::testing::Test {
protected:
    void SetUp() override {
        reg->index = &index;
        reg->Add(1, "F10", "资料");
        rights = {"F1500"};
    }
    // SetCommands comes first because RecreateIndex reads the registry through it; with none set
    // the index would be built empty.
    void Build() {
        index.SetCommands(reg);
        index.RecreateIndex();
        reg->hot = true;
    }
    // Made on first use, so a test that resets the list gets a new one over the same index from
    // its next call.
    TZrSmartInputList& List() {
        if (!list) {
            TZrSmartInputList::THooks hooks;
            // Reads the fixture's set at each call, so a test may change the rights after the list
            // was made.
            hooks.IsAuthorized = [this](const std::string& f) { return rights.count(f) > 0; };
            hooks.CategoryOf = [](const std::string& code) -> std::optional<TZrBaseSectorCategory> {
                if (code.ends_with(".SH"))
                    return bscEquity;
                if (code.ends_with(".OF"))
                    return bscFund;
                return std::nullopt;
            };
            hooks.OnChanged = [this] { ++changes; };
            list = std::make_unique<TZrSmartInputList>(index, main.handle(), std::move(hooks));
        }
        return *list;
    }
    // Types the text and pumps the main thread's messages until its search ended.
    Names Type(const std::string& AText) {
        // EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
        // value; after a timeout the names shown so far are still returned.
        List().SetInput(AText);
        EXPECT_TRUE(testkit::waitFor([&] {
            main.pump();
            return !List().Searching();
        })) << AText;
        return Shown();
    }
    Names Shown() {
        Names names;
        for (const auto& item : List().Items())
            names.push_back(item.Entry->Copy().CommandName());
        return names;
    }
    // Builds a report by hand, outside the index: the entry has order 0 and no log, and the
    // command's name serves as the matched alias.
    TZrMatchReport Report(TZrCommand* c, bool full = false) {
        auto entry = std::make_shared<TZrIndexedCommand>(*c, 0, nullptr);
        return {entry, c->CommandName(), c->CommandDesc(), full};
    }

    platform::MsgTarget main;
    TZrCommandIndexManager index{[](const std::string&) {}};
    ZrPtr<Registry> reg = zrMake<Registry>();
    std::set<std::string> rights;
    int changes = 0;
    // Declared last and so destroyed first, while the index and the message target it was given
    // still exist.
    std::unique_ptr<TZrSmartInputList> list;
};

TEST_F(SmartInputListTest, TypingListsNarrowsAndPutsTheFullMatchOnTop) {
    reg->Add(30001, "6000001.SZ");  // a partial match of "600000", found first
    reg->Add(30002, "000600.SZ");
    reg->Add(30003, "600000.SH");
    reg->Add(30004, "300060.SZ");
    Build();
    // A single digit scans all commands in registration order, hence this sequence; "600" below
    // drops 300060.SZ, which has "060" but no "600".
    EXPECT_EQ(Type("6"), (Names{"6000001.SZ", "000600.SZ", "600000.SH", "300060.SZ"}));
    EXPECT_EQ(Type("60"), (Names{"6000001.SZ", "000600.SZ", "600000.SH", "300060.SZ"}));
    EXPECT_EQ(Type("600"), (Names{"6000001.SZ", "000600.SZ", "600000.SH"}));
    // 6000001.SZ also contains "600000" and is found first, yet the full match 600000.SH takes the
    // top.
    EXPECT_EQ(Type("600000"), (Names{"600000.SH", "6000001.SZ"}));
    EXPECT_EQ(List().Selected(), 0);
    EXPECT_EQ(List().Description(), "600000.SH");
    // Input is trimmed and upper-cased; a character above 127 empties the list.
    EXPECT_EQ(Type(" f1 "), (Names{"F10"}));
    EXPECT_EQ(List().Input(), "F1");
    EXPECT_EQ(List().Description(), "F10  资料") << "system commands show alias and description";
    EXPECT_EQ(Type("浦"), Names{});
    EXPECT_EQ(Type("6浦"), Names{});
}

TEST_F(SmartInputListTest, EighteenEntriesComeAtOnceTheRestAfterTheSearch) {
    reg->AddSecurities(30);
    Build();
    // Nothing is pumped here, so the list holds only what the test passes in under the current
    // token.
    List().SetInput("0");
    std::vector<TZrMatchReport> reports;
    for (TZrCommand* c : reg->list)
        if (c->CommandID() >= 30000)
            reports.push_back(Report(c, c->CommandName() == "000029.SH"));
    // A full match is inserted on top even in a full list.
    List().CommandsMatched(List().Token(), std::move(reports));
    // 18 partial matches, 30000 to 30017, plus the full match 30029 on top make 19; the other 11
    // of the 30 wait.
    ASSERT_EQ(List().Count(), 19);
    EXPECT_EQ(List().Items()[0].ID, 30029u);
    EXPECT_EQ(List().Items()[1].ID, 30000u);
    EXPECT_EQ(List().Items()[18].ID, 30017u);
    List().AfterMatch(List().Token());
    // The waiting 11, 30018 to 30028, are appended in their order, so the last row is 30028.
    ASSERT_EQ(List().Count(), 30);
    EXPECT_EQ(List().Items()[29].ID, 30028u);
    // A late notice of an earlier text is dropped.
    const std::uint64_t old = List().Token();
    // A new text moves the token on but keeps the old rows; they go only when the search for the
    // new token starts.
    List().SetInput("00");
    List().NoMatchCommands(old);
    EXPECT_EQ(List().Count(), 30);
    List().MatchStarted(List().Token());
    EXPECT_EQ(List().Count(), 0);
}

TEST_F(SmartInputListTest, TypingFasterThanSearchesEndLeavesTheLastTextsResults) {
    reg->AddSecurities(20000);
    Build();
    // Lets one search finish first, so the burst below meets a list that already has results.
    Type("1");
    for (const char* text : {"0", "01", "012", "0123", "01234", "012345"})
        List().SetInput(text);
    // Of the names 000000.SH to 019999.SH just one contains "012345"; any leftover of "0" or "01"
    // would show as extra rows.
    EXPECT_EQ(Type("012345"), (Names{"012345.SH"}));
}

TEST_F(SmartInputListTest, RightsDecideOverCommandsWithOne) {
    auto add = [&](const char* fid, const char* fid2) {
        // Id 1500 puts the command among the system commands; the registry's owned list keeps it
        // alive while the registry refers to it by pointer.
        auto c = std::make_unique<TZrCommand>(1500, "RIGHTS", fid, fid2);
        reg->owned.push_back(std::move(c));
        reg->RegisterCommand(reg->owned.back().get());
        return reg->owned.back().get();
    };
    TZrCommand* first = add("F1500", "");
    Build();
    EXPECT_EQ(Type("RIGHTS"), (Names{"RIGHTS"}));
    rights = {};
    // Each step types a different text, so that the answer comes from a new search under the
    // changed rights.
    EXPECT_EQ(Type("RIGHT"), Names{});
    reg->RemoveCommand(first);
    add("X1", "F2");
    EXPECT_EQ(Type("RIGH"), Names{});
    rights = {"F2"};
    // Holding F2 alone is enough for a command that names X1 and F2: one of the two rights
    // suffices.
    EXPECT_EQ(Type("RIG"), (Names{"RIGHTS"}));
}

TEST_F(SmartInputListTest, ACommandRemovedWhileListedLeavesTheListAndANewOneIsFoundAtOnce) {
    reg->AddSecurities(3);
    Build();
    ASSERT_EQ(Type("00000"), (Names{"000000.SH", "000001.SH", "000002.SH"}));
    // Selects the entry about to be removed, to see the selection fall back to the first row.
    List().Select(1);
    TZrCommand* gone = reg->GetCommandByName("000001.SH");
    reg->RemoveCommand(gone);
    EXPECT_EQ(Shown(), (Names{"000000.SH", "000002.SH"})) << "without waiting for a search";
    EXPECT_EQ(List().Selected(), 0);
    reg->Add(30100, "000009.SH");
    EXPECT_EQ(Type("0000"), (Names{"000000.SH", "000002.SH", "000009.SH"}));
    EXPECT_EQ(Type("000001"), Names{});
}

TEST_F(SmartInputListTest, TheCategorySetFiltersSecurities) {
    reg->Add(30001, "510050.OF");
    reg->Add(30002, "510051.SH");
    reg->Add(40000, "51XYZ");  // names no security: always listed
    Build();
    List().SetIsFullCategory(false);
    List().SetCategorySet(core::SectorCategoryBit(bscFund));
    // "51XYZ" has a letter in third place, so it is no numeric security and has no pairs; the
    // character index finds it through "5".
    EXPECT_EQ(Type("51"), (Names{"510050.OF", "51XYZ"}));
    List().SetIsFullCategory(true);
    EXPECT_EQ(Type("510"), (Names{"510050.OF", "510051.SH"}));
}

TEST_F(SmartInputListTest, SelectionKeysAndChoosing) {
    reg->AddSecurities(3);
    Build();
    Type("0000");
    EXPECT_EQ(List().Selected(), 0);
    List().MoveUp();
    EXPECT_EQ(List().Selected(), 0);
    List().MoveDown();
    List().MoveDown();
    // The third step down finds no row below index 2 and stays there, as MoveUp stayed at 0.
    List().MoveDown();
    EXPECT_EQ(List().Selected(), 2);
    EXPECT_EQ(List().Description(), "000002.SH");
    EXPECT_EQ(List().Accept(), reg->GetCommandByName("000002.SH"));
    List().Select(-1);
    EXPECT_EQ(List().Accept(), reg->GetCommandByName("000000.SH")) << "the first entry when none is selected";
    // After a choice the same text is searched again.
    EXPECT_EQ(Type("0000").size(), 3u);
    List().Cancel();
    EXPECT_EQ(List().Input(), "");
    EXPECT_EQ(Type("9"), Names{});
    EXPECT_EQ(List().Accept(), nullptr);
}

// An add-in's command indexed and listed, a copy of its handle held, then
// the command removed and the add-in's library unloaded: the copies read
// null and let go without the library's code (the handle's cell was made
// there).
TEST_F(SmartInputListTest, HandlesOfAnUnloadedAddInsCommandStaySafe) {
    const std::string file = (testkit::binDir() / "libShellUnloadProbe.so").string();
    // RTLD_LOCAL keeps the library's symbols to itself; its functions are reached through dlsym
    // alone.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library) << dlerror();
    auto* make = reinterpret_cast<TZrCommand* (*)(std::uint32_t, const char*)>(dlsym(library, "ProbeMakeCommand"));
    auto* release = reinterpret_cast<void (*)(TZrCommand*)>(dlsym(library, "ProbeFreeCommand"));
    ASSERT_TRUE(make && release);
    TZrCommand* command = make(126, "MirelIM");
    reg->RegisterCommand(command);
    Build();
    ASSERT_EQ(Type("MIREL"), Names{"MIRELIM"});  // names are indexed upper-cased
    const core::Weak<TZrCommand> held = List().Items()[0].Command;
    const auto entry = List().Items()[0].Entry;
    const core::Weak<TZrCommand> fromIndex = entry->CommandRef();
    EXPECT_EQ(held.get(), command);

    // The add-in's unload: its commands leave the registry, then its code goes.
    reg->RemoveCommand(command);
    // Runs after the removal, while the library is still mapped: the command must have left the
    // index before it is freed, and the code that frees it lies in the library.
    release(command);
    EXPECT_EQ(dlclose(library), 0);
    // RTLD_NOLOAD loads nothing and returns a handle only for a library still in memory, so null
    // proves the unload was real.
    EXPECT_FALSE(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD)) << "the library stayed mapped: the test shows nothing";
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(entry->Command(), nullptr);
    EXPECT_TRUE(entry->Removed());
    EXPECT_EQ(List().Accept(), nullptr);
    // Every holder lets go now, the list and the index included.
    list.reset();
    // With no registry the rebuild yields an empty set and forgets the commands known by address.
    index.SetCommands(nullptr);
    index.RecreateIndex();
    EXPECT_TRUE(fromIndex.expired());
}

TEST_F(SmartInputListTest, DestroyingTheListDuringASearchStopsTheThread) {
    reg->AddSecurities(20000);
    Build();
    // Repeated, because where in its search the thread stands when the list goes differs from
    // round to round.
    for (int i = 0; i < 5; ++i) {
        List().SetInput("0");
        list.reset();
        main.pump();  // what the thread posted finds the list gone
    }
    // A new list over the same index must still search properly after the five broken-off ones.
    EXPECT_EQ(Type("000001").size(), 1u);
}

}  // namespace
