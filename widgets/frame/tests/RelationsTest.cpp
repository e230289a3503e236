// Code relations and data updates between the widgets of one frame.

#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/tests/PageTestKit.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// Parent of the probes in these tests; it differs from a plain container only in the widget type
// it reports.
class TestPage : public TContainerObject {
public:
    int GetWidgetType() const override { return kWidgetTypePage; }
};

// A test first builds its widgets with add() and sets them up, then calls finish() to put the page
// into the frame and initialize them. Only after that are relations and shared data objects
// checked.
struct Relations : ::testing::Test {
    TestHost host{300, 200, true};
    PageFrame frame;
    TContainerObject* page = nullptr;
    // Texts sent to the global MessageBox hook. Messages about bad relation settings arrive in
    // host.boxes instead.
    std::vector<std::string> boxes;

    void SetUp() override {
        frame.AttachHost(&host);
        FrameGlobals().MessageBox = [this](const std::string& text, const std::string&, int) {
            boxes.push_back(text);
            return IDOK;
        };
        // Knows two fields, NEW as 7 and VOL as 9; 0 stands for an unknown name.
        FrameGlobals().FieldIDByName = [](std::string_view name) -> std::int32_t {
            return name == "NEW" ? 7 : name == "VOL" ? 9 : 0;
        };
        page = new TestPage;
        page->SetID(100);
        page->SetVisible(true);
    }
    void TearDown() override {
        if (!page->Registered())
            delete page;  // a test that never added it to the frame
        // The hooks are global, and the message box one captures this fixture, so they must not
        // outlast it.
        FrameGlobals().MessageBox = nullptr;
        FrameGlobals().FieldIDByName = nullptr;
    }
    // The relate text may name widgets that do not exist yet: the first test gives widget 1 the
    // list "2,3" before adding 2 and 3.
    CodeProbe* add(std::uint32_t id, const std::string& relate = {}) {
        auto* w = new CodeProbe(id);
        w->SetRelateCode(relate);
        page->AddChild(w, false);
        return w;
    }
    void finish() {
        // A failed ASSERT here leaves only finish(), not the test that called it.
        ASSERT_TRUE(frame.AddGraphics(page));
        // Runs once all children are in place, so a widget can find related ones that were added
        // after it. The cast holds because add() puts nothing but CodeProbe objects on the page.
        for (TGraphicsObject* c : page->Children())
            static_cast<THQBaseWidget*>(c)->OnInitialize();
    }
};

TEST_F(Relations, ACodeChangeReachesEachWidgetOfACycleOnce) {
    CodeProbe* a = add(1, "2,3");
    CodeProbe* b = add(2);
    CodeProbe* c = add(3, "1");
    finish();
    a->FireSetCode(codeOf("600001.SH"), false);
    EXPECT_EQ(b->Code().GetZelmCode(), "600001.SH");
    EXPECT_EQ(c->Code().GetZelmCode(), "600001.SH");
    // Counted after a first change, so that whatever setting up added does not matter and the
    // second change must add exactly one to each, although 3 points back to 1.
    const int before[] = {a->codeChanges, b->codeChanges, c->codeChanges};
    a->FireSetCode(codeOf("600002.SH"), false);
    EXPECT_EQ(a->codeChanges, before[0] + 1);
    EXPECT_EQ(b->codeChanges, before[1] + 1);
    EXPECT_EQ(c->codeChanges, before[2] + 1);
    // With this list emptied and no FireSetCode under way, a direct SetCode answers false even for
    // a new code.
    frame.m_lstTemp.clear();
    EXPECT_FALSE(a->SetCode(codeOf("600003.SH"), false));
}

TEST_F(Relations, NotifyOnlyPassesTheCodeOnWithoutTakingIt) {
    CodeProbe* a = add(1, "2");
    CodeProbe* b = add(2);
    finish();
    // The second argument makes it notify only: the sender's change count stays 0 while the
    // related widget takes the code.
    a->FireSetCode(codeOf("600000.SH"), true);
    EXPECT_EQ(a->codeChanges, 0);
    EXPECT_EQ(b->Code().GetZelmCode(), "600000.SH");
}

TEST_F(Relations, RelateCodeItemsAreDecimalsAndABadOneIsReportedOnce) {
    // A blank before a number is accepted, as in " 14", but one after it is not: "12 ,14" loses
    // the 12 and keeps the 14. The bad item is dropped and the rest of the list still counts.
    CodeProbe* a = add(1, "12, x, 14");
    add(12);
    add(14);
    CodeProbe* d = add(2, "12 ,14");
    finish();
    EXPECT_EQ(a->RelatedIDs(), (std::vector<std::uint32_t>{12, 14}));
    EXPECT_EQ(d->RelatedIDs(), (std::vector<std::uint32_t>{14}));
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0], "提示|元件:1 代码关联配置有误！");
    EXPECT_EQ(host.boxes[1], "提示|元件:2 代码关联配置有误！");
}

