#pragma once

#include <cstdint>

namespace zolu {

// Who holds a seat, as the host sees it. A seat is taken by a connection that
// joins or by a bot, held for a while when a person's connection drops, and
// freed by any of the ways a holder goes; every one of them passes through the
// keeper, so that no caller resets half of a seat.
enum class SeatHolder : uint8_t {
    Nobody,  // never used, or freed
    Joining, // a connection that has not finished joining
    Player,  // an admitted person
    Bot,
    Away, // an admitted person whose connection dropped; held for its return
};

class SeatKeeper {
  public:
    virtual ~SeatKeeper() = default;
    virtual SeatHolder Holder(int16_t seat) const = 0;
    // Whatever holds the seat goes: its connection is closed, its place at the
    // table and its join state are cleared. The seat is then exactly as one
    // that was never used.
    virtual void FreeSeat(int16_t seat) = 0;
};

} // namespace zolu
