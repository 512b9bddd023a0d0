#pragma once

#include "game/Timers.h"

#include <cstdint>
#include <vector>

namespace zolu {

// A clock that moves only when told to. Advance fires every timer that falls due,
// in time order (ties in the order the timers were made), repeating ones as often
// as they fall due; handlers may start and stop timers while it runs.
// The source must outlive the timers it made.
class ManualTimers final : public TimerSource {
  public:
    ManualTimers() = default;
    ManualTimers(const ManualTimers&) = delete;
    ManualTimers& operator=(const ManualTimers&) = delete;
    ~ManualTimers() override;

    std::unique_ptr<Timer> MakeTimer() override;

    int64_t Now() const { return now_; }
    int64_t NowMs() const override { return now_; }
    void Advance(int64_t milliseconds);
    // Milliseconds until the next timer fires, or -1 when none is running.
    int64_t UntilNext() const;

  private:
    class ManualTimer;
    friend class ManualTimer;

    int64_t now_ = 0;
    std::vector<ManualTimer*> timers_;
};

} // namespace zolu
