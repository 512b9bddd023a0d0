#include "cards/HistoryModel.h"

#include <algorithm>

namespace zolu {

namespace {
const HistoryEntry kEmpty{};
}

HistoryModel::HistoryModel() {
    ResetHistoryCards();
}

void HistoryModel::ResetHistoryCards() {
    entries_.fill(HistoryEntry{});
    count_ = 0;
    offset_ = 0;
    scrollEnabled_ = false;
    scrollMax_ = 2;
    Changed();
}

void HistoryModel::AddCard(int16_t card, std::string name, bool highlight) {
    // An entry that holds no card is never shifted on (that is how the empty
    // tail stays empty), so accepting one here would let the next card
    // overwrite it and duplicate its neighbour.
    if (card != kGameOverCard && (card <= kCardBack || card > kLastCard)) return;

    for (int p = kEntries; p >= 2; --p) {
        const HistoryEntry& older = entries_[static_cast<std::size_t>(p - 2)];
        if (older.card > 0) entries_[static_cast<std::size_t>(p - 1)] = older;
    }
    entries_[0] = HistoryEntry{card, std::move(name), highlight};

    if (count_ < kMaxCount) {
        ++count_;
        if (count_ > kPlaces) {
            scrollEnabled_ = true;
            scrollMax_ = count_ - kPlaces;
        }
    }
    Changed();
}

const HistoryEntry& HistoryModel::Entry(int number) const {
    if (number < 1 || number > kEntries) return kEmpty;
    return entries_[static_cast<std::size_t>(number - 1)];
}

const HistoryEntry& HistoryModel::Place(int place) const {
    if (place < 1 || place > kPlaces) return kEmpty;
    return Entry(offset_ + place);
}

void HistoryModel::SetViewOffset(int offset) {
    offset = std::clamp(offset, 0, scrollMax_);
    if (offset == offset_) return;
    offset_ = offset;
    Changed();
}

void HistoryModel::Changed() {
    if (onChange_) onChange_();
}

} // namespace zolu
