/*
 * Runs one frame through THQ3rdInvoke over the real THQFrameWindows, so that property writes can
 * be compared with the geometry and parent of a live Qt widget. CreateFrame hands back a data
 * record, WindowOf leads from its frame to the window, SetProp and GetProp work through the
 * record, and FreeFrame ends both. The steps build on each other: the geometry is checked before
 * the alignment replaces it, and the frame is freed last.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include <memory>

#include "core/addin/tests/ShellDouble.h"
#include "quotes/addin/adapter/uHQ3rdInvoke.h"
#include "quotes/addin/adapter/ui/HQFrameWindows.h"
#include "testkit/TempDir.h"
#include "widgets/framewin/FrameWindow.h"
#include "widgets/pageframe/UGraphicsFrameFactory.h"

namespace quotes::addin::test {
namespace {

// An outside caller's widget gets a quotes frame in a real frame window and
// drives the window through the properties.
TEST(FrameWindowsTest, AnOutsideCallersFrameLivesInAWindowUnderItsWidget) {
    testkit::TempDir dir;
    dir.write("etc/HQ/placeholder.txt", "");
    shelldouble::Context context;
    auto factory = std::make_unique<::widgets::TGraphicsFrameFactory>(dir.path() / "etc", dir.path() / "user");
    auto windows = std::make_shared<THQFrameWindows>();
    // The lambda captures the local factory pointer by reference and reads it when called, so
    // factory must outlive invoke. Destruction of locals in reverse order ensures that.
    ZrPtr<THQ3rdInvoke> invoke = zrMake<THQ3rdInvoke>(
        ZrPtr<IZrContext>(&context), [&] { return factory.get(); }, windows);
    QWidget host, other;
    host.resize(640, 480);

    THQFrameData data = invoke->CreateFrame(&host, {u"ZelmDefault", u"ViewMain", u"PageMain", u"FP1001", u"3"});
    ASSERT_NE(data.pData, nullptr);
    ::widgets::TFrameWindow* w = windows->WindowOf(*data.pData);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), &host);
    EXPECT_EQ(::widgets::TFrameWindow::Of(*data.pData), w);

    invoke->SetProp(data, HQFrameProp::poLeft, std::int64_t{10});
    invoke->SetProp(data, HQFrameProp::poTop, std::int64_t{20});
    invoke->SetProp(data, HQFrameProp::poWidth, std::int64_t{300});
    invoke->SetProp(data, HQFrameProp::poHeight, std::int64_t{200});
    invoke->SetProp(data, HQFrameProp::poTag, std::int64_t{42});
    invoke->SetProp(data, HQFrameProp::poEnable, false);
    EXPECT_EQ(w->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(invoke->GetProp(data, HQFrameProp::poWidth), ZrVariant(std::int64_t{300}));
    EXPECT_EQ(invoke->GetProp(data, HQFrameProp::poTag), ZrVariant(std::int64_t{42}));
    EXPECT_EQ(invoke->GetProp(data, HQFrameProp::poEnable), ZrVariant(false));
    EXPECT_EQ(invoke->GetProp(data, HQFrameProp::poHandle), ZrVariant(static_cast<std::int64_t>(w->winId())));

    // The handle is the window's own; a parent id that names no window of
    // the program is ignored; the id of one re-parents.
    invoke->SetProp(data, HQFrameProp::poHandle, std::int64_t{1});
    invoke->SetProp(data, HQFrameProp::poParentWindow, std::int64_t{0x7FFFFFF1});
    EXPECT_EQ(w->parentWidget(), &host);
    invoke->SetProp(data, HQFrameProp::poParentWindow, static_cast<std::int64_t>(other.winId()));
    EXPECT_EQ(w->parentWidget(), &other);
    // rect() starts at 0,0, so the check below means that the window fills its new parent, and
    // 10,20 300x200 from above is gone.
    invoke->SetProp(data, HQFrameProp::poAlign, std::int64_t{5});
    EXPECT_EQ(w->geometry(), other.rect());

    // Qt clears a QPointer when its object is destroyed. The plain pointer w would dangle after
    // FreeFrame and could not be tested.
    QPointer<::widgets::TFrameWindow> guard(w);
    invoke->FreeFrame(data);
    EXPECT_TRUE(guard.isNull());  // the window went with the frame
    EXPECT_TRUE(factory->Frames().empty());
}

}  // namespace
}  // namespace quotes::addin::test
