#include "core/ui/QtLoop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <mutex>
#include <new>
#include <utility>

#include "core/ui/ZrQtBoundary.h"

namespace core {
namespace {

// One per copy of this code (the program and each add-in that links it),
// never freed: workers may still post while the process ends.
struct TQtLoopGate {
    std::mutex Lock;
    // The receiver of the jobs, on the application's thread; null while closed.
    QObject* Receiver = nullptr;
    // The application whose destruction has begun, until its object is gone:
    // until then QCoreApplication::instance() still answers it.
    QCoreApplication* Closing = nullptr;
    bool RoutineAdded = false;
    QMetaObject::Connection AppGone;
    // This copy's code is being unloaded (or the process ends): no more jobs.
    bool Unloaded = false;
};

// Made in static storage, not on the heap, so that an add-in unloaded with
// its copy leaves nothing behind.
TQtLoopGate& QtLoopGate() {
    alignas(TQtLoopGate) static unsigned char storage[sizeof(TQtLoopGate)];
    static auto* gate = new (storage) TQtLoopGate;
    return *gate;
}

// First thing in the application's destructor, on its thread, before Qt
// takes its event dispatcher down: the jobs not yet run go with the receiver.
void CloseQtLoopGate() {
    TQtLoopGate& gate = QtLoopGate();
    QObject* receiver = nullptr;
    {
        std::lock_guard lock(gate.Lock);
        gate.RoutineAdded = false;
        gate.Closing = QCoreApplication::instance();
        receiver = std::exchange(gate.Receiver, nullptr);
    }
    // Outside the lock: what the dropped jobs hold may post as it goes.
    delete receiver;
}

// The application object is going (instance() answers null from now on): a
// later application may have its address, and opens the gate afresh.
void QtLoopAppGone() {
    TQtLoopGate& gate = QtLoopGate();
    std::lock_guard lock(gate.Lock);
    gate.Closing = nullptr;
    gate.AppGone = {};
}

// Under the gate's lock: the receiver, opened for the current application
// if need be; null when there is none or it is going.
QObject* OpenQtLoopGate(TQtLoopGate& AGate) {
    if (AGate.Receiver || AGate.Unloaded)
        return AGate.Receiver;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app == AGate.Closing)
        return nullptr;
    auto* receiver = new QObject;
    if (receiver->thread() != app->thread())
        receiver->moveToThread(app->thread());
    AGate.Receiver = receiver;
    if (!AGate.RoutineAdded) {
        qAddPostRoutine(&CloseQtLoopGate);
        AGate.RoutineAdded = true;
    }
    AGate.AppGone = QObject::connect(app, &QObject::destroyed, &QtLoopAppGone);
    return receiver;
}

// An add-in that links this code may be unloaded before the application
// goes: the hooks Qt holds into it are withdrawn then, and the jobs it
// posted go while their code is still there.
struct TQtLoopUnload {
    ~TQtLoopUnload() {
        TQtLoopGate& gate = QtLoopGate();
        QObject* receiver = nullptr;
        {
            std::lock_guard lock(gate.Lock);
            gate.Unloaded = true;
            if (gate.RoutineAdded)
                qRemovePostRoutine(&CloseQtLoopGate);
            gate.RoutineAdded = false;
            QObject::disconnect(gate.AppGone);
            receiver = std::exchange(gate.Receiver, nullptr);
        }
        // Only while the application (and so Qt) is still there, on its
        // thread; otherwise it is left to the process's end.
        if (receiver && QCoreApplication::instance() && receiver->thread() == QThread::currentThread())
            delete receiver;
    }
} gQtLoopUnload;

}  // namespace

bool PostToQtLoop(std::function<void()> AJob) {
    TQtLoopGate& gate = QtLoopGate();
    // Held while the job is queued, so that the gate cannot close in between.
    std::lock_guard lock(gate.Lock);
    QObject* receiver = OpenQtLoopGate(gate);
    if (!receiver)
        return false;
    QMetaObject::invokeMethod(
        receiver, [job = std::move(AJob)] { Guarded(nullptr, job); }, Qt::QueuedConnection);
    return true;
}

void QtLoopHostPost(void*, void (*ARun)(void*), void* AArg) {
    PostToQtLoop([ARun, AArg] { ARun(AArg); });
}

}  // namespace core
