#pragma once

// A worker reports to a window through steps that run on the main thread
// while the window lives, each through Guarded.

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <functional>

#include "core/ui/ZrQtBoundary.h"

namespace core {

// The poster of steps for AWindow: callable from any thread; a step whose
// window has gone by the time it runs is dropped.
template <class TWindow>
std::function<void(std::function<void(TWindow&)>)> GuardedPoster(TWindow* AWindow) {
    return [self = QPointer<TWindow>(AWindow)](std::function<void(TWindow&)> AStep) {
        QMetaObject::invokeMethod(
            qApp,
            [self, step = std::move(AStep)] {
                if (self)
                    core::Guarded(self.data(), [&] { step(*self); });
            },
            Qt::QueuedConnection);
    };
}

}  // namespace core
