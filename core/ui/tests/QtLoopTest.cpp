// The Qt loop's gate, with applications of the test's own: each test makes
// and frees them, so this binary has no application of its own.
#include "core/ui/QtLoop.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/addin/ZrAddInBase.h"
#include "platform/msgwin/MsgTarget.h"
#include "testkit/WaitFor.h"

namespace {

int gArgc = 1;
char gArg0[] = "core_gui_loop_tests";
char* gArgv[] = {gArg0, nullptr};

bool pumpUntil(const std::function<bool()>& ADone) {
    return testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return ADone();
    });
}

TEST(QtLoop, JobsRunOnTheApplicationsThreadInOrderAndAThrowingJobStopsNoOther) {
    std::vector<std::string> handled;
    ZrModuleApplication::SetPlainMessageBox([&](const std::string& AText) { handled.push_back(AText); });
    {
        QCoreApplication app(gArgc, gArgv);
        std::vector<int> order;
        std::atomic<bool> offThread{false};
        std::thread worker([&] {
            for (int i = 0; i < 50; ++i)
                EXPECT_TRUE(core::PostToQtLoop([&order, &offThread, i] {
                    offThread = offThread || QThread::currentThread() != QCoreApplication::instance()->thread();
                    order.push_back(i);
                }));
            EXPECT_TRUE(core::PostToQtLoop([] { throw std::runtime_error("the job failed"); }));
            EXPECT_TRUE(core::PostToQtLoop([&order] { order.push_back(50); }));
        });
        worker.join();
        ASSERT_TRUE(pumpUntil([&] { return order.size() == 51; }));
        EXPECT_FALSE(offThread);
        for (int i = 0; i < 51; ++i)
            EXPECT_EQ(order[i], i);
    }
    ZrModuleApplication::SetPlainMessageBox({});
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_NE(handled[0].find("the job failed"), std::string::npos);
}

TEST(QtLoop, WithoutAnApplicationAJobIsDroppedUnrun) {
    bool ran = false;
    EXPECT_FALSE(core::PostToQtLoop([&ran] { ran = true; }));
    QCoreApplication app(gArgc, gArgv);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

// A worker keeps delivering into a message target drained through the Qt
// loop (as the market-data library's timers and client thread do) while the
// application is freed under it; it must never reach the freed object, and
// the next application (often at the same address) gets its work again.
TEST(QtLoop, AWorkerDeliveringWhileTheApplicationIsFreedFindsTheLoopClosed) {
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        auto app = std::make_unique<QCoreApplication>(gArgc, gArgv);
        auto target = std::make_unique<platform::MsgTarget>();
        target->setHostExecutor(&core::QtLoopHostPost, nullptr);
        const platform::MsgTarget::Handle handle = target->handle();
        std::atomic<int> ran{0};
        std::atomic<int> directRan{0};
        std::atomic<bool> appGone{false};
        std::atomic<int> refusedAfter{0};
        std::atomic<bool> stop{false};
        std::thread worker([&] {
            while (!stop) {
                const bool gone = appGone;
                handle.post([&ran] { ++ran; });
                const bool queued = core::PostToQtLoop([&directRan] { ++directRan; });
                if (gone) {
                    EXPECT_FALSE(queued);
                    ++refusedAfter;
                }
            }
        });
        ASSERT_TRUE(pumpUntil([&] { return ran > 10 && directRan > 10; }));
        // Freed while the worker posts, with work of it still queued.
        app.reset();
        appGone = true;
        ASSERT_TRUE(testkit::waitFor([&] { return refusedAfter > 100; }));
        // The target goes on its own thread; the worker's later posts find it gone.
        target.reset();
        stop = true;
        worker.join();

        QCoreApplication next(gArgc, gArgv);
        bool again = false;
        EXPECT_TRUE(core::PostToQtLoop([&again] { again = true; }));
        EXPECT_TRUE(pumpUntil([&] { return again; }));
    }
}

}  // namespace
