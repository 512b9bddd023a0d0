#pragma once

#include "cards/CardIndex.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zolu {

// 99 slots numbered 1 to 99; 0 marks an empty slot. Cards are added behind the
// last occupied slot and taken out by emptying their slot, so positions stay
// put during a turn; compaction closes the gaps at the points the rules choose.
class Hand {
  public:
    static constexpr int kSlots = 99;
    static constexpr bool IsSlot(int slot) { return slot >= 1 && slot <= kSlots; }

    // Slots outside 1..99 read as empty.
    CardIndex At(int slot) const { return IsSlot(slot) ? slots_[slot] : kCardBack; }
    // Empties the slot and gives back what it held (0 for an empty or invalid slot).
    CardIndex Take(int slot);

    void Clear() {
        slots_.fill(kCardBack);
        count_ = high_ = 0;
        ++changes_;
    }
    void Compact();
    // Compacts, then appends in order; returns how many found room (the rest are
    // dropped). Values that are not cards of 1..65 are skipped.
    int Append(std::span<const CardIndex> cards);
    // Empties the hand and fills slots 1, 2, ... (dropping anything past 99).
    void Replace(std::span<const CardIndex> cards);

    int HighestOccupied() const { return high_; }
    int Occupied() const { return count_; }
    int FreeSlots() const { return kSlots - Occupied(); }
    // The cards in slot order, gaps skipped.
    std::vector<CardIndex> Cards() const;
    // Counts the changes of what the hand holds (not of where it lies), so a
    // checker can look again only at the hands that changed.
    uint32_t Changes() const { return changes_; }

  private:
    std::array<CardIndex, kSlots + 1> slots_{}; // [0] is never used
    // Kept current on every change, so that no turn rescans 99 slots.
    int count_ = 0; // occupied slots
    int high_ = 0;  // the highest occupied slot, 0 when empty
    uint32_t changes_ = 0;
};

} // namespace zolu
