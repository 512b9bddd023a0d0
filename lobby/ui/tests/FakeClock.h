/*
 * Keeps actions by due time: Schedule files each one at now plus its delay, and Advance runs those
 * due in time order.
 */
#pragma once

#include "lobby/ui/StartUp.h"

#include <functional>
#include <map>

namespace zolu::testing_lobby {

// Start-up timers that fire only when the test moves the clock.
class FakeClock {
  public:
    ScheduleOnce Schedule() {
        return
            [this](int ms, std::function<void()> action) { pending_.emplace(now_ + ms, std::move(action)); };
    }
    void Advance(int ms) {
        const int until = now_ + ms;
        while (!pending_.empty() && pending_.begin()->first <= until) {
            auto it = pending_.begin();
            now_ = it->first;
            auto action = std::move(it->second);
            // Erased before it runs, so an action may schedule more; those due by until run in the
            // same call.
            pending_.erase(it);
            action();
        }
        now_ = until;
    }

  private:
    int now_ = 0;
    std::multimap<int, std::function<void()>> pending_;
};

} // namespace zolu::testing_lobby
