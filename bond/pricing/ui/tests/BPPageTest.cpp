#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "bond/base/ui/uZrB1Grid.h"
#include "bond/pricing/ui/tests/BPUiKit.h"
#include "bond/pricing/ui/ufrmBPGlobalMainPage.h"
#include "bond/pricing/ui/ufrmBPSubFrame.h"

namespace bond::pricing::ui::test {
namespace {

// The page is owned here so that a test can free it at a chosen moment. picked is what the
// replaced bond selector hands back; an empty list stands for a cancelled selection.
struct BPPage : BPFixture {
    std::unique_ptr<TfrmBPGlobalMainPage> page;
    std::vector<std::string> picked;

    TfrmBPGlobalMainPage& Make(int AIndex) {
        page = std::make_unique<TfrmBPGlobalMainPage>(nullptr, BPEnv(), AIndex);
        page->SelectBonds = [this](QWidget*) { return picked; };
        page->resize(1100, 760);
        page->show();
        return *page;
    }
    TfrmBPSubFrame* Sub() const { return page->MainFrame()->ActiveSub(); }
    bool PricedFor(const std::string& APricing) {
        // The active sub-frame is looked up anew on each poll, since a typed code can switch the
        // kind. A command alone is not enough: the price grid must hold rows, and Quiet must hold
        // too.
        return Until([&] {
            TfrmBPSubFrame* sub = Sub();
            base::ui::TZrB1Grid* price = sub ? sub->GridOf(sub->PnlFixPrice) : nullptr;
            return Count(APricing) > 0 && price && price->VisibleNodeCount() > 0 && Quiet();
        });
    }
    // A code typed into the bond edit of the shown kind, as the smart input leaves it.
    void Type(const std::string& ACode) {
        QLineEdit* edit = Sub()->edtZelmCode;
        edit->setText(QString::fromStdString(ACode));
        page->CodeStep(edit);
    }
};

TEST_F(BPPage, EachPageStartsOnItsKindWithItsCaptionAndToolButtons) {
    const char* captions[] = {"固定利率债券定价", "浮动利率债券定价", "含权债券定价"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Make(i);
        EXPECT_EQ(page->windowTitle().toStdString(), captions[i]);
        ASSERT_TRUE(Sub());
        EXPECT_EQ(static_cast<int>(Sub()->Kind()), i);
        ASSERT_EQ(page->GetToolButtonCount(), 3);
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(page->GetToolButton(t)->FID, 3751 + t);
            EXPECT_EQ(page->GetToolButton(t)->FNameCN, captions[t]);
        }
        EXPECT_EQ(page->GetToolButton(3), nullptr);
        // Freed before the next Make, since assigning a new page would build it while the old one
        // is still alive.
        page.reset();
        Settle();
    }
}

TEST_F(BPPage, AFloatingRateBondTypedOnTheFixedRatePageSwitchesKind) {
    Make(0);
    ASSERT_TRUE(PricedFor("report name=BP.FixedPricing zelmCode=050220.IB"));
    TfrmBPSubFrame* fixed = Sub();
    Type("050228.IB");
    EXPECT_EQ(page->windowTitle().toStdString(), "浮动利率债券定价");
    ASSERT_EQ(page->MainFrame()->ActiveIndex(), 1);
    TfrmBPSubFrame* floating = Sub();
    ASSERT_NE(floating, fixed);
    EXPECT_TRUE(floating->Initialised()) << "made with its default bond first";
    ASSERT_TRUE(PricedFor("report name=BP.FloatFuturePricing zelmCode=050228.IB"));
    EXPECT_EQ(floating->ActiveZelmCode(), "050228.IB");
    EXPECT_EQ(context->GetCurrentZelmCode(), "050228.IB");
    // The fixed-rate frame is kept, out of sight; back to it, it is reused.
    EXPECT_EQ(page->MainFrame()->GetModule("FixedInterestRate"), fixed);
    EXPECT_FALSE(fixed->isVisible());
    Type("050220.IB");
    EXPECT_EQ(Sub(), fixed);
    EXPECT_EQ(page->windowTitle().toStdString(), "固定利率债券定价");
}

TEST_F(BPPage, TheOptionSectorComesFirstAndAnOptionBondOfAnotherTypeIsRefused) {
    Make(0);
    ASSERT_TRUE(PricedFor("report name=BP.FixedPricing"));
    // The fixed-rate page's spread, asked once its pricing ended: on a busy
    // machine it could come after the option page's below.
    ASSERT_TRUE(Until([&] { return Count("report name=BP.CalcYieldDiff") > 0 && Quiet(); }));
    Settle();
    // 061201.IB is in both the option sector and the fixed-rate one.
    EXPECT_EQ(page->KindOf("061201.IB"), TZrBPType::BP3);
    EXPECT_EQ(page->KindOf("050602.IB"), TZrBPType::BP1);
    EXPECT_EQ(page->KindOf("600000.SH"), std::nullopt);
    Type("061201.IB");
    EXPECT_EQ(page->MainFrame()->ActiveIndex(), 2);
    ASSERT_TRUE(PricedFor("report name=BP.EOLBPricing zelmCode=061201.IB"));
    // The option page's spread is against its own default reference.
    ASSERT_TRUE(Until([&] {
        const std::vector<std::string> spreads = Sent("report name=BP.CalcYieldDiff");
        return std::any_of(spreads.begin(), spreads.end(),
                           [](const std::string& c) { return c.find("refZelmCode=050602.IB") != std::string::npos; }) &&
               Quiet();
    })) << testing::PrintToString(Sent("report name=BP."));
    Settle();
    EXPECT_TRUE(boxes.empty());

    // A convertible-type option bond and a code of no sector: told, the edit emptied, nothing priced.
    context->bonds->security("126001.IB", "可交换债", "K");
    // The sector is given both codes, as 061201.IB stays the active bond while the new one is
    // refused.
    context->bonds->sector("所有含权债券", {"061201.IB", "126001.IB"}, true);
    const std::size_t before = service.requests().size();
    // Two ways to be refused: 126001.IB is in the option sector but its security type is not one
    // an option bond may have, while 600000.SH is in none of the sectors, so no kind is found.
    const struct {
        const char* code;
        const char* message;
    } refused[] = {{"126001.IB", "无效债券代码: [126001.IB]"}, {"600000.SH", "600000.SH已到期或未加入板块！"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.code);
        boxes.clear();
        Type(r.code);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, r.message);
        // The edit is emptied but the sub-frame still holds the bond priced before, so a refused
        // code loses neither the kind nor the current bond.
        EXPECT_TRUE(Sub()->edtZelmCode->text().isEmpty());
        EXPECT_EQ(page->MainFrame()->ActiveIndex(), 2);
        EXPECT_EQ(Sub()->ActiveZelmCode(), "061201.IB");
    }
    Settle();
    EXPECT_EQ(service.requests().size(), before);
}

