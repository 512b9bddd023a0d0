#pragma once

namespace zolu {

// The table window as the lobby sees it: it opens when a game starts for this
// player and closes when the player comes back to the lobby.
class TableWindowLink {
  public:
    virtual ~TableWindowLink() = default;
    virtual void ShowTable() = 0;
    // The table window and the windows that belong to it (the action history).
    virtual void HideTable() = 0;
};

} // namespace zolu
