#pragma once

#include "bots/BotTableView.h"
#include "cards/CardIndex.h"

#include <array>
#include <cstdint>

namespace zolu {

// Everything the bot mind reads of a table, as plain values: what a simulator
// or a test hands in when it has no table object at hand.
struct BotSituation {
    // hand[0] is slot 1; the hand ends at the first empty slot.
    std::array<CardIndex, 99> hand{};
    CardIndex gameCard = 0;
    // A chain of "Two"/"PlusThree" cards waits for an answer.
    bool chainPending = false;
    int16_t cardsToTake = 1;
};

// A BotSituation seen through the table's read interface.
class SituationView final : public BotTableView {
  public:
    explicit SituationView(const BotSituation& situation) : s_(&situation) {}
    void Show(const BotSituation& situation) { s_ = &situation; }

    CardIndex GetRemoteCard(int16_t /*seat*/, int16_t position) const override {
        return position >= 1 && position <= 99 ? s_->hand[position - 1] : CardIndex(0);
    }
    CardIndex GetGameCard() const override { return s_->gameCard; }
    int16_t GetCardMode() const override { return s_->chainPending ? -1 : 0; }
    int16_t GetCTT() const override { return s_->cardsToTake; }

  private:
    const BotSituation* s_;
};

} // namespace zolu
