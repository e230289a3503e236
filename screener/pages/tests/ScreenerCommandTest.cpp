#include <gtest/gtest.h>

#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"
#include "screener/SecQuery/QEScriptExecutor.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/pages/ScreenerCommand.h"
#include "screener/pages/ScreenerPage.h"
#include "screener/pages/tests/ScreenerUiFixture.h"

using namespace screener::pages;
using namespace screener::secquery;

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
    auto* page = dynamic_cast<TFrmPageEquityQuery2*>(zrQuery<IZrChildPage>(cache->GetObject(kScreenerPageKey)).get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->FuncDisplay(), qeStock);
    EXPECT_EQ(page->RebuildCount(), 1);
    // Again: the same page, nothing rebuilt, any run stopped, a new screening.
    page->ConditionGrid().AddFunction(
        page->ConditionGrid().Plan().GetFunctionManager()->GetFunctionDefine("ISST", true), false);
    ScreeningStopped = false;
    equity->Execute(nullptr);
    EXPECT_TRUE(ScreeningStopped.load());
    ScreeningStopped = false;
    EXPECT_EQ(zrQuery<IZrChildPage>(cache->GetObject(kScreenerPageKey)).get(), page);
    EXPECT_EQ(page->RebuildCount(), 1);
    EXPECT_EQ(page->ConditionGrid().Plan().ConditionCount(), 0);
    fund->Execute(nullptr);
    EXPECT_EQ(page->FuncDisplay(), qeFund);
    EXPECT_EQ(page->RebuildCount(), 2);

    // A page that goes leaves no entry behind.
    delete page;
    EXPECT_EQ(cache->GetObject(kScreenerPageKey), nullptr);
    addIn->UnRegisterCommands();
    addIn->SetContext(nullptr);
    EXPECT_EQ(GetDataCubeAddIn().get(), nullptr);
}
