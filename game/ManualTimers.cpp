/*
 * Gives tests a clock that moves only when Advance is called. Each ManualTimer adds itself to its
 * owner's timers_ when made and removes itself when destroyed. The source's destructor clears
 * owner_ in every survivor, so a later Start or destructor no longer reaches the freed source.
 * Advance keeps picking the earliest active timer due at or before the target, moves now_ to its
 * due time, sets its next due time one step on, and runs its handler.
 */
#include "game/ManualTimers.h"

#include <algorithm>

namespace zolu {

class ManualTimers::ManualTimer final : public Timer {
  public:
    explicit ManualTimer(ManualTimers& owner) : owner_(&owner) { owner_->timers_.push_back(this); }
    ~ManualTimer() override {
        if (!owner_) return;
        auto& v = owner_->timers_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }

    void SetInterval(int32_t ms) override {
        interval_ = ms;
        if (active_ && owner_) due_ = owner_->now_ + Step();
    }
    int32_t Interval() const override { return interval_; }
    void Start() override {
        if (!owner_) return; // the clock is gone: nothing can fire any more
        active_ = true;
        due_ = owner_->now_ + Step();
    }
    void Stop() override { active_ = false; }
    bool IsActive() const override { return active_; }
    void SetHandler(std::function<void()> onTick) override { handler_ = std::move(onTick); }

    // The interval is clamped to at least 1 ms, so a zero interval cannot fire forever at one
    // instant. For example, with interval 0 started at 0, Advance(3) fires it at 1, 2 and 3.
    int64_t Step() const { return std::max<int32_t>(interval_, 1); }

    ManualTimers* owner_;
    std::function<void()> handler_;
    int32_t interval_ = 0;
    int64_t due_ = 0;
    bool active_ = false;
};

ManualTimers::~ManualTimers() {
    for (auto* t : timers_)
        t->owner_ = nullptr;
}

std::unique_ptr<Timer> ManualTimers::MakeTimer() {
    return std::make_unique<ManualTimer>(*this);
}

int64_t ManualTimers::UntilNext() const {
    int64_t best = -1;
    for (const auto* t : timers_)
        if (t->active_ && (best < 0 || t->due_ - now_ < best)) best = t->due_ - now_;
    return best;
}

void ManualTimers::Advance(int64_t milliseconds) {
    const int64_t target = now_ + std::max<int64_t>(milliseconds, 0);
    for (;;) {
        ManualTimer* next = nullptr;
        for (auto* t : timers_)
            if (t->active_ && t->due_ <= target && (!next || t->due_ < next->due_)) next = t;
        if (!next) break;
        now_ = next->due_;
        // The next due time is set before the handler runs, so a Stop or SetInterval called inside
        // the handler takes effect.
        next->due_ = now_ + next->Step();
        // The handler may destroy timers or make new ones; copy it first.
        auto handler = next->handler_;
        if (handler) handler();
    }
    // now_ ends at the target even when nothing fired; a negative amount counts as 0.
    now_ = target;
}

} // namespace zolu
