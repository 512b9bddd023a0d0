/*
 * Real timers built on QTimer, where each Timer call is passed on to its own QTimer and a timeout
 * runs the handler only if one is set. NowMs reads CLOCK_BOOTTIME, which counts time since boot
 * including suspend and ignores changes to the wall clock.
 */
#include "game/QtTimers.h"

#include <ctime>

#include <QTimer>

namespace zolu {
namespace {

class QtTimer final : public Timer {
  public:
    QtTimer() {
        // The connection belongs to timer_ and ends when timer_ is destroyed with this object, so
        // the captured this never outlives it.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (handler_) handler_();
        });
    }
    void SetInterval(int32_t ms) override { timer_.setInterval(ms); }
    int32_t Interval() const override { return timer_.interval(); }
    void Start() override { timer_.start(); }
    void Stop() override { timer_.stop(); }
    bool IsActive() const override { return timer_.isActive(); }
    void SetHandler(std::function<void()> onTick) override { handler_ = std::move(onTick); }

  private:
    QTimer timer_;
    std::function<void()> handler_;
};

} // namespace

std::unique_ptr<Timer> QtTimers::MakeTimer() {
    return std::make_unique<QtTimer>();
}

int64_t QtTimers::NowMs() const {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // For example, tv_sec 2 and tv_nsec 500'000'000 give 2500 ms.
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

} // namespace zolu
