#pragma once

// What the tests on the real browser engine share: the event loop run until
// a condition holds, a click that lands where
// a person's would (the engine's own input path, so it counts as the user's
// activation), and the text of the logs below a test's folder.

#include <QApplication>
#include <QEventLoop>
#include <QPoint>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "testkit/WaitFor.h"

namespace pagrhost::testing {

// Runs the event loop (the engine answers through it) until ADone holds;
// false when it did not within ATimeout.
inline bool PumpUntil(const std::function<bool()>& ADone,
                      std::chrono::milliseconds ATimeout = std::chrono::seconds(20)) {
    return testkit::waitFor(
        [&] {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            return ADone();
        },
        ATimeout);
}

// A left click at AAt of the browser view inside AWindow.
inline void ClickView(QWidget* AWindow, QPoint AAt) {
    for (QWidget* w : AWindow->findChildren<QWidget*>())
        if (w->inherits("QWebEngineView"))
            QTest::mouseClick(w->focusProxy(), Qt::LeftButton, Qt::NoModifier, AAt);
}

// Every ".log" file below AFolder, one after another.
inline std::string ReadLogs(const std::filesystem::path& AFolder) {
    std::string all;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(AFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".log") {
            std::ifstream in(it->path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            all += s.str();
        }
    return all;
}

}  // namespace pagrhost::testing
