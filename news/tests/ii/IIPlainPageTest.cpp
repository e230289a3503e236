// The page an information-page command opens: its grid takes the command's
// subject from the shipped display configuration.
#include <gtest/gtest.h>

#include "news/ii/ui/uZrIIGrid.h"
#include "news/ii/ui/uZrIIPlainPage.h"
#include "testkit/Paths.h"

namespace news::ii {
namespace {

TEST(IIPlainPage, TakesTheFirstSheetWithAConditionOfItsSubject) {
    auto manager =
        std::make_shared<TZrIIInstanceManager>(TZrIIInstanceSettings{testkit::sourceDir() / "etc", nullptr, {}, {}});
    TfrmIIPlainPage page(nullptr, nullptr, manager, "NEWSBETA");
    const TZrIIGridModel& model = page.Grid().Model();
    // The "market" sheet: its server and command, and the command's value as
    // the pushes' condition.
    EXPECT_EQ(model.ServerName, "livenews");
    EXPECT_EQ(model.Command, "section:market");
    EXPECT_EQ(model.GetConditionValue(2003), "market");
    EXPECT_EQ(model.ReceiveType, rtPush);
    ASSERT_EQ(page.Grid().Columns().ColumnCount(), 3);
    EXPECT_EQ(page.Grid().Columns().GetColumn(0)->Caption, "标题");
    EXPECT_GT(model.CalcPageCount(), 0);

    // A page that outlives its owner touches nothing of it.
    manager.reset();
    page.LoadData();
}

}  // namespace
}  // namespace news::ii
