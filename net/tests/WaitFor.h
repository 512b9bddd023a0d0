#pragma once

// For tests over real sockets: the event loop runs until a condition holds.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>

namespace zolu::test_support {

// Runs the event loop until the condition holds or the time is up; false on
// time-out. Deferred deletions run on the way, as they would in the program.
inline bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    QTimer wake; // looks at the condition again even when nothing happens
    wake.start(2);
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done()) return true;
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace zolu::test_support