TEST_F(Relations, RelatedWidgetsTakeTheHeadsDataObjectAndItsGroup) {
    DataObjectDouble head, other;
    CodeProbe* a = add(1, "2");
    CodeProbe* b = add(2);
    // Not related to widget 1, but it shares its data object with widget 2, so it moves to the
    // head's object along with it.
    CodeProbe* c = add(3);
    a->SetDataObject(&head);
    b->SetDataObject(&other);
    c->SetDataObject(&other);
    finish();
    EXPECT_EQ(b->DataObject(), &head);
    EXPECT_EQ(c->DataObject(), &head);
    EXPECT_TRUE(b->BeRelated());
    // A code change re-points the shared object once and unsubscribes the head.
    a->FireSetCode(codeOf("600000.SH"), false);
    EXPECT_EQ(head.code, "600000.SH");
    // The log was not cleared after finish(), so the exact match also shows that initializing
    // logged nothing.
    EXPECT_EQ(frame.net.log, (std::vector<std::string>{"unsub:1"}));
}

TEST_F(Relations, FieldNamesResolveAndAnUnknownOneLeavesZeroWithAMessage) {
    CodeProbe* a = add(1);
    // A name may stand bare or as {$NAME}. The unknown one keeps its place as 0, so the IDs still
    // line up with the names.
    a->SetDataList("{$NEW},VOL,BAD");
    EXPECT_EQ(a->DataIDs(), (std::vector<std::int32_t>{7, 9, 0}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"没有找到指标ID的指标名:BAD"}));
    a->ReInitDataListIndex();
    EXPECT_TRUE(a->HasDataID(9));
    EXPECT_FALSE(a->HasDataID(8));
}

TEST_F(Relations, UpdatesAreFilteredByFieldsAndHistoryModes) {
    ASSERT_TRUE(WidgetRegistry().RegisterWidgetClassWithHisModes("HISPROBE3", "HisProbe3",
                                                                 [] { return new CodeProbe(0); }, {3}));
    CodeProbe* a = add(1, "2,3,4");
    CodeProbe* fields = add(2);
    CodeProbe* his = add(3);
    CodeProbe* hidden = add(4);
    fields->SetDataList("VOL");
    his->SetDataList("NEW");
    // Ties this probe to the class registered above with history mode 3.
    his->className = "HisProbe3";
    hidden->SetDataList("VOL");
    hidden->SetVisible(false);
    finish();
    const std::uint8_t modes[] = {3};
    // Field 9 is VOL, which reaches widget 2 by its field; widget 3 lists only NEW and is reached
    // by its mode.
    const std::int32_t changed[] = {9};
    a->StartFireDataUpdate(modes, changed);
    EXPECT_EQ(fields->dataUpdates, 1);
    EXPECT_EQ(his->dataUpdates, 1);  // mode 3 although NEW did not change
    EXPECT_EQ(hidden->dataUpdates, 0);
    EXPECT_TRUE(hidden->ShouldUpdate());
    EXPECT_TRUE(hidden->HadLoadedData());
    // Field 7 is NEW and no mode is given, so this time widget 3 matches by its field and widget 2
    // is passed over.
    const std::int32_t other[] = {7};
    a->StartFireDataUpdate({}, other);
    EXPECT_EQ(fields->dataUpdates, 1);
    EXPECT_EQ(his->dataUpdates, 2);
    // Shown, the hidden widget catches up once.
    hidden->SetVisible(true);
    hidden->OnShow();
    // The second call finds nothing pending, so the count stays at 1.
    hidden->OnShow();
    EXPECT_EQ(hidden->dataUpdates, 1);
}

TEST_F(Relations, APassStartedInsideAnotherKeepsTheOuterPassToOneVisitEach) {
    CodeProbe* a = add(1, "2,3");
    CodeProbe* b = add(2, "3");
    CodeProbe* c = add(3, "1");
    CodeProbe* d = add(4);
    finish();
    // B starts a pass of its own at D from its update: sharing one set, that
    // pass emptied the outer pass's set, which then went round the cycle to
    // A and B again.
    b->onData = [b, d] {
        // The probe counts the update before it runs onData, so the count is 1 on the first visit.
        // The check keeps a repeated visit from starting yet another pass.
        if (b->dataUpdates == 1)
            d->StartFireDataUpdate();
    };
    a->StartFireDataUpdate();
    EXPECT_EQ(a->dataUpdates, 1);
    EXPECT_EQ(b->dataUpdates, 1);
    EXPECT_EQ(c->dataUpdates, 1);
    // No widget relates to 4, so its one update comes from the inner pass.
    EXPECT_EQ(d->dataUpdates, 1);
}

TEST_F(Relations, HidingARequestMasterUnsubscribesAndShowingRequestsAgain) {
    CodeProbe* a = add(1);
    a->SetRequestMaster(true);
    finish();
    // Drops what initializing may have logged, leaving only the effect of the visibility change.
    frame.net.log.clear();
    a->SetVisible(false);
    EXPECT_EQ(frame.net.log, (std::vector<std::string>{"unsub:1"}));
    frame.net.log.clear();
    a->SetVisible(true);
    // The order matters here: the widget subscribes before it sends its request.
    EXPECT_EQ(frame.net.log, (std::vector<std::string>{"sub:1", "req:1"}));
}

}  // namespace
}  // namespace widgets::test
