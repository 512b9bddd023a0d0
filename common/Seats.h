#pragma once

namespace zolu {

// Seats at a table: 0 is the host's own, 1..7 are connections or bots. The
// table, the transport and the message layouts all count with this one.
inline constexpr int kSeats = 8;

} // namespace zolu
