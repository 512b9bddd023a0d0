/*
 * Keeps a hand's slots together with counts that are updated on each change, so no reader has to
 * scan them. Take leaves gaps, and Append compacts first, so gaps close only when cards are added
 * or Compact is called.
 */
#include "game/Hand.h"

namespace zolu {

CardIndex Hand::Take(int slot) {
    if (!IsSlot(slot)) return kCardBack;
    const CardIndex c = slots_[slot];
    if (c == kCardBack) return c;
    slots_[slot] = kCardBack;
    --count_;
    ++changes_;
    // Walks high_ down past empty slots at the end: with cards in slots 1, 3 and 7, taking 7
    // leaves high_ at 3.
    while (high_ > 0 && slots_[high_] == kCardBack)
        --high_;
    return c;
}

void Hand::Compact() {
    // count_ never exceeds high_, and the two are equal only when slots 1 to count_ are all full.
    if (count_ == high_) return; // no gaps
    int write = 1;
    for (int read = 1; read <= high_; ++read) {
        if (slots_[read] == kCardBack) continue;
        if (read != write) {
            slots_[write] = slots_[read];
            slots_[read] = kCardBack;
        }
        ++write;
    }
    // changes_ is left alone because only positions moved.
    high_ = count_;
}

int Hand::Append(std::span<const CardIndex> cards) {
    Compact();
    int next = high_ + 1;
    int added = 0;
    for (const CardIndex c : cards) {
        if (c < 1 || c > kLastCard) continue; // a hand holds cards, never gaps or stray values
        // Once slot 99 is filled, the remaining cards are dropped and are not counted in the
        // result.
        if (next > kSlots) break;
        slots_[next++] = c;
        ++added;
    }
    count_ += added;
    high_ = next - 1;
    if (added > 0) ++changes_;
    return added;
}

void Hand::Replace(std::span<const CardIndex> cards) {
    Clear();
    Append(cards);
}

std::vector<CardIndex> Hand::Cards() const {
    std::vector<CardIndex> out;
    out.reserve(static_cast<std::size_t>(count_));
    for (int s = 1; s <= high_; ++s)
        if (slots_[s] != kCardBack) out.push_back(slots_[s]);
    return out;
}

} // namespace zolu
