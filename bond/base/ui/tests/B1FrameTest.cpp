// The base frame's cell hints against the stand-in bond service, a frame
// that goes while its hint is asked for, and the base page's tool bar and
// smart input.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "bond/base/ui/tests/B1UiKit.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1Hint.h"
#include "bond/base/ui/uZrQ1108AddInBase.h"
#include "bond/base/ui/ufrmB1BaseFrame.h"
#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "core/commands/ZrCommand.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"

namespace {

using namespace bond::base;
using namespace bond::base::ui;
namespace pelmo = testkit::pelmo;

struct FrameHints : bond::test::BondServiceFixture {
    std::unique_ptr<TfrmB1BaseFrame> frame = std::make_unique<TfrmB1BaseFrame>();
    TZrB1GridView* view = new TZrB1GridView(frame.get());
    QWidget* under = nullptr;

    void SetUp() override {
        BondServiceFixture::SetUp();
        frame->resize(600, 300);
        view->setGeometry(0, 0, 600, 300);
        frame->HintEnv = [this] { return Env(); };
        frame->HintBox().ControlAtCursor = [this] { return under; };
        view->b1Grid().LoadFromStream(R"(<g><B n="b"><C c="代码" n="code" t="ZX" ht="BASE" s="120"/>
            <C c="名" n="name" s="120"/></B></g>)");
        screener::broker::TPelmoResponse r;
        r.Deserialize(pelmo::reportAnswer(
            pelmo::encodeTextReport({"code", "name"}, {{"110003.SH", "a"}, {"010107.IB", "b"}, {"", "c"}})));
        view->b1Grid().DecodeResponse({"code", "name"}, r);
        view->OnGridMouseMove = [this](TZrB1GridView& AView, int x, int y) { frame->GridMouseMove(AView, x, y); };
        frame->show();
        view->refresh();
        view->paintNow();
        under = view->viewport();
    }
    void TearDown() override {
        frame.reset();
        BondServiceFixture::TearDown();
    }
    // The mouse at the code cell of a data row.
    void Hover(int ARow) {
        const gfx::Rect r = view->b1Grid().CellRect(0, view->b1Grid().DataOffset() + ARow);
        frame->GridMouseMove(*view, r.left + 5, (r.top + r.bottom) / 2);
    }
    bool Waiting() {
        return testkit::waitFor([this] { return manager->Pausing() == 1; });
    }
};

TEST_F(FrameHints, ARestingMouseGetsTheHintOfItsRowOnly) {
    Hover(0);
    ASSERT_TRUE(Waiting());
    // On to the next bond while the first waits: only its hint shows.
    Hover(1);
    clock.advance(2000);
    ASSERT_TRUE(testkit::waitFor([this] { return service.requests().size() == 1 && manager->Pausing() == 1; }));
    clock.advance(2000);
    ASSERT_TRUE(PumpUntil([this] { return frame->HintBox().isVisible(); }));
    EXPECT_EQ(frame->HintBox().HintText().rfind("01国债07（010107.IB）", 0), 0u) << frame->HintBox().HintText();
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].command, "report name=CBA.Hint zelmCode=110003.SH");
    EXPECT_EQ(requests[1].command, "report name=CBA.Hint zelmCode=010107.IB");
    EXPECT_EQ(requests[1].module, "CBA");
    // Along the row nothing new; a row without a code asks nothing.
    Hover(1);
    Hover(2);
    EXPECT_EQ(manager->Count(), 0u);
}

TEST_F(FrameHints, AHintThatComesAfterTheMouseLeftIsNotShown) {
    Hover(0);
    ASSERT_TRUE(Waiting());
    under = nullptr;
    clock.advance(2000);
    ASSERT_TRUE(testkit::waitFor([this] { return manager->Running() == 0; }));
    for (int i = 0; i < 3; ++i)
        manager->Window().pump();
    EXPECT_FALSE(frame->HintBox().isVisible());
    EXPECT_EQ(service.requests().size(), 1u);
}

