/*
 * Checks that a selection of checked tree nodes becomes the right files on disk. A plan is made
 * from the tree and the check states, BuildCommands turns it into a list of commands for a target
 * folder, and RunKovraCustomExport carries them out while reporting position and state. The
 * fixture builds a small tree, exports into a temporary folder and reads the outcome back as a set
 * of relative paths and as the names inside the list files.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraCustomExport.h"
#include "kovra/core/uZrKovraCustomImportHelper.h"
#include "testkit/TempDir.h"

namespace kovra {
namespace {

namespace fs = std::filesystem;
using C = TKovraCheckState;

// 宏观 (1) holds GDP (3) and the folder 季度 (4) with CPI (5) and PPI (6);
// 门店 (2) holds 华东 (7).
class KovraCustomExport : public ::testing::Test {
protected:
    // GDP is added before 季度, and the expected order of names in the list file of 宏观 depends on
    // that.
    void SetUp() override {
        add(1, 0, "宏观", true);
        add(3, 1, "GDP", false);
        add(4, 1, "季度", true);
        add(5, 4, "CPI", false);
        add(6, 4, "PPI", false);
        add(2, 0, "门店", true);
        add(7, 2, "华东", false);
    }
    TZrKovraCustomIndicate* add(std::int64_t AId, std::int64_t AParent, const std::string& AName, bool AFolder) {
        auto* p = new TZrKovraCustomIndicate;
        p->SetId(AId);
        p->SetParentId(AParent);
        p->SetIndicateName(AName);
        p->SetIsFolder(AFolder);
        // An indicator gets one observation whose value is its own id; a folder gets none.
        if (!AFolder)
            p->DataList = {{static_cast<std::uint16_t>(EncodeKovraDay(2024, 1, 31)), double(AId)}};
        Tree.AddIndicate(p);
        return p;
    }
    // The files below the folder, relative, with "/".
    std::set<std::string> written() const {
        // Directory iteration has no fixed order, so the paths go into a sorted set. Only regular
        // files count, so an empty folder would not show up.
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(Dir.path()))
            if (e.is_regular_file())
                out.insert(fs::relative(e.path(), Dir.path()).generic_string());
        return out;
    }
    // The names a ".UPD" file lists, in its order.
    std::vector<std::string> listed(const std::string& AFile) const {
        TZrKovraIndicateList list;
        // Reads with the import's own loader, so the check also proves that an exported list can
        // be imported again.
        TZrKovraCustomCommonHelper::LoadIndicateFromUPD(list, Dir.path() / AFile);
        std::vector<std::string> out;
        for (const auto& p : list)
            out.push_back(p->IndicateName());
        return out;
    }
    // Runs a plan to its end without cancelling; a reported error message fails the test.
    // Positions keeps growing over several runs, while Last holds the latest state.
    void run(const TKovraCustomExportPlan& APlan) {
        std::atomic<bool> cancel{false};
        RunKovraCustomExport(
            APlan.BuildCommands(Dir.path()), cancel,
            [this](int APosition, TKovraCustomExportState AState, const std::string&) {
                Positions.push_back(APosition);
                Last = AState;
            },
            [](const std::string& AMessage) { ADD_FAILURE() << AMessage; });
    }

    TZrKovraCustomTree Tree;
    testkit::TempDir Dir{"kovra-export"};
    std::vector<int> Positions;
    // Starts as begin, so a run that reports nothing cannot pass for a successful one.
    TKovraCustomExportState Last = TKovraCustomExportState::begin;
};

TEST_F(KovraCustomExport, TwoTopLevelFoldersExportTheWholeTreeUnderUPData) {
    const TKovraCustomExportPlan plan(Tree, {{1, C::csChecked},
                                             {3, C::csChecked},
                                             {4, C::csChecked},
                                             {5, C::csChecked},
                                             {6, C::csChecked},
                                             {2, C::csChecked},
                                             {7, C::csChecked}});
    // Two top-level folders share no folder that could be the root, so there is none and "UPData"
    // takes its place, with a list file of its own.
    EXPECT_EQ(plan.ExportRoot(), nullptr);
    EXPECT_EQ(plan.TargetDirectory(Dir.path()), Dir.path() / "UPData");
    run(plan);
    EXPECT_EQ(written(),
              (std::set<std::string>{"UPData/UPData.UPD", "UPData/宏观/宏观.UPD", "UPData/宏观/GDP.csv",
                                     "UPData/宏观/季度/季度.UPD", "UPData/宏观/季度/CPI.csv",
                                     "UPData/宏观/季度/PPI.csv", "UPData/门店/门店.UPD", "UPData/门店/华东.csv"}));
    // The top-level list keeps the tree's order, unlike the lists inside the folders.
    EXPECT_EQ(listed("UPData/UPData.UPD"), (std::vector<std::string>{"宏观", "门店"}));
    // A folder's own file lists its children from the last to the first.
    EXPECT_EQ(listed("UPData/宏观/宏观.UPD"), (std::vector<std::string>{"季度", "GDP"}));
    EXPECT_EQ(Last, TKovraCustomExportState::succeeded);
    // A complete run ends at position 1000, whatever the number of files.
    EXPECT_EQ(Positions.back(), 1000);
}

TEST_F(KovraCustomExport, OneIndicatorMakesItsFolderTheRootAndAPartialFolderListsOnlyItsChosen) {
    const TKovraCustomExportPlan one(Tree, {{2, C::csPartial}, {7, C::csChecked}});
    ASSERT_TRUE(one.ExportRoot());
    EXPECT_EQ(one.ExportRoot()->Id(), 2);
    run(one);
    // With a root folder there is no "UPData" level; the folder itself sits directly in the
    // target.
    EXPECT_EQ(written(), (std::set<std::string>{"门店/门店.UPD", "门店/华东.csv"}));
    EXPECT_EQ(listed("门店/门店.UPD"), (std::vector<std::string>{"华东"}));
    // Clears the first export, as written() looks at the whole temporary folder.
    fs::remove_all(Dir.path() / "门店");
    // 宏观 partly: GDP checked, 季度 partly with CPI only.
    const TKovraCustomExportPlan partial(Tree,
                                         {{1, C::csPartial}, {3, C::csChecked}, {4, C::csPartial}, {5, C::csChecked}});
    EXPECT_EQ(partial.ExportRoot()->Id(), 1);
    run(partial);
    EXPECT_EQ(written(),
              (std::set<std::string>{"宏观/宏观.UPD", "宏观/GDP.csv", "宏观/季度/季度.UPD", "宏观/季度/CPI.csv"}));
    // PPI has no entry in the states and so counts as not chosen: it gets neither a file nor a
    // line in the list.
    EXPECT_EQ(listed("宏观/季度/季度.UPD"), (std::vector<std::string>{"CPI"}));
}

TEST_F(KovraCustomExport, ANameThatLeadsOutOfTheFolderWritesNothing) {
    for (const char* name : {"..", "a/b", "..\\up"}) {
        Tree.IndicateById(7)->SetIndicateName(name);
        const TKovraCustomExportPlan plan(Tree, {{2, C::csChecked}, {7, C::csChecked}});
        // The plan itself can be made with such a name; the refusal comes from BuildCommands,
        // before any command exists that could write.
        EXPECT_THROW(plan.BuildCommands(Dir.path()), Exception) << name;
    }
    EXPECT_TRUE(written().empty());
    EXPECT_FALSE(TKovraCustomExportPlan(Tree, {}).IsAnyChecked());
}

TEST_F(KovraCustomExport, ACancelledRunStopsBeforeTheNextFileAndEndsAtZero) {
    const TKovraCustomExportPlan plan(Tree, {{2, C::csChecked}, {7, C::csChecked}});
    const std::vector<TKovraCustomExportCommand> commands = plan.BuildCommands(Dir.path());
    // The callback below waits for the text "1/3", which only appears if there are three commands
    // in all.
    ASSERT_EQ(commands.size(), 3u);
    std::atomic<bool> cancel{false};
    int files = 0;
    RunKovraCustomExport(commands, cancel,
                         [&](int APosition, TKovraCustomExportState AState, const std::string& ADetail) {
                             Positions.push_back(APosition);
                             Last = AState;
                             // Cancelled once the first command ran.
                             if (ADetail == "1/3") {
                                 ++files;
                                 // Set from inside the progress callback, and the run has to
                                 // notice it before it starts the next command.
                                 cancel = true;
                             }
                         },
                         {});
    EXPECT_EQ(files, 1);
    EXPECT_EQ(Last, TKovraCustomExportState::cancelled);
    // A cancelled run falls back to 0 and does not stay where it stopped.
    EXPECT_EQ(Positions.back(), 0);
    EXPECT_FALSE(fs::exists(Dir.path() / "门店" / "华东.csv"));
    // Compared through the language switch, so the check holds in whichever language is active.
    EXPECT_EQ(KovraExportStateText(TKovraCustomExportState::cancelled),
              SelectTextByLanguage("导出被取消", "Export canceled"));
}

}  // namespace
}  // namespace kovra
