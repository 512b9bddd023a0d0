/*
 * Beats with a repeating precise timer, plus a zero-interval single shot that gives the first tick
 * at once.
 */
#include "net/QueueTicker.h"

namespace zolu {

TimerQueueTicker::TimerQueueTicker(int intervalMs) {
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    first_.setSingleShot(true);
    first_.setInterval(0);
    QObject::connect(&first_, &QTimer::timeout, [this] { Tick(); });
}

void TimerQueueTicker::Start() {
    // Returning while running keeps a repeated Start from firing an extra immediate tick.
    if (timer_.isActive()) return;
    timer_.start();
    first_.start();
}

} // namespace zolu
