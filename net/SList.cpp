/*
 * Keeps texts and their target seats in parallel vectors, where an empty text marks a free slot.
 * After Reset, each vector holds one free slot at index 0.
 */
#include "net/SList.h"

#include <algorithm>

namespace zolu {

void SList::Reset() {
    texts_.assign(1, std::string{});
    seats_.assign(1, int16_t(-1));
}

void SList::Add(std::string text, int16_t sendTo) {
    if (text.empty()) return; // an empty text is what marks a free slot
    // Slot 0 is reused when free, so the first Add after Reset leaves the size at one.
    if (texts_[0].empty()) {
        texts_[0] = std::move(text);
        seats_[0] = sendTo;
        return;
    }
    texts_.push_back(std::move(text));
    seats_.push_back(sendTo);
}

std::string SList::List(int index) const {
    return InRange(index) ? texts_[index] : std::string{};
}

std::string SList::SendToIndex(int index) const {
    return InRange(index) ? std::to_string(seats_[index]) : std::string{};
}

void SList::Remove(int index) {
    if (!InRange(index)) return;
    texts_[index].clear();
    seats_[index] = -1;
    // Compacting moves the cleared slot to the end, where it is popped unless it is the only slot:
    // ["a","b","c"] minus index 0 becomes ["b","c"].
    Compact();
    if (texts_.size() > 1) {
        texts_.pop_back();
        seats_.pop_back();
    }
}

void SList::Compact() {
    // Move each later non-empty entry into the first empty slot before it, in order.
    std::size_t write = 0;
    for (std::size_t read = 0; read < texts_.size(); ++read) {
        if (texts_[read].empty()) continue;
        if (read != write) {
            texts_[write] = std::move(texts_[read]);
            seats_[write] = seats_[read];
            texts_[read].clear();
            seats_[read] = -1;
        }
        ++write;
    }
}

std::size_t SList::PendingFor(int16_t seat) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < texts_.size(); ++i)
        if (!texts_[i].empty() && seats_[i] == seat) ++n;
    return n;
}

} // namespace zolu
