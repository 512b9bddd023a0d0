#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace zolu {

// A repeating timer in the manner of the window system's: once started it fires
// every interval until stopped. Start while running restarts the count from now.
class Timer {
  public:
    virtual ~Timer() = default;
    virtual void SetInterval(int32_t milliseconds) = 0;
    virtual int32_t Interval() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    virtual void SetHandler(std::function<void()> onTick) = 0;
};

// Hands out timers. The program uses real ones (QtTimers.h); tests, the bot
// simulator and replays step a manual clock (ManualTimers.h).
class TimerSource {
  public:
    virtual ~TimerSource() = default;
    virtual std::unique_ptr<Timer> MakeTimer() = 0;
    // Milliseconds on a clock that runs on while the program is frozen or the
    // machine sleeps: how long something has really lasted.
    virtual int64_t NowMs() const = 0;
};

} // namespace zolu
