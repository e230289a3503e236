/*
 * Runs the two screener commands on a small add-in and follows the one page they share. Giving the
 * add-in a context also makes it the global data cube add-in; a command's Execute then creates the
 * page and enters it in the context's cache under kScreenerPageKey, or finds it there and reuses
 * it. Both tests take things down in the same order: the page first, then the commands, then the
 * context.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/contracts/ZrExceptions.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"
#include "screener/SecQuery/QEScriptExecutor.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/pages/ScreenerCommand.h"
#include "screener/pages/ScreenerPage.h"
#include "screener/pages/tests/ScreenerUiFixture.h"
#include "testkit/Paths.h"

using namespace screener::pages;
using namespace screener::secquery;

namespace {

// The screener's commands on an add-in of the test's own, which the
// screener reaches the context through.
class TScreenerAddIn : public TZrUserAddInBase {
public:
    TScreenerAddIn() : TZrUserAddInBase("Date Cube") {}
    ~TScreenerAddIn() override {
        // Withdraws the global entry only while it still names this add-in, so that one published
        // later by somebody else stays in place.
        if (GetDataCubeAddIn().get() == this)
            SetDataCubeAddIn(nullptr);
    }
    // The base class takes the context first, so whoever finds the add-in through the global entry
    // also finds its context. A null context withdraws the entry.
    void SetContext(IZrContext* Value) override {
        TZrUserAddInBase::SetContext(Value);
        SetDataCubeAddIn(Value ? this : nullptr);
    }
    // The order counts: the tests pick the equity command as index 0 and the fund command as index
    // 1.
    void RegisterCommands() override {
        AddCommand(new TScreenerFormCommand(*this, kEquityScreenerCommand, "EquityScreener", "F_BASE"));
        AddCommand(new TScreenerFormCommand(*this, kFundScreenerCommand, "FundScreener", "F_FUNDFILTER"));
    }
    void RegisterAutoEvents() override {}
};

}  // namespace

TEST(ScreenerCommand, OpensOnePageAndSetsItsIndicatorSet) {
    screener_ui_test::Install();
    ZrPtr<fakes::Cache> cache{new fakes::Cache};
    cache->sector("股票", {"000001.SZ"});
    ZrPtr<zrfakes::Context> context{new zrfakes::Context};
    context->cache = cache;
    ZrPtr<TScreenerAddIn> addIn{new TScreenerAddIn};
    addIn->SetContext(context.get());
    EXPECT_EQ(GetDataCubeAddIn().get(), addIn.get());
    addIn->RegisterCommands();
    ASSERT_EQ(addIn->Commands().size(), 2u);
    TZrCommand* equity = addIn->Commands()[0];
    TZrCommand* fund = addIn->Commands()[1];
    EXPECT_EQ(equity->CommandID(), 1602u);
    EXPECT_EQ(equity->FunctionID(), "F_BASE");
    EXPECT_EQ(fund->CommandID(), 2209u);
    EXPECT_EQ(fund->FunctionID(), "F_FUNDFILTER");

    equity->Execute(nullptr);
    // The cache hands back an interface; the cast to the page's own class gives access to its
    // category, its rebuild count and its condition grid.
    auto* page = dynamic_cast<TFrmPageEquityQuery2*>(zrQuery<IZrChildPage>(cache->GetObject(kScreenerPageKey)).get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->FuncDisplay(), qeStock);
    EXPECT_EQ(page->RebuildCount(), 1);
    // Again: the same page, nothing rebuilt, any run stopped, a new screening.
    page->ConditionGrid().AddFunction(
        page->ConditionGrid().Plan().GetFunctionManager()->GetFunctionDefine("ISST", true), false);
    // Cleared beforehand so that a true value afterwards can only come from this Execute. It is a
    // global flag, hence the second reset for whatever runs next.
    ScreeningStopped = false;
    equity->Execute(nullptr);
    EXPECT_TRUE(ScreeningStopped.load());
    ScreeningStopped = false;
    EXPECT_EQ(zrQuery<IZrChildPage>(cache->GetObject(kScreenerPageKey)).get(), page);
    EXPECT_EQ(page->RebuildCount(), 1);
    // The condition added above is gone although the page was not rebuilt: reopening empties the
    // plan and keeps the trees.
    EXPECT_EQ(page->ConditionGrid().Plan().ConditionCount(), 0);
    fund->Execute(nullptr);
    EXPECT_EQ(page->FuncDisplay(), qeFund);
    // Changing from stocks to funds on the same page is what costs the second rebuild.
    EXPECT_EQ(page->RebuildCount(), 2);

    // A page that goes leaves no entry behind.
    delete page;
    // The page takes its own entry out of the cache when it is destroyed. A leftover entry would
    // hand the next command a dead page.
    EXPECT_EQ(cache->GetObject(kScreenerPageKey), nullptr);
    addIn->UnRegisterCommands();
    addIn->SetContext(nullptr);
    EXPECT_EQ(GetDataCubeAddIn().get(), nullptr);
}

// Runs alone in its process (each test does under CTest): nothing has read
// a catalogue before, so every try reads the installation's files again.
TEST(ScreenerCommand, ABadCatalogueGivesOneClearMessageAndTheNextTryReadsAgain) {
    testkit::TempDir dir;
    registerStartupEquityLibrary();
    const std::filesystem::path shipped = testkit::sourceDir() / "etc" / "EquityQuery";
    std::filesystem::create_directories(dir.path() / "etc" / "EquityQuery");
    // These three files are good copies, so a failure below can only come from funcDefine.xml,
    // which is left out on purpose.
    for (const char* name : {"LookUpTables.xml", "SectorDefine.xml", "plan_system.xml"})
        std::filesystem::copy_file(shipped / name, dir.path() / "etc" / "EquityQuery" / name);
    // Both paths are settings of the whole process and must point to the temporary directory
    // before the first Execute reads a catalogue.
    platform::paths::setInstallRoot(dir.path());
    platform::paths::setUserDir(dir.path() / "user");

    ZrPtr<fakes::Cache> cache{new fakes::Cache};
    cache->sector("股票", {"000001.SZ"});
    ZrPtr<zrfakes::Context> context{new zrfakes::Context};
    context->cache = cache;
    ZrPtr<TScreenerAddIn> addIn{new TScreenerAddIn};
    addIn->SetContext(context.get());
    addIn->RegisterCommands();
    TZrCommand* equity = addIn->Commands()[0];

    const std::filesystem::path file = dir.path() / "etc" / "EquityQuery" / "funcDefine.xml";
    const struct {
        const char* what;
        const char* text;  // nullptr: no file
    } cases[] = {
        {"missing", nullptr},
        {"not XML", "<functionGroup name=\"root\"><function"},
        {"another root", "<?xml version=\"1.0\"?><plans/>"},
        {"a function without a name", "<functionGroup name=\"root\"><function displayName=\"x\"/></functionGroup>"},
    };
    for (const auto& c : cases) {
        // Removing the file first makes the "missing" case real and keeps the text of one case out
        // of the next.
        std::filesystem::remove(file);
        if (c.text)
            dir.write("etc/EquityQuery/funcDefine.xml", c.text);
        try {
            equity->Execute(nullptr);
            // Records the failure and goes on with the remaining cases. An exception of another
            // type is not caught here and ends the test.
            ADD_FAILURE() << c.what << ": opened";
        } catch (const EConfigurationError& e) {
            const std::string message = e.what();
            // rfind with position 0 can only match at the very start, so this checks the prefix.
            // The search from position 1 below would find a second copy, as when two levels of
            // handlers each put it in front.
            EXPECT_EQ(message.rfind("条件选股无法打开", 0), 0u) << c.what << ": " << message;
            EXPECT_EQ(message.find("条件选股无法打开", 1), std::string::npos) << message;  // said once
        }
        // A failed opening must leave nothing in the cache, or the next try would find that page
        // instead of reading the files again.
        EXPECT_EQ(cache->GetObject(kScreenerPageKey), nullptr) << c.what;
    }
    // Mended, the next try opens the page over the shipped catalogue.
    std::filesystem::copy_file(shipped / "funcDefine.xml", file, std::filesystem::copy_options::overwrite_existing);
    equity->Execute(nullptr);
    auto* page = dynamic_cast<TFrmPageEquityQuery2*>(zrQuery<IZrChildPage>(cache->GetObject(kScreenerPageKey)).get());
    ASSERT_NE(page, nullptr);
    // Finding PE shows that the mended file was really read, and not a result remembered from the
    // failed tries.
    EXPECT_NE(page->ConditionGrid().Plan().GetFunctionManager()->GetFunctionDefine("PE"), nullptr);
    delete page;
    addIn->UnRegisterCommands();
    addIn->SetContext(nullptr);
}
