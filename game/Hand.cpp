#include "game/Hand.h"

namespace zolu {

CardIndex Hand::Take(int slot) {
    if (!IsSlot(slot)) return kCardBack;
    const CardIndex c = slots_[slot];
    slots_[slot] = kCardBack;
    return c;
}

void Hand::Compact() {
    int write = 1;
    for (int read = 1; read <= kSlots; ++read) {
        if (slots_[read] == kCardBack) continue;
        if (read != write) {
            slots_[write] = slots_[read];
            slots_[read] = kCardBack;
        }
        ++write;
    }
}

int Hand::Append(std::span<const CardIndex> cards) {
    Compact();
    int next = HighestOccupied() + 1;
    int added = 0;
    for (const CardIndex c : cards) {
        if (c < 1 || c > kLastCard) continue; // a hand holds cards, never gaps or stray values
        if (next > kSlots) break;
        slots_[next++] = c;
        ++added;
    }
    return added;
}

void Hand::Replace(std::span<const CardIndex> cards) {
    Clear();
    Append(cards);
}

int Hand::HighestOccupied() const {
    for (int s = kSlots; s >= 1; --s)
        if (slots_[s] != kCardBack) return s;
    return 0;
}

int Hand::Occupied() const {
    int n = 0;
    for (int s = 1; s <= kSlots; ++s)
        n += slots_[s] != kCardBack;
    return n;
}

std::vector<CardIndex> Hand::Cards() const {
    std::vector<CardIndex> out;
    for (int s = 1; s <= kSlots; ++s)
        if (slots_[s] != kCardBack) out.push_back(slots_[s]);
    return out;
}

} // namespace zolu
