#pragma once

namespace zolu {

// What a table window shows while a client comes back after its link to the
// host dropped. The session decides; the window only shows it.
class RejoinView {
  public:
    virtual ~RejoinView() = default;
    // The seconds left before the client gives up; a negative number: the
    // wait is over (back at the table, or given up).
    virtual void ShowReconnecting(int secondsLeft) = 0;
};

} // namespace zolu
