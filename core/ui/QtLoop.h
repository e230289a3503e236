#pragma once

// Work handed to the Qt loop from any thread. Workers (downloads, market
// data, the timers of the Qt-free libraries) reach the application's thread
// through here rather than by posting to a QObject of their own choosing:
// the receiver is this code's own, and it closes as soon as the application
// object starts to go, so a worker that outlives the application finds the
// loop closed instead of a freed object. A job meant for a widget carries a
// weak handle of it (QPointer, platform::WeakRef), checked when it runs.

#include <functional>

namespace core {

// Runs `AJob` later on the application's thread, in order with every job
// handed over before it; what it throws goes to the application's exception
// handler. False, and the job is dropped unrun, when there is no application
// or it is going. Any thread.
bool PostToQtLoop(std::function<void()> AJob);

// The same as the host executor of a Qt-free library's message targets
// (platform::HostPostFn); the context is not used.
void QtLoopHostPost(void* AContext, void (*ARun)(void*), void* AArg);

}  // namespace core