// The frame goes while its worker waits: the worker is told to exit and
// posts nothing into the freed frame (the sanitizers watch the memory).
TEST_F(FrameHints, AFrameFreedWhileItsHintIsAskedForGetsNothing) {
    Hover(0);
    ASSERT_TRUE(Waiting());
    frame.reset();
    clock.advance(2000);
    ASSERT_TRUE(testkit::waitFor([this] { return manager->Running() == 0; }));
    for (int i = 0; i < 3; ++i)
        manager->Window().pump();
    EXPECT_TRUE(service.requests().empty());
}

// The page's tool bar and smart input against a master page that records.
class MasterPage : public zrfakes::MasterPage {
public:
    TZrVisualStates states = vsMenu;
    TZrVisualStates GetVisualStates() override { return states; }
    void SetVisualStates(TZrVisualStates v) override { states = v; }
};

class PickingPage : public TfrmB1GlobalBasePage {
public:
    int picked = 0;

protected:
    void DoCodePicked() override { ++picked; }
};

TEST(B1Page, ToolBarAndSmartInput) {
    ZrPtr<bond::test::UiContext> context{new bond::test::UiContext};
    ZrPtr<MasterPage> master{new MasterPage};
    context->page = master;
    context->bonds->security("010107.IB", "01国债07", "Z");
    CreateB1AddIn();
    GetB1AddIn()->SetContext(context.get());
    {
        PickingPage page;
        auto* edit = new QLineEdit(&page);
        page.show();
        page.PageEnter();
        EXPECT_EQ(master->states, vsMenu | vsToolbar);
        page.AttachSmartInput(edit);
        EXPECT_TRUE(context->smartInputOff);
        // A digit typed into the edit opens the bonds' smart input.
        TZrCommand chosen(1, "010107.IB", "");
        master->choice = &chosen;
        QTest::keyClick(edit, Qt::Key_0);
        EXPECT_EQ(edit->text().toStdString(), "010107.IB");
        EXPECT_EQ(master->key, U'0');
        EXPECT_EQ(master->set, TZrBaseSectorCategorySet{1} << bscBond);
        EXPECT_EQ(page.ZelmCodeEdit(), edit);
        QCoreApplication::processEvents();
        EXPECT_EQ(page.picked, 1);
        // Cancelled: the edit is cleared.
        master->choice = nullptr;
        QTest::keyClick(edit, Qt::Key_A);
        EXPECT_TRUE(edit->text().isEmpty());
        // Leaving gives smart input back.
        page.PageLeave();
        EXPECT_FALSE(context->smartInputOff);
        EXPECT_EQ(master->states, vsMenu);
        page.ChangeCurrentSecurity("010107.IB");
        EXPECT_EQ(context->current, "010107.IB");
    }
    FreeB1AddIn();
}

// The smart input is modal: a page freed while it is up (its master page
// closed) is not written to afterwards, nor is its edit.
TEST(B1Page, APageFreedWhileItsSmartInputIsUpIsLeftAlone) {
    struct DyingMaster : MasterPage {
        std::function<void()> During;
        TZrCommand* ShowSmartInputEx2(TPoint, TZrAnchor, char32_t, TZrBaseSectorCategorySet) override {
            During();
            return &chosen;
        }
        TZrCommand chosen{1, "010107.IB", ""};
    };
    ZrPtr<bond::test::UiContext> context{new bond::test::UiContext};
    ZrPtr<DyingMaster> master{new DyingMaster};
    context->page = master;
    context->bonds->security("010107.IB", "01国债07", "Z");
    CreateB1AddIn();
    GetB1AddIn()->SetContext(context.get());
    QPointer<PickingPage> page = new PickingPage;
    auto* edit = new QLineEdit(page);
    page->show();
    page->AttachSmartInput(edit);
    master->During = [&] { delete page.data(); };
    QTest::keyClick(edit, Qt::Key_0);
    EXPECT_FALSE(page);
    QCoreApplication::processEvents();
    FreeB1AddIn();
}

}  // namespace
