#pragma once

#include "game/Timers.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zolu {

// The picture that lies over the chat output (RN8WChat). It slides away while
// people talk and comes back after a minute of silence; a muted chat keeps it
// on (Chat decides that, and which of the two pictures it shows).
class ChatCover {
  public:
    static constexpr int32_t kIdleMs = 60000;

    // `changed` runs whenever Shown() changes by itself (the timer).
    explicit ChatCover(TimerSource& timers, std::function<void()> changed = {});

    bool Shown() const { return shown_; }

    // A new line in the chat output, or a click on the picture: hide it until the
    // chat has been quiet for kIdleMs.
    void Hide();
    // A double click on the chat output, or muting: show it now and for good.
    void Show();

  private:
    std::unique_ptr<Timer> timer_;
    std::function<void()> changed_;
    bool shown_ = true;
};

} // namespace zolu
