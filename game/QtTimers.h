#pragma once

#include "game/Timers.h"

namespace zolu {

// Real timers on the Qt event loop of the calling thread.
class QtTimers final : public TimerSource {
  public:
    std::unique_ptr<Timer> MakeTimer() override;
    int64_t NowMs() const override; // the boot clock, which counts sleep
};

} // namespace zolu
