#pragma once

#include <cstdint>

namespace zolu {

class Table;
class TableLink;

// SpecCMD and UnSpecCMD: the local player stops playing to watch, or comes back.
// Which of the two shows is the table's (TableView::specShown/unSpecShown); a
// client's button also stays off from the press until the host's answer.
class SpectateButtons {
  public:
    // Both must outlive the buttons.
    SpectateButtons(Table& table, TableLink& link);

    // Watch. A player in the middle of the own turn ends it first - with the
    // laid cards when there are any - so that the turn passes in order and
    // nothing the player could still send is taken for a move out of turn.
    void PressSpec();
    // Play again: at once between rounds, from the next deal during one.
    void PressUnSpec();
    // A newly opened table forgets a request that was never answered.
    void TableOpened() { asked_ = Asked::Nothing; }

    bool SpecShown() const;
    bool UnSpecShown() const;
    bool SpecEnabled() const;
    bool UnSpecEnabled() const;

  private:
    enum class Asked : uint8_t { Nothing, Spec, UnSpec };
    void EndOwnTurn();

    Table& table_;
    TableLink& link_;
    Asked asked_ = Asked::Nothing;
};

} // namespace zolu
