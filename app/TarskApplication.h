#pragma once

// The program's application object. With the screen dump on, it also notes
// when each paint ends, so that a benchmark reads from the program itself
// when a page it waits for reached the screen (steady-clock time, which the
// benchmark's process shares).

#include <QApplication>

#include <cstdint>

namespace app {

class TTarskApplication : public QApplication {
public:
    TTarskApplication(int& argc, char** argv);
    bool notify(QObject* AReceiver, QEvent* AEvent) override;
};

// Steady-clock microseconds now.
std::int64_t SteadyMicroseconds();
// When the last paint (a widget's paint or a window's update) ended, in
// steady-clock microseconds; 0 before the first one or while not noted.
std::int64_t LastPaintEnd();

}  // namespace app
