// Opening a browser page of the application through the context's browser
// factory, with the contract fakes' recording pages.

#include "core/context/ZrPagrPage.h"
#include "core/contracts/tests/ContractFakes.h"

#include <gtest/gtest.h>

namespace {

TEST(PagrPage, OpensCaptionedPlacedShownAndNavigated) {
    auto context = zrMake<zrfakes::Context>();
    EXPECT_EQ(core::OpenPagrPageOf(context.get(), "https://a.example/"), nullptr);  // no browser factory
    EXPECT_EQ(core::OpenPagrPageOf(nullptr, "https://a.example/"), nullptr);
    auto pagr = zrMake<zrfakes::Pagr>();
    context->pagr = pagr;
    context->caption = "Tarsk";

    core::TZrPagrPageOptions options;
    options.Bounds = core::TZrPagrPageBounds{150, 160, 770, 550};
    options.AddressBar = true;
    bool shownWhenPrepared = true;
    options.Prepare = [&](IZrPagrPage& p) { shownWhenPrepared = static_cast<zrfakes::PagrPage&>(p).shown; };
    const ZrPtr<IZrPagrPage> page = core::OpenPagrPageOf(context.get(), "https://a.example/", options);
    ASSERT_EQ(pagr->pages.size(), 1u);
    ASSERT_EQ(page.get(), static_cast<IZrPagrPage*>(pagr->pages[0].get()));
    const zrfakes::PagrPage& p = *pagr->pages[0];
    EXPECT_EQ(p.caption, "Tarsk");
    EXPECT_EQ((std::vector<int>{p.left, p.top, p.width, p.height}), (std::vector<int>{150, 160, 770, 550}));
    EXPECT_TRUE(p.addressBar);
    EXPECT_FALSE(shownWhenPrepared);  // prepared before it shows
    EXPECT_TRUE(p.shown);
    EXPECT_EQ(p.navigated, (std::vector<std::string>{"https://a.example/"}));

    // Without options: where the factory puts it, no address bar; an empty
    // address shows the page and leaves the navigation to the caller.
    core::OpenPagrPageOf(context.get(), "");
    ASSERT_EQ(pagr->pages.size(), 2u);
    const zrfakes::PagrPage& q = *pagr->pages[1];
    EXPECT_EQ(q.width, 0);
    EXPECT_FALSE(q.addressBar);
    EXPECT_TRUE(q.shown);
    EXPECT_TRUE(q.navigated.empty());
}

}  // namespace
