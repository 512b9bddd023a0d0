// The table's timers: the turn time-out and the auto-deal. The bot step and the
// kick delay are the table's too, but their ticks belong to the bots and kicks.
#include "game/Table.h"

namespace zolu {

void Table::WireTimers() {
    timeOutTimer_->SetHandler([this] { OnTimeOut(); });
    autoDealTimer_->SetHandler([this] { OnAutoDeal(); });
    botTimer_->SetInterval(kBotStepMs);
}

// Seconds of up to 300 (and 600 for the auto-deal) become milliseconds in 32 bits.
void Table::RestartTimeOut() {
    timeOutTimer_->Stop();
    timeOutTimer_->SetInterval(static_cast<int32_t>(settings_.TimeOut) * 1000);
    timeOutTimer_->Start();
}

void Table::OnTimeOut() {
    timeOutTimer_->Stop();
    const int16_t s = currentSeat_;
    if (!Hosting() || !roundInProgress_ || !Seat(s).Playing) return;
    Happened({Event::Kind::TimedOut, s});
    MakeSpectator(s);
}

void Table::OnAutoDeal() {
    if (!Hosting() || !view_.dealEnabled) return;
    if (Deal()) {
        autoDealTimer_->Stop();
        view_.dealEnabled = false;
        Changed();
    }
}

} // namespace zolu
