/*
 * Tests two timer sources: ManualTimers, a clock whose timers fire only when Advance moves its
 * time on, and QtTimers, whose timers tick on a running Qt event loop. The manual tests check the
 * order of firing, repeating and restarting, and that a timer may be destroyed before or after its
 * clock.
 */
#include "game/ManualTimers.h"
#include "game/QtTimers.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

using namespace zolu;

TEST(ManualTimers, FireInTimeOrderRepeatAndRestartFromNow) {
    ManualTimers clock;
    std::string log;
    auto a = clock.MakeTimer(), b = clock.MakeTimer();
    a->SetInterval(300);
    b->SetInterval(500);
    const auto note = [&](char which) {
        log += which;
        log += std::to_string(clock.Now());
        log += ' ';
    };
    a->SetHandler([&] { note('a'); });
    b->SetHandler([&] {
        note('b');
        b->Stop();  // a one-shot, as the time-out timer behaves
        a->Start(); // restarting counts from now
    });
    a->Start();
    b->Start();
    // With a at 300 and b at 500, a is due first. Advancing 1200 fires a at 300, then b at 500,
    // which stops itself and restarts a from 500, so a fires at 800 and 1100 and its next firing
    // at 1400 lies beyond.
    EXPECT_EQ(clock.UntilNext(), 300);
    clock.Advance(1200);
    EXPECT_EQ(log, "a300 b500 a800 a1100 ");
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(clock.Now(), 1200);
    a->Stop();
    // -1 means that no timer is running.
    EXPECT_EQ(clock.UntilNext(), -1);
}

TEST(ManualTimers, ATimerMayBeDestroyedBeforeOrAfterItsClock) {
    auto clock = std::make_unique<ManualTimers>();
    auto early = clock->MakeTimer();
    auto late = clock->MakeTimer();
    early->SetInterval(10);
    early->Start();
    early.reset();
    // The destroyed timer no longer fires.
    clock->Advance(100); // nothing left to fire
    late->SetInterval(10);
    late->Start();
    clock.reset();
    // Its clock is gone: the timer can be used and destroyed without touching it.
    late->SetInterval(20);
    late->Start();
    late->Stop();
    EXPECT_FALSE(late->IsActive());
    EXPECT_EQ(late->Interval(), 20);
}

TEST(QtTimers, TickOnTheEventLoop) {
    int argc = 1;
    char name[] = "timers";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QtTimers source;
    auto t = source.MakeTimer();
    int ticks = 0;
    t->SetInterval(5);
    t->SetHandler([&] {
        // The third tick stops the timer and ends the loop, so exec returns.
        if (++ticks == 3) {
            t->Stop();
            app.quit();
        }
    });
    t->Start();
    QTimer::singleShot(5000, &app, &QCoreApplication::quit); // never hang the test
    app.exec();
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(t->Interval(), 5);
}
