/*
 * Hides the picture on chat activity and restarts a one-minute timer, whose firing shows it again
 * and notifies the owner.
 */
#include "game/ChatCover.h"

namespace zolu {

ChatCover::ChatCover(TimerSource& timers, std::function<void()> changed)
    : timer_(timers.MakeTimer()), changed_(std::move(changed)) {
    timer_->SetInterval(kIdleMs);
    timer_->SetHandler([this] {
        // Stopped first, so the picture returns once per silence.
        timer_->Stop();
        shown_ = true;
        if (changed_) changed_();
    });
}

void ChatCover::Hide() {
    shown_ = false;
    timer_->Start(); // restarts the count when already running
}

void ChatCover::Show() {
    timer_->Stop();
    shown_ = true;
}

} // namespace zolu