TEST_F(BPPage, APickedReferenceBondWritesItsCodeAndAsksOnlyTheSpread) {
    Make(0);
    ASSERT_TRUE(PricedFor("report name=BP.FixedPricing"));
    ASSERT_TRUE(Until([&] { return Count("report name=BP.CalcYieldDiff") > 0 && Quiet(); }));
    Settle();
    const std::size_t before = service.requests().size();
    const std::size_t pricings = Count("report name=BP.FixedPricing");
    // Two bonds are picked but only the first is taken, and of "050220.IB[05国开20]" only the text
    // before the bracket.
    picked = {"050220.IB[05国开20]", "020005.IB[02央票05]"};
    page->SelectBond(*Sub()->edtZelmCode2);
    EXPECT_EQ(Sub()->ActiveZelmCode2(), "050220.IB");
    EXPECT_EQ(Sub()->ActiveZelmCode(), "050220.IB");
    ASSERT_TRUE(Until([&] {
        return Last("report name=BP.CalcYieldDiff").find("refZelmCode=050220.IB") != std::string::npos && Quiet();
    }));
    Settle();
    EXPECT_EQ(Count("report name=BP.FixedPricing"), pricings);
    const auto all = service.requests();
    // Since the pick, only the spread and grid configurations (BPUI) may have been asked; a curve
    // or analysis request here would mean that the reference bond had set off the whole pricing
    // again.
    for (std::size_t i = before; i < all.size(); ++i) {
        const std::string& c = all[i].command;
        EXPECT_TRUE(c.rfind("report name=BP.CalcYieldDiff", 0) == 0 || c.rfind("report name=BPUI.", 0) == 0) << c;
    }
    // A cancelled selector changes nothing.
    picked.clear();
    page->SelectBond(*Sub()->edtZelmCode);
    EXPECT_EQ(Sub()->ActiveZelmCode(), "050220.IB");
}

// The picker and the boxes are modal: a page freed while one is up (the
// add-in's end, a closed master page) is not touched afterwards.
TEST_F(BPPage, APageFreedWhileItsPickerOrABoxIsUpIsLeftAlone) {
    // Made without Make, which would replace the selector: here the page's own modal picker has to
    // come up.
    page = std::make_unique<TfrmBPGlobalMainPage>(nullptr, BPEnv(), 0);
    page->show();
    ASSERT_TRUE(PricedFor("report name=BP.FixedPricing"));
    bool shown = false;
    // The timer fires once the picker runs its own event loop, and frees the page there. shown
    // records that a modal widget was really up, without which the test could pass having proved
    // nothing.
    QTimer::singleShot(0, qApp, [&] {
        shown = QApplication::activeModalWidget() != nullptr;
        page.reset();
    });
    page->SelectBond(*Sub()->edtZelmCode);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(page);
    Settle();

    // A code of no sector: the page goes while the box says so.
    Make(0);
    ASSERT_TRUE(PricedFor("report name=BP.FixedPricing"));
    base::ui::B1UiHooks().MessageBox = [this](QWidget*, const std::string& AText, const std::string& ACaption,
                                              base::ui::TZrB1BoxKind AKind) {
        boxes.push_back({AText, ACaption, AKind});
        // The page goes while CodeStep is still waiting for the box to return, so what follows the
        // box must not touch the page's members.
        page.reset();
        return true;
    };
    boxes.clear();
    Type("600000.SH");
    EXPECT_FALSE(page);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "600000.SH已到期或未加入板块！");
    Settle();
}

}  // namespace
}  // namespace bond::pricing::ui::test
