#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zolu {

// First-in, first-out queue of framed messages waiting to be sent. The queue is
// never shorter than one slot: an empty queue is one blank slot (empty text,
// seat -1), so an empty text can never be queued.
class SList {
  public:
    SList() { Reset(); }

    void Reset();
    void Add(std::string text, int16_t sendTo);
    std::string List(int index) const;
    std::string SendToIndex(int index) const;
    void Remove(int index);

    // Number of slots, including the one blank slot of an empty queue.
    std::size_t SlotCount() const { return texts_.size(); }
    bool IsEmpty() const { return texts_.size() == 1 && texts_[0].empty(); }
    // Waiting entries (not slots), for the per-seat limit of the send queue.
    std::size_t PendingFor(int16_t seat) const;

  private:
    void Compact();
    bool InRange(int index) const { return index >= 0 && static_cast<std::size_t>(index) < texts_.size(); }

    std::vector<std::string> texts_;
    std::vector<int16_t> seats_;
};

} // namespace zolu
