#pragma once

#include <cstdint>
#include <string_view>

namespace zolu {

// The bots' side of the host's table. The table calls it when a bot seat gets
// the turn and when taunts are due; the driver plans the turn and plays it from
// the table's BotTimer through the same host operations a client's messages use.
class BotDriver {
  public:
    virtual ~BotDriver() = default;
    // Plan the turn of the bot in `seat`; the table starts BotTimer right after.
    virtual void BotPlay(int16_t seat, std::string_view pileColor) = 0;
    // Called only while the table's taunts option is on.
    virtual void WinningTaunt(int16_t /*seat*/) {}
    virtual void LosingTaunt() {}
    // The turn a plan was made for is over without its end entry: the round
    // ended, the seat left, or the host left the table. BotTimer is already
    // stopped; whatever is left of the plan must never be played.
    virtual void ForgetPlan() {}
};

} // namespace zolu
