#pragma once

#include "cards/CardIndex.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace zolu {

// One recorded card: what was put on the pile and by whom.
struct HistoryEntry {
    int16_t card = 0; // card index; 0 = empty; kGameOverCard marks the end of a game
    std::string name; // Windows-1255 text shown under the card
    bool highlight = false;

    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

// The cards most recently put on the pile, newest first, and which of them the
// history window's six places show. The table records into it; the window
// only draws it.
class HistoryModel {
  public:
    static constexpr int kEntries = 50;  // entries kept
    static constexpr int kMaxCount = 44; // entries the player can scroll to
    static constexpr int kPlaces = 6;    // entries shown at once
    static constexpr int16_t kGameOverCard = 200;

    HistoryModel();

    // Empties every entry, count and view offset 0, scroll bar off (range 0..2).
    void ResetHistoryCards();
    // Records one entry as the newest (entry 1). Indices that name no card and
    // are not the end-of-game marker are ignored.
    void AddCard(int16_t card, std::string name, bool highlight);

    // Entry 1..kEntries; anything else reads as an empty entry.
    const HistoryEntry& Entry(int number) const;
    // Place 1..kPlaces shows entry ViewOffset() + place.
    const HistoryEntry& Place(int place) const;

    int Count() const { return count_; }
    int ViewOffset() const { return offset_; }
    // The scroll bar's state: usable or not, and its range 0..ScrollMax().
    bool ScrollEnabled() const { return scrollEnabled_; }
    int ScrollMax() const { return scrollMax_; }
    // From the scroll bar; kept inside 0..ScrollMax().
    void SetViewOffset(int offset);

    // Called after every change, so a window can redraw.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  private:
    void Changed();

    std::array<HistoryEntry, kEntries> entries_;
    int count_ = 0;
    int offset_ = 0;
    bool scrollEnabled_ = false;
    int scrollMax_ = 2;
    std::function<void()> onChange_;
};

} // namespace zolu
